/*
 * Runs questions that block the caller until the browser answers. A modal idle handler plays the
 * person: while Ask waits, it takes the next unanswered prompt from the link, notes whether the
 * owner window is blocked, and posts next_answer_ as the reply. A test therefore has to set
 * next_answer_ before it makes the asking call. The backend's message boxes, pickers and menus go
 * through the same path, and the tests check how each reply, including a wrong or null one, turns
 * into a return value.
 */
#include "BrowserPrompts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "BrowserOsBackend.h"
#include "FakeClientLink.h"
#include "ToolkitWindows.h"
#include "os/UiLoop.h"
#include "ui/JxMessageBox.h"

namespace frontend {
namespace {

// The app's own backend under the browser's: here it only counts shutdowns.
class SystemBackend : public os::OsBackend {
 public:
  int ShowMessageBox(const os::MessageBoxRequest&) override { return IDCANCEL; }
  os::FolderPickResult BrowseForFolder(HWND, const std::string&) override { return {}; }
  std::vector<std::string> PickFiles(HWND, const std::string&, const std::string&) override {
    return {};
  }
  bool OpenFolder(const std::string&) override { return false; }
  bool OpenUrl(const std::string&) override { return false; }
  void PlaySoundAsync(const std::string&) override {}
  bool EnableShutdownPrivilege() override { return true; }
  void ExitWindows(UINT flags, DWORD) override { shutdowns.push_back(flags); }

  std::vector<UINT> shutdowns;
};

class OwnerWindow : public IWindowProc {
 public:
  LRESULT WindowProc(HWND, UINT, WPARAM, LPARAM) override { return 0; }
};

// The person in the browser: answers each prompt on a later loop turn, as a
// posted task, the way the socket delivers it.
class BrowserPromptsTest : public testing::Test {
 protected:
  void SetUp() override {
    owner_ = CreateWindowHandle(&owner_proc_, nullptr, "Owner", RECT{0, 0, 100, 100}, 0, 0);
    loop_.SetModalIdleHandler([this](HWND, const std::string&) {
      std::vector<nlohmann::json> asked = link_.Of("prompt");
      // answered_ counts the prompts already taken, so another idle pass over the same prompt
      // returns false instead of answering it twice.
      if (asked.size() <= answered_) return false;
      const nlohmann::json prompt = asked[answered_++];
      // Both flags have to be read here, during the wait, because the block is gone by the time
      // Ask returns. The plain call counts windows blocked by menus too; MenusBlock::kNo leaves
      // those out.
      seen_blocked_ = BlockedWindows().count(owner_) != 0;
      seen_dimmed_ = BlockedWindows(MenusBlock::kNo).count(owner_) != 0;
      // The prompt is captured by value because the task runs after this handler has returned.
      // next_answer_ is read through this when the task runs.
      loop_.PostTask([this, prompt] { prompts_.Answer(prompt["id"], next_answer_); });
      return true;
    });
  }
  void TearDown() override { DestroyWindow(owner_); }

