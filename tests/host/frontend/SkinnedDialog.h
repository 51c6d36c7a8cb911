// A toolkit dialog on a small skin of its own (written to a temporary
// folder), for tests of the front end's parts that need a real window.
#pragma once

#include <memory>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/JxBaseDialog.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"

namespace frontend {

inline constexpr char kTestSkin[] = R"(<Window size="300,200">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <Button name="button_ok" text="确定" height="30"/>
    <Edit name="edit_name" height="24"/>
    <List name="list_songs" itemheight="30"/>
  </VerticalLayout>
</Window>)";

class SkinnedDialog : public CJxBaseDialog {
 public:
  std::string GetWindowClassName() const override { return "SkinnedDialog"; }
  void Notify(TNotifyUI& msg) override {
    if (msg.sType == "click") ++clicks;
    if (msg.sType == "itemeditorkillfocus") ++editor_kill_focus;
    if (msg.sType == "textchanged") typed = msg.pSender->GetText();
  }

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_KEYDOWN) keys.push_back(static_cast<int>(wparam));
    return CJxBaseDialog::HandleMessage(message, wparam, lparam);
  }

  // The song list with two columns (歌曲 120 px, 歌手 80 px) and three rows.
  CListUI* FillSongList() {
    auto* list = Find<CListUI>("list_songs");
    if (!list) return nullptr;
    for (auto [text, width] : {std::pair{"歌曲", 120}, {"歌手", 80}}) {
      auto* item = list->GetHeader()->Add(std::make_unique<CListHeaderItemUI>());
      item->SetText(text);
      item->SetFixedWidth(width);
    }
    for (int i = 0; i < 3; ++i) list->Add(std::make_unique<CListElementUI>());
    return list;
  }

  int clicks = 0;
  int editor_kill_focus = 0;
  std::string typed;
  std::vector<int> keys;
};

// Owns the temporary skin folder.
class SkinFolder {
 public:
  SkinFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "frontend-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    std::ofstream(dir_ / "SkinnedDialog.xml") << kTestSkin;
  }
  ~SkinFolder() { std::filesystem::remove_all(dir_); }
  SkinFolder(const SkinFolder&) = delete;
  SkinFolder& operator=(const SkinFolder&) = delete;

  std::string SkinFile() const { return (dir_ / "SkinnedDialog.xml").string(); }
  // Creates `dialog` on this skin at (10, 10) and shows it.
  bool Show(SkinnedDialog& dialog) const {
    dialog.SetSkinFile(SkinFile());
    if (!dialog.Create(nullptr, "", 0, 0, 10, 10, 0, 0)) return false;
    dialog.ShowWindow(true);
    return true;
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace frontend
