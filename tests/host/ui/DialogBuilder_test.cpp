/*
 * Feeds skin XML, inline or from a temporary file, to the builder, hangs the resulting tree on the
 * fixture's paint manager and reads the controls back by name to check attributes, positions and
 * painting. The order is build, attach, set the client size, then look at positions. Fonts and
 * colours are reached through static accessors and not through the fixture, so the skins define
 * them under their own "Test." names. Whatever the builder objects to lands in the fixture's
 * recorder, and tests compare those reports in full, so an extra report fails a test as surely as
 * a lost one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../../support/DiagnosticRecorder.h"
#include "ui/Button.h"
#include "ui/ColorMgr.h"
#include "ui/Combo.h"
#include "ui/DialogBuilder.h"
#include "ui/Edit.h"
#include "ui/FontRegistry.h"
#include "ui/List.h"
#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"
#include "ui/Option.h"
#include "ui/PaintManager.h"
#include "ui/RecordingCanvas.h"
#include "ui/TabLayout.h"
#include "ui/VerticalLayout.h"

namespace {

// Colours appear in both spellings, "#FF00AA00" and "0xFF101010". FancyWidget and Mystery are the
// two element names that end up at the callback: it creates the first and refuses the second.
constexpr char kSkin[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="400,300" roundcorner="4,4">
  <Font name="Test.Title" size="16" bold="true"/>
  <Font name="Test.Link" size="13" underline="true"/>
  <Color name="Test.Select" value="#FF00AA00"/>
  <VerticalLayout name="root" bkcolor="0xFF101010" inset="2,2,2,2" childpadding="3">
    <HorizontalLayout name="bar" height="30">
      <Button name="button_Close" width="20" normalimage="close.png" hotimage="close_h.png"
              tooltip="关闭"/>
      <Option name="opt1" group="g" selected="true" selectedimage="sel.png"/>
      <Option name="opt2" group="g"/>
    </HorizontalLayout>
    <Edit name="edit_path" tipvalue="请输入" textcolor="#FF333333" font="Test.Title"/>
    <TabLayout name="tabs" selectedid="1">
      <Container name="p0"/>
      <Container name="p1"/>
    </TabLayout>
    <List name="list" itemheight="30" multiselect="true" showcheckbox="true">
      <ListHeader height="24">
        <ListHeaderItem name="歌曲" text="歌曲" width="160"/>
        <ListHeaderItem name="歌手" text="歌手" width="80"/>
      </ListHeader>
    </List>
    <Combo name="combo" selectedid="1">
      <ListLabelElement text="a"/>
      <ListLabelElement text="b"/>
    </Combo>
    <FancyWidget name="custom"/>
    <Mystery name="unknown"><Label name="inside"/></Mystery>
  </VerticalLayout>
</Window>)";

class FancyWidget : public CControlUI {
 public:
  std::string GetClass() const override { return "FancyWidget"; }
};

// Notes each name before answering, so refused names are in the list as well. Null is the answer
// for a class it does not know; a created control is handed over as a raw pointer and not kept
// here.
class Callback : public IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(const std::string& class_name) override {
    asked.push_back(class_name);
    return class_name == "FancyWidget" ? new FancyWidget() : nullptr;
  }
  std::vector<std::string> asked;
};

class DialogBuilderTest : public testing::Test {
 protected:

  // T has to be the class that interface_name stands for, since the static_cast checks nothing.
  // Null comes back both when no control has the name and when the control does not offer the
  // interface.
  template <typename T>
  T* Find(const std::string& name, const std::string& interface_name) {
    CControlUI* control = manager_.FindControl(name);
    return control ? static_cast<T*>(control->GetInterface(interface_name)) : nullptr;
  }

  // Builds `skin` and lays it out at `client`; null when it does not build.
  CControlUI* Show(const char* skin, SIZE client) {
    // The builder ends with this function while the tree is used long after, so controls must not
    // depend on it.
    CDialogBuilder builder;
    CControlUI* root = builder.CreateFromString(skin, &manager_);
    if (!root) return nullptr;
    manager_.AttachRoot(root);
    manager_.SetClientSize(client);
    return root;
  }

  CPaintManagerUI manager_;
  DiagnosticRecorder recorder_;
  // Refers into recorder_, so it has to stay declared after it: members are initialised in
  // declaration order.
  std::vector<std::string>& diagnostics_ = recorder_.reports();
};

TEST_F(DialogBuilderTest, BuildsTheTreeFontsAndColours) {
  Callback callback;
  CDialogBuilder builder;
  CControlUI* root = builder.CreateFromString(kSkin, &manager_, &callback);
  ASSERT_NE(root, nullptr);
  manager_.AttachRoot(root);
  // The skin's own 400 by 300 becomes the client size, and the positions checked below follow from
  // it.
  manager_.SetClientSize(manager_.GetInitSize());

  EXPECT_EQ(manager_.GetInitSize(), (SIZE{400, 300}));
  ui::FontSpec title = ui::FontRegistry::Get().Find("Test.Title");
  EXPECT_EQ(title.size_px, 16);
  EXPECT_TRUE(title.bold);
  EXPECT_TRUE(ui::FontRegistry::Get().Find("Test.Link").underline);
  EXPECT_EQ(CColorMgr::GetInstance().GetColor("Test.Select"), 0xFF00AA00u);
  EXPECT_EQ(root->GetBkColor(), 0xFF101010u);

  auto* close = Find<CButtonUI>("button_Close", "Button");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->GetNormalImage(), "close.png");
  EXPECT_EQ(close->GetToolTip(), "关闭");
  // The root's inset of 2 puts the bar at 2,2. The button's width of 20 ends it at 22, and having
  // no height of its own it fills the bar's 30, down to 32.
  EXPECT_EQ(close->GetPos(), (RECT{2, 2, 22, 32}));
  EXPECT_TRUE(Find<COptionUI>("opt1", "Option")->IsSelected());
  Find<COptionUI>("opt2", "Option")->Activate();
  EXPECT_FALSE(Find<COptionUI>("opt1", "Option")->IsSelected()) << "the group is registered";
  EXPECT_EQ(Find<CEditUI>("edit_path", "Edit")->GetTipValue(), "请输入");
  // The skin's selectedid counts from zero, so 1 means the second page here and the second entry
  // of the combo below.
  EXPECT_EQ(Find<CTabLayoutUI>("tabs", "TabLayout")->GetCurSelName(), "p1");
  EXPECT_EQ(Find<CComboUI>("combo", "Combo")->GetText(), "b");

  auto* list = Find<CListUI>("list", "List");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetItemHeight(), 30);
  EXPECT_TRUE(list->IsMultiSelect());
  EXPECT_TRUE(list->IsShowCheckBox());
  EXPECT_EQ(list->GetHeader()->GetCount(), 2);
  // Comparing pointers shows that lookup by name and the header's own index reach the same object,
  // with a name outside ASCII.
  EXPECT_EQ(manager_.FindControl("歌手"), list->GetHeader()->GetHeaderItem(1));

  EXPECT_EQ(manager_.FindControl("custom")->GetClass(), "FancyWidget");
  // The exact list also proves that names the builder knows, such as Button or List, are not put
  // to the callback, and that the others come in document order.
  EXPECT_EQ(callback.asked, (std::vector<std::string>{"FancyWidget", "Mystery"}));
  CControlUI* unknown = manager_.FindControl("unknown");
  ASSERT_NE(unknown, nullptr);
  // The replacement for an unknown class must answer as a container, or the label nested in it
  // would have no parent to go to.
  EXPECT_NE(unknown->GetInterface("Container"), nullptr);
  EXPECT_NE(manager_.FindControl("inside"), nullptr) << "children of an unknown class are kept";
  // A skin built from memory has no path, so reports name it <string>.
  EXPECT_EQ(diagnostics_, std::vector<std::string>{"skin@<string>"});
}

TEST_F(DialogBuilderTest, MissingOrMalformedSkinGivesNullAndADiagnostic) {
  CDialogBuilder builder;
  // Three different failures: a file that is not there, elements left open, and well-formed XML
  // whose Window holds no root control. Each adds one report, in the order of the calls, and the
  // file's report keeps the backslashes of the path as given.
  EXPECT_EQ(builder.CreateFromFile("skin\\base\\NoSuchDialog.xml", &manager_), nullptr);
  EXPECT_EQ(builder.CreateFromString("<Window><VerticalLayout>", &manager_), nullptr);
  EXPECT_EQ(builder.CreateFromString("<Window size=\"1,1\"/>", &manager_), nullptr);
  std::vector<std::string> expected = {"skin@skin\\base\\NoSuchDialog.xml", "skin@<string>",
                                       "skin@<string>"};
  EXPECT_EQ(diagnostics_, expected);
}

TEST_F(DialogBuilderTest, AGroupKeepsOneSelectedAndAnUnreadableImageIsToldAndDrawsNothing) {
  // Option b names selected before group, the reverse of a, so one selection per group has to hold
  // whichever attribute is applied first. The selectedimage of c has a dest of only three numbers.
  constexpr char kGroup[] = R"(<Window size="200,100">
  <VerticalLayout name="root">
    <Option name="a" group="plan" selected="true" selectedimage="on.png" height="20"/>
    <Option name="b" selected="true" group="plan" selectedimage="on.png" height="20"/>
    <Option name="c" group="plan" height="20" normalimage="off.png"
            selectedimage="file='on.png' dest='0,0,16'"/>
  </VerticalLayout>
</Window>)";
  ASSERT_NE(Show(kGroup, SIZE{200, 100}), nullptr);

  EXPECT_FALSE(Find<COptionUI>("a", "Option")->IsSelected()) << "the later one of the skin wins";
  EXPECT_TRUE(Find<COptionUI>("b", "Option")->IsSelected());
  RecordingCanvas canvas;
  manager_.Paint(canvas);
  // Options a and b share this image; a lost its selection to b, so it is drawn once.
  EXPECT_EQ(canvas.Images("on.png").size(), 1u);
  // Counted after painting: the bad text is reported once and drawing it adds nothing.
  ASSERT_EQ(diagnostics_.size(), 1u);
  EXPECT_EQ(diagnostics_[0],
            "skin image@attribute \"selectedimage\" of <string>: \"file='on.png' dest='0,0,16'\", "
            "dest needs four whole numbers l,t,r,b; nothing drawn");

  auto* c = Find<COptionUI>("c", "Option");
  c->Activate();
  EXPECT_FALSE(Find<COptionUI>("b", "Option")->IsSelected());
  // Forget the first paint, then paint c alone, so that the empty list below speaks only of c in
  // its selected state.
  canvas.Clear();
  c->DoPaint(canvas);
  EXPECT_TRUE(canvas.ops().empty()) << "not the normal image: that would show it unselected";
}

TEST_F(DialogBuilderTest, NumbersOutOfRangeAreToldWithTheirAttributeAndFileAndGiveTheDefault) {
  const std::string path = testing::TempDir() + "numbers_skin.xml";
  // The stream is a temporary that ends with this statement, so the file is flushed and closed
  // before the builder opens it. Several values sit just past a limit: 2147483648 and -2147483649
  // are one outside a 32-bit int, and 9223372036854775808 is one above a signed 64-bit number. The
  // font size 1001 would fit an int and is refused all the same.
  std::ofstream(path) << R"(<Window size="99999999999,300">
  <Font name="Test.Huge" size="-99999999999"/>
  <Font name="Test.Big" size="1001"/>
  <VerticalLayout name="root" childpadding="6333333333" inset="1,2,3,4444444444">
    <Control name="a" pos="0,0,2147483648,10" height="20"/>
    <Control name="b" width="-2147483649"/>
    <List name="list" itemheight="9223372036854775808">
      <ListHeader><ListHeaderItem name="col" maxwidth="12345678901" minwidth="7"/></ListHeader>
    </List>
  </VerticalLayout>
</Window>)";
  CDialogBuilder builder;
  CControlUI* root = builder.CreateFromFile(path, &manager_);
  ASSERT_NE(root, nullptr);
  // No client size is set, because the checks below read attributes and not laid-out positions.
  manager_.AttachRoot(root);

  // One row for each expected report, in document order.
  struct Told {
    const char* attribute;
    // The whole text of the attribute, not just the offending number: for inset that is
    // "1,2,3,4444444444".
    const char* value;
  } told[] = {{"size", "99999999999,300"},   {"size", "-99999999999"}, {"size", "1001"},
              {"childpadding", "6333333333"}, {"inset", "1,2,3,4444444444"},
              {"pos", "0,0,2147483648,10"},  {"width", "-2147483649"},
              {"itemheight", "9223372036854775808"}, {"maxwidth", "12345678901"}};
  // Stops the test on a mismatch, since the loop indexes both lists with the same i.
  ASSERT_EQ(diagnostics_.size(), std::size(told));
  for (size_t i = 0; i < std::size(told); ++i) {
    EXPECT_EQ(diagnostics_[i], std::string("skin number out of range@attribute \"") +
                                   told[i].attribute + "\" of " + path + ": \"" +
                                   told[i].value + "\", default used");
  }
  // One bad number drops the whole attribute: the 300 was readable, yet the height is 0 too. The
  // inset below loses its 1, 2 and 3 the same way.
  EXPECT_EQ(manager_.GetInitSize(), (SIZE{0, 0}));
  // Compared with a fresh FontSpec, so the test keeps holding if the default size changes.
  EXPECT_EQ(ui::FontRegistry::Get().Find("Test.Huge").size_px, ui::FontSpec().size_px);
  EXPECT_EQ(ui::FontRegistry::Get().Find("Test.Big").size_px, ui::FontSpec().size_px);
  auto* layout = Find<CVerticalLayoutUI>("root", "VerticalLayout");
  EXPECT_EQ(layout->GetChildPadding(), 0);
  EXPECT_EQ(layout->GetInset(), (RECT{}));
  EXPECT_EQ(manager_.FindControl("a")->GetFixedWidth(), 0);
  EXPECT_EQ(manager_.FindControl("a")->GetFixedHeight(), 20) << "its own attribute still applies";
  EXPECT_EQ(manager_.FindControl("b")->GetFixedWidth(), 0);
  EXPECT_EQ(Find<CListUI>("list", "List")->GetItemHeight(), CListUI().GetItemHeight());
  auto* column = Find<CListHeaderItemUI>("col", "ListHeaderItem");
  EXPECT_EQ(column->GetMaxWidth(), CListHeaderItemUI().GetMaxWidth());
  // minwidth comes after the refused maxwidth in the same element, so reading went on past the bad
  // value.
  EXPECT_EQ(column->GetMinWidth(), 7);
}

// Every value here parses; the layouts must place them without signed
// overflow (the sanitizer build traps it) and keep the order of children.
TEST_F(DialogBuilderTest, ExtremeNumbersThatParseLayOutWithoutOverflow) {
  // Adding any two of these in int can overflow: v1's height of 2147483647 plus its top padding of
  // 2147483647 is already twice the limit. The floating child f also has its right edge far to the
  // left of its left edge.
  constexpr char kExtremes[] = R"(<Window size="400,300">
  <VerticalLayout name="root" childpadding="2147483647" inset="-2147483648,2147483647,2147483647,-2147483648">
    <Control name="v1" height="2147483647" padding="2147483647,2147483647,2147483647,2147483647"/>
    <Control name="v2"/>
    <HorizontalLayout name="row" childpadding="-2147483648" height="2147483647">
      <Control name="h1" width="2147483647"/>
      <Control name="h2" width="2147483647" height="2147483647"/>
      <Control name="f" float="true" pos="2147483647,2147483647,-2147483648,2147483647"/>
    </HorizontalLayout>
    <TabLayout name="tabs"><Label name="l" text="x" padding="-2147483648,0,2147483647,0" textpadding="2147483647,-2147483648,-2147483648,2147483647"/></TabLayout>
    <Combo name="combo" selectedid="0" padding="-2147483648,0,0,0"><ListLabelElement text="a"/></Combo>
    <List name="list" itemheight="2147483647" inset="2147483647,0,0,0">
      <ListHeader height="2147483647"><ListHeaderItem width="2147483647"/><ListHeaderItem width="2147483647"/></ListHeader>
    </List>
  </VerticalLayout>
</Window>)";
  CControlUI* root = Show(kExtremes, SIZE{400, 300});
  ASSERT_NE(root, nullptr);
  // The lowest int is spelled as a subtraction because 2147483648 does not fit an int before the
  // minus is applied. This rectangle is 4294967295 wide, more than an int can hold.
  root->SetPos(RECT{-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647});
  RecordingCanvas canvas;
  manager_.Paint(canvas);
  // The limits themselves count as in range, so nothing is reported.
  EXPECT_TRUE(diagnostics_.empty());
  const RECT v1 = manager_.FindControl("v1")->GetPos();
  const RECT v2 = manager_.FindControl("v2")->GetPos();
  EXPECT_LE(v1.top, v1.bottom);
  EXPECT_LE(v1.bottom, v2.top) << "children stay in order";
  const RECT h1 = manager_.FindControl("h1")->GetPos();
  EXPECT_LE(h1.left, h1.right);
  // Plain 32-bit arithmetic would wrap the width of 4294967295 to -1.
  EXPECT_GE(RectWidth(root->GetPos()), 0);

  // Controls at the very edges of the coordinates paint their insets too.
  CComboUI combo;
  combo.AddItem("a");
  combo.SelectItem(0, false);
  // The box is one unit wide at the lowest coordinate, so taking an inset larger than 1 off its
  // right edge would pass below the int range. The selected entry gives it text to paint.
  combo.SetPos(RECT{-2147483647 - 1, 0, -2147483647, 20});
  combo.DoPaint(canvas);
}

}  // namespace
