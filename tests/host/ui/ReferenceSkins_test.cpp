// The reference skins' check boxes and options show their state: each draws
// another image when selected, and a box or circle with a destination sits
// inside its control, vertically centred, left of the text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "ui/DialogBuilder.h"
#include "ui/Option.h"
#include "ui/PaintManager.h"
#include "ui/RecordingCanvas.h"

namespace {

namespace fs = std::filesystem;

struct Painted {
  std::vector<std::string> images;
  std::vector<RECT> rects;
};

// Paints only the option itself and keeps its image operations, so fills and text do not count as
// showing a state. images and rects run in parallel, one entry per image drawn.
Painted Paint(COptionUI* option, bool selected) {
  option->Selected(selected, false);
  RecordingCanvas canvas;
  option->DoPaint(canvas);
  Painted painted;
  for (const DrawOp& op : canvas.ops()) {
    if (op.kind != DrawOp::Kind::kImage) continue;
    painted.images.push_back(op.image);
    painted.rects.push_back(op.rect);
  }
  return painted;
}

void ExpectBoxBesideTheText(const COptionUI* option, const RECT& box, const std::string& where) {
  const RECT& pos = option->GetPos();
  // An image that fills the whole control is not a box beside the text, so the placement rules do
  // not apply to it.
  if (box == pos) return;
  EXPECT_TRUE(box.left >= pos.left && box.right <= pos.right && box.top >= pos.top &&
              box.bottom <= pos.bottom)
      << where << " box inside the control";
  // The gaps above and below may differ by one pixel, since an odd remainder cannot be split: a
  // box 13 high in a control 20 high leaves 3 and 4.
  EXPECT_LE(std::abs((box.top - pos.top) - (pos.bottom - box.bottom)), 1)
      << where << " box vertically centred";
  EXPECT_GE(pos.left + option->GetTextPadding().left, box.right) << where << " text right of it";
}

TEST(ReferenceSkinsTest, CheckBoxesAndOptionsDrawTheirStateAndBoxesSitLeftOfTheirText) {
  const fs::path folder = fs::path(UIDOWNLOAD_SOURCE_DIR) / "skin" / "base";
  int checked = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    pugi::xml_document xml;
    // Whatever lies in the folder must load as XML; a stray file of another kind stops the test
    // here.
    ASSERT_TRUE(xml.load_file(entry.path().c_str())) << entry.path();
    std::vector<std::string> names;
    // Options count only when they carry a group attribute; others need not look different when
    // selected.
    for (const pugi::xpath_node& node : xml.select_nodes("//CheckBox | //Option[@group]")) {
      names.push_back(node.node().attribute("name").value());
    }
    if (names.empty()) continue;

    CPaintManagerUI manager;
    CDialogBuilder builder;
    CControlUI* root = builder.CreateFromFile(entry.path().string(), &manager);
    ASSERT_NE(root, nullptr) << entry.path();
    manager.AttachRoot(root);
    // Lays the skin out at its own initial size, since the boxes are compared with control
    // positions.
    manager.SetClientSize(manager.GetInitSize());
    for (const std::string& name : names) {
      const std::string where = entry.path().filename().string() + " " + name;
      auto* option = ui::ControlAs<COptionUI>(manager.FindControl(name));
      ASSERT_NE(option, nullptr) << where;
      // Each paint sets the state it needs first, so it does not matter what an earlier option of
      // the same group left behind.
      const Painted normal = Paint(option, false);
      const Painted selected = Paint(option, true);
      // Only the selected state has to draw an image; an unselected box may draw none and still
      // differ.
      ASSERT_FALSE(selected.images.empty()) << where;
      EXPECT_NE(selected.images, normal.images) << where << " shows whether it is selected";
      for (const Painted* painted : {&normal, &selected}) {
        for (const RECT& box : painted->rects) ExpectBoxBesideTheText(option, box, where);
      }
      ++checked;
    }
  }
  // A lower bound keeps the test from passing on nothing, for example when the query stops
  // matching.
  EXPECT_GE(checked, 14) << "the skins' check boxes, shutdown and navigation options";
}

}  // namespace
