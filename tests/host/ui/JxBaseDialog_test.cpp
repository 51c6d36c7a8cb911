/*
 * Runs real dialog objects against the host's window functions: each fixture test writes a skin to
 * its own folder, points a dialog at it and creates the window. Tests then follow the window
 * through centring, resizing, a modal run and the different ways it can end, using counters in the
 * dialog to see which handlers ran. The skin file has to be set before the window is created,
 * because creation loads it. The message box test stands apart and swaps in a scripted backend to
 * see what is asked of the host.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "os/Clock.h"
#include "os/OsServices.h"
#include "os/UiLoop.h"
#include "os/Window.h"
#include "ui/Button.h"
#include "ui/JxBaseDialog.h"
#include "ui/JxMessageBox.h"

namespace {

// The button takes a fixed 30 of the height and the label gets what remains, 170 of 200.
constexpr char kSkin[] = R"(<Window size="320,200">
  <VerticalLayout name="root">
    <Button name="button_Close" height="30"/>
    <Label name="label_text1"/>
  </VerticalLayout>
</Window>)";

// Counts the close and destroy messages and the final one, and otherwise behaves as the base class
// does.
class TestDialog : public CJxBaseDialog {
 public:
  std::string GetWindowClassName() const override { return "TestDialog"; }
  void Notify(TNotifyUI& msg) override {
    // Layouts send size whenever they are laid out anew; leaving it out lets a test compare the
    // whole list with a single click.
    if (msg.sType == "size") return;
    notified.push_back(msg.sType);
    if (msg.sType == "click" && msg.pSender->GetName() == "button_Close") Close(IDCANCEL);
  }
  // Only counts. The dialogs here are local variables, so deleting the object at this point would
  // be wrong.
  void OnFinalMessage(HWND hwnd) override { ++final_messages; }

  std::vector<std::string> notified;
  int final_messages = 0;
  int closes = 0;
  int destroys = 0;

 protected:
  LRESULT OnDestroy(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override {
    ++destroys;
    // The count comes on top of the base handling, which still has to run for the window's end to
    // be complete.
    return CJxBaseDialog::OnDestroy(message, wparam, lparam, handled);
  }
  LRESULT OnClose(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override {
    ++closes;
    return CJxBaseDialog::OnClose(message, wparam, lparam, handled);
  }
};

class JxBaseDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own: tests of this fixture run in parallel processes.
    std::string pattern = (std::filesystem::temp_directory_path() / "ui-dialog-XXXXXX").string();
    // mkdtemp writes the unique name over the X characters in place, so it needs the string's own
    // buffer, and dir_ can be set only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::create_directories(dir_ / "skin" / "base");
    std::ofstream(dir_ / "skin" / "base" / "TestDialog.xml") << kSkin;
    // A fixed work area makes the centred positions in the tests predictable.
    SetWorkArea(RECT{0, 0, 1000, 800});
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The way the module names skins: Windows separators under the current folder.
  std::string SkinPath() const { return dir_.string() + "\\skin\\base\\TestDialog.xml"; }

  std::filesystem::path dir_;
  os::UiLoop loop_{std::make_unique<os::ManualClock>()};
};

TEST_F(JxBaseDialogTest, CreateLoadsTheSkinAndCentresTheWindow) {
  TestDialog dialog;
  dialog.SetSkinFile(SkinPath());
  // Position and size are all zero; the size comes from the skin.
  dialog.Create(nullptr, "", 0, 0, 0, 0, 0, 0);
  dialog.ShowWindow(true);

  ASSERT_TRUE(IsWindow(dialog.GetHWND()));
  EXPECT_EQ(CWindowWnd::FromHandle(dialog.GetHWND()), &dialog);
  RECT rect{};
  GetWindowRect(dialog.GetHWND(), &rect);
  // Centred in the 1000 by 800 work area: (1000-320)/2=340 and (800-200)/2=300.
  EXPECT_EQ(rect, (RECT{340, 300, 660, 500}));
  EXPECT_TRUE(IsWindowVisible(dialog.GetHWND()));
  CButtonUI* close = dialog.Find<CButtonUI>("button_Close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->GetPos(), (RECT{0, 0, 320, 30}));

  dialog.ResizeClient(320, 281);
  EXPECT_EQ(dialog.FindControl("label_text1")->GetPos(), (RECT{0, 30, 320, 281}));
  GetWindowRect(dialog.GetHWND(), &rect);
  // Only the bottom moves, to 300+281=581; the window is not centred again.
  EXPECT_EQ(rect, (RECT{340, 300, 660, 581})) << "the top-left corner stays";
}

TEST_F(JxBaseDialogTest, ModalRunEndsWithAPostedClose) {
  TestDialog dialog;
  dialog.SetSkinFile(SkinPath());
  HWND owner = CreateWindowHandle(nullptr, nullptr, "Owner", RECT{100, 100, 500, 400}, 0, 0);
  // Stands in for the user and must be installed first, because the modal call below does not
  // return until the dialog is closed. The click reaches Notify, which closes with IDCANCEL, and
  // that becomes the result.
  loop_.SetModalIdleHandler([&](HWND modal, const std::string& class_name) {
    if (class_name != "TestDialog") return false;
    EXPECT_EQ(loop_.modal_depth(), 1);
    return dialog.FindControl("button_Close")->Activate();
  });

  UINT result = dialog.ShowModalDlg(owner, true);

  EXPECT_EQ(result, static_cast<UINT>(IDCANCEL));
  EXPECT_EQ(dialog.closes, 1);
  EXPECT_EQ(dialog.final_messages, 1);
  // The object outlives its window and must not hold on to a dead handle.
  EXPECT_EQ(dialog.GetHWND(), nullptr);
  EXPECT_EQ(dialog.notified, std::vector<std::string>{"click"});
  DestroyWindow(owner);
}

TEST_F(JxBaseDialogTest, EveryWayAWindowGoesRunsOnDestroyOnce) {
  HWND owner = CreateWindowHandle(nullptr, nullptr, "Owner", RECT{100, 100, 500, 400}, 0, 0);
  TestDialog closed;
  TestDialog owned;
  for (TestDialog* dialog : {&closed, &owned}) {
    dialog->SetSkinFile(SkinPath());
    dialog->Create(owner, "", 0, 0, 0, 0, 0, 0);
  }
  // This dialog goes through OnClose and is gone before its owner, so the owner's end must not
  // count a second destroy for it.
  closed.SendMessage(WM_CLOSE);
  DestroyWindow(owner);

  EXPECT_EQ(closed.closes, 1);
  EXPECT_EQ(closed.destroys, 1);
  EXPECT_EQ(owned.closes, 0) << "an owner's end sends no WM_CLOSE to what it owns";
  EXPECT_EQ(owned.destroys, 1);
  EXPECT_EQ(owned.GetHWND(), nullptr);
}

TEST_F(JxBaseDialogTest, CenterWindowUsesTheOwner) {
  HWND owner = CreateWindowHandle(nullptr, nullptr, "Owner", RECT{100, 100, 500, 400}, 0, 0);
  TestDialog dialog;
  dialog.SetSkinFile(SkinPath());
  dialog.Create(owner, "", 0, 0, 0, 0, 0, 0);

  RECT rect{};
  GetWindowRect(dialog.GetHWND(), &rect);
  // The owner's centre is 300,250; taking off half the dialog, 160 and 100, gives 140,150.
  EXPECT_EQ(rect, (RECT{140, 150, 460, 350}));
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(dialog.GetHWND())) << "owned windows go with the owner";
}

TEST_F(JxBaseDialogTest, MissingSkinLeavesAnEmptyDialog) {
  TestDialog dialog;
  dialog.SetSkinFile(dir_.string() + "/skin/base/Missing.xml");
  // Keeps error output of the failed load out of the test log. The capture has to be ended by
  // fetching the text, even though it is not used.
  testing::internal::CaptureStderr();
  dialog.Create(nullptr, "", 0, 0, 10, 20, 0, 0);
  testing::internal::GetCapturedStderr();

  EXPECT_TRUE(IsWindow(dialog.GetHWND()));
  EXPECT_EQ(dialog.FindControl("button_Close"), nullptr);
}

TEST_F(JxBaseDialogTest, DestroyingTheObjectDestroysItsWindow) {
  // Compared as a difference, so windows left open elsewhere in the process do not matter.
  int live = LiveWindowCountForTesting();
  {
    TestDialog dialog;
    dialog.SetSkinFile(SkinPath());
    dialog.Create(nullptr, "", 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(LiveWindowCountForTesting(), live + 1);
  }
  EXPECT_EQ(LiveWindowCountForTesting(), live);
}

// Only the message box does anything: it keeps a copy of each request and always confirms. The
// other calls do nothing or report failure, so no test touches the real desktop.
class ScriptedBoxes : public os::OsBackend {
 public:
  int ShowMessageBox(const os::MessageBoxRequest& request) override {
    requests.push_back(request);
    return kJxAnswerConfirm;
  }
  os::FolderPickResult BrowseForFolder(HWND, const std::string&) override { return {}; }
  std::vector<std::string> PickFiles(HWND, const std::string&, const std::string&) override {
    return {};
  }
  bool OpenFolder(const std::string&) override { return false; }
  bool OpenUrl(const std::string&) override { return false; }
  void PlaySoundAsync(const std::string&) override {}
  bool EnableShutdownPrivilege() override { return false; }
  void ExitWindows(UINT, DWORD) override {}

  std::vector<os::MessageBoxRequest> requests;
};

TEST(JxMessageBoxTest, AsksTheHostBoxAndReturnsTheAnswer) {
  ScriptedBoxes boxes;
  os::OsBackend* previous = os::SetBackend(&boxes);

  int answer = CJxMessageBox(300, 154).ShowMessageBox(nullptr, "确定要删除任务吗？", "删除",
                                                      kJxBoxTwoButtons, false, 0);

  // Put the old backend back before the assertions: a failing ASSERT returns at once and would
  // leave the global pointing at a local object.
  os::SetBackend(previous);
  EXPECT_EQ(answer, kJxAnswerConfirm);
  ASSERT_EQ(boxes.requests.size(), 1u);
  const os::MessageBoxRequest& request = boxes.requests[0];
  EXPECT_EQ(request.kind, os::MessageBoxRequest::Kind::kHost);
  EXPECT_EQ(request.text, "确定要删除任务吗？");
  EXPECT_EQ(request.caption, "删除");
  EXPECT_EQ(request.type, static_cast<UINT>(kJxBoxTwoButtons));
  EXPECT_EQ(request.width, 300);
  EXPECT_EQ(request.height, 154);
}

}  // namespace