  os::UiLoop loop_{std::make_unique<os::ManualClock>()};
  FakeClientLink link_;
  BrowserPrompts prompts_{&link_};
  SystemBackend system_;
  BrowserOsBackend backend_{&prompts_, &link_, "/nonexistent/", ShutdownMode::kDryRun, &system_};
  OwnerWindow owner_proc_;
  HWND owner_ = nullptr;
  nlohmann::json next_answer_;
  size_t answered_ = 0;
  bool seen_blocked_ = false;
  bool seen_dimmed_ = false;
};

TEST_F(BrowserPromptsTest, AskWaitsForTheAnswerAndBlocksTheOwnerMeanwhile) {
  next_answer_ = "yes";
  EXPECT_EQ(prompts_.Ask(owner_, {{"kind", "message"}}), "yes");
  EXPECT_TRUE(seen_blocked_);
  EXPECT_TRUE(seen_dimmed_);
  EXPECT_TRUE(BlockedWindows().empty()) << "unblocked once answered";
  ASSERT_EQ(link_.Of("promptDone").size(), 1u);
  EXPECT_EQ(link_.Of("prompt")[0]["owner"], WindowId(owner_));
}

// A menu holds back input to its owner but must not dim it, so the owner is in the full blocked
// set and absent from the one without menus.
TEST_F(BrowserPromptsTest, MenusTakeInputButDimNothing) {
  next_answer_ = 0;
  CMenuUI menu;
  menu.AddItem(1, "播放");
  backend_.TrackPopupMenu(menu, owner_, POINT{5, 5});
  EXPECT_TRUE(seen_blocked_);
  EXPECT_FALSE(seen_dimmed_);
}

TEST_F(BrowserPromptsTest, AnOwnerThatGoesAwayEndsTheQuestion) {
  // Replaces the fixture's handler, so no answer ever comes. The first idle pass destroys the
  // owner, later ones report nothing to do, and Ask has to end by itself with null.
  loop_.SetModalIdleHandler([this](HWND, const std::string&) {
    if (!IsWindow(owner_)) return false;
    DestroyWindow(owner_);
    return true;
  });
  EXPECT_TRUE(prompts_.Ask(owner_, {{"kind", "message"}}).is_null());
}

// An answer counts only if it is a number belonging to one of the box's buttons. Otherwise a
// system box falls back to IDCANCEL when it has a cancel button and to IDOK when OK is its sole
// button, so 7 on an MB_OK box gives IDOK. A host box falls back to 0, as with null or the string
// "3".
TEST_F(BrowserPromptsTest, MessageBoxAnswersOnlyWithItsOwnButtons) {
  struct Case {
    os::MessageBoxRequest::Kind kind;
    UINT type;
    nlohmann::json answer;
    int expected;
  } cases[] = {
      {os::MessageBoxRequest::Kind::kSystem, MB_OKCANCEL, IDCANCEL, IDCANCEL},
      {os::MessageBoxRequest::Kind::kSystem, MB_OKCANCEL, IDOK, IDOK},
      {os::MessageBoxRequest::Kind::kSystem, MB_OKCANCEL, nullptr, IDCANCEL},
      {os::MessageBoxRequest::Kind::kSystem, MB_OK, 7, IDOK},
      {os::MessageBoxRequest::Kind::kHost, kJxBoxTwoButtons, kJxAnswerConfirm, kJxAnswerConfirm},
      {os::MessageBoxRequest::Kind::kHost, kJxBoxYesNo, 4, 4},
      {os::MessageBoxRequest::Kind::kHost, kJxBoxYesNo, nullptr, 0},
      {os::MessageBoxRequest::Kind::kHost, kJxBoxOk, "3", 0},
  };
  for (const Case& c : cases) {
    os::MessageBoxRequest request;
    request.kind = c.kind;
    request.type = c.type;
    request.owner = owner_;
    request.text = "删除所选任务?";
    next_answer_ = c.answer;
    EXPECT_EQ(backend_.ShowMessageBox(request), c.expected) << c.answer.dump();
  }
}

TEST_F(BrowserPromptsTest, PickedFilesMustBeRealFiles) {
  // The process id in the name keeps test runs in parallel from sharing the file.
  const std::string song =
      (std::filesystem::temp_directory_path() / ("picked-" + std::to_string(::getpid()) + ".mp3"))
          .string();
  std::ofstream(song) << "ID3";
  // Of the five picks only the song survives: the others are a relative path, a file that does not
  // exist, a number and a folder.
  next_answer_ = {{"paths", {song, "relative.mp3", "/nonexistent.mp3", 42, "/tmp"}}};
  const std::vector<std::string> files = backend_.PickFiles(owner_, "", "音频|*.mp3||");
  std::filesystem::remove(song);
  EXPECT_EQ(files, std::vector<std::string>({song}));
  // A folder that does not exist is still a pick, so it gives an empty path with cancelled false.
  // Only the null answer further down counts as cancelling.
  next_answer_ = {{"path", "/nonexistent-folder"}};
  os::FolderPickResult folder = backend_.BrowseForFolder(owner_, "选择目录");
  EXPECT_FALSE(folder.cancelled);
  EXPECT_EQ(folder.path, "") << "a pick that names no folder";
  next_answer_ = nullptr;
  EXPECT_TRUE(backend_.BrowseForFolder(owner_, "选择目录").cancelled);
}

TEST_F(BrowserPromptsTest, MenuAnswersAnIdOrNothing) {
  CMenuUI menu;
  menu.AddItem(45001, "播放");
  // The submenu is filled through the returned reference and travels as a nested items array, so
  // its entry is items[1].items[0] in the prompt.
  JxMenuItem& sub = menu.AddSubMenu("添加到");
  sub.SubItems().emplace_back(45010, "列表");
  next_answer_ = 45010;
  EXPECT_EQ(backend_.TrackPopupMenu(menu, owner_, POINT{10, 20}), 45010);
  EXPECT_EQ(link_.Of("prompt").back()["items"][1]["items"][0]["text"], "列表");
  // The text matches an existing id, but an id has to come as a number, so the result is 0, the
  // same as choosing nothing.
  next_answer_ = "45001";
  EXPECT_EQ(backend_.TrackPopupMenu(menu, owner_, POINT{10, 20}), 0);
}

TEST(BrowserOsBackendTest, SoundsAddressesAndShutdownsReachTheBrowserSafely) {
  const std::filesystem::path resources =
      std::filesystem::temp_directory_path() / ("frontend-res-" + std::to_string(::getpid()));
  std::filesystem::create_directories(resources / "res");
  std::ofstream(resources / "res" / "jxfinish.wav") << "RIFF";
  // This file exists but lies beside res, so when its sound is not sent, the reason is its place
  // and not a missing file.
  std::ofstream(resources / "secret.wav") << "RIFF";
  FakeClientLink link;
  BrowserPrompts prompts(&link);
  SystemBackend system;
  BrowserOsBackend backend(&prompts, &link, resources.string() + "/", ShutdownMode::kDryRun,
                           &system);

  // The backslash is turned into a slash, which gives the address /res/jxfinish.wav. The next path
  // leaves res through "..", and the third names no file, so one sound message remains.
  backend.PlaySoundAsync(resources.string() + "/res\\jxfinish.wav");
  backend.PlaySoundAsync(resources.string() + "/res/../secret.wav");
  backend.PlaySoundAsync(resources.string() + "/res/missing.wav");
  ASSERT_EQ(link.Of("sound").size(), 1u) << "only files of the resource folder";
  EXPECT_EQ(link.Of("sound")[0]["url"], "/res/jxfinish.wav");

  EXPECT_TRUE(backend.OpenUrl("https://example.com/vip"));
  EXPECT_FALSE(backend.OpenUrl("file:///etc/passwd"));
  EXPECT_FALSE(backend.OpenUrl("javascript:alert(1)"));
  EXPECT_EQ(link.Of("open").size(), 1u);

  EXPECT_TRUE(backend.EnableShutdownPrivilege());
  // Even with kDryRun the request is handed to the app's backend with its flags unchanged, besides
  // the notice sent to the tab.
  backend.ExitWindows(5, 0);
  ASSERT_EQ(link.Of("notice").size(), 1u) << "shown in the browser";
  EXPECT_EQ(link.Of("notice")[0]["shutdown"], true);
  EXPECT_EQ(system.shutdowns, std::vector<UINT>({5})) << "and left to the app's backend";
  std::filesystem::remove_all(resources);
}

// Fields between bars are read in pairs of label and patterns, and patterns are split at
// semicolons. The empty field after *.WMA is skipped rather than taken as a label, so the third
// pair stays aligned and three groups result. A label keeps its trailing space, and one without
// patterns makes no group.
TEST(BrowserOsBackendTest, FilterGroupsBecomeLabelsWithPatterns) {
  const nlohmann::json filters = BrowserOsBackend::ParseFilter(
      "所有音频文件 |*.MP3;*.WAV|WMA 音频文件(*.wma)|*.WMA||所有文件 (*.*)|*.*||");
  ASSERT_EQ(filters.size(), 3u);
  EXPECT_EQ(filters[0]["label"], "所有音频文件 ");
  EXPECT_EQ(filters[0]["patterns"], nlohmann::json({"*.MP3", "*.WAV"}));
  EXPECT_EQ(filters[2]["patterns"], nlohmann::json({"*.*"}));
  EXPECT_TRUE(BrowserOsBackend::ParseFilter("").empty());
  EXPECT_TRUE(BrowserOsBackend::ParseFilter("label only").empty());
}

}  // namespace
}  // namespace frontend
