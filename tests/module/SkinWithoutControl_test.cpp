// Skins that lack one named control: the reference skins are loaded with
// each named control removed in turn (the main window's and every dialog's),
// and the channel is driven through its pages' and dialogs' main paths. A
// missing control makes only the step that needs it do nothing: no crash,
// no freed object touched (the sanitize run), no dialog left waiting.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "channel/DownloadChannel.h"
#include "DownloadChannelTestApi.h"
#include "notices/FinishTipDialog.h"
#include "IChannel.h"
#include "notices/ShutDownSettingDialog.h"
#include "TestHost.h"
#include "datadef/SongInfoBase.h"
#include "jxlib/JxPath.h"
#include "ui/Container.h"
#include "ui/Control.h"
#include "ui/TabLayout.h"
#include "os/Window.h"
#include "ui/JxBaseDialog.h"
#include "ui/WindowWnd.h"

namespace {

namespace fs = std::filesystem;
using SongList = std::vector<CSongInfoBase*>;
using SongSet = std::set<CSongInfoBase*>;

constexpr const char* kDownloading = "正在下载";
constexpr const char* kDownloaded = "已下载";
constexpr const char* kMainSkin = "MainFrame.xml";

const fs::path& SkinFolder() {
  static const fs::path folder = fs::path(UIDOWNLOAD_SOURCE_DIR) / "skin" / "base";
  return folder;
}

struct MissingControl {
  std::string skin;
  std::string name;
};

void PrintTo(const MissingControl& missing, std::ostream* out) {
  *out << missing.skin << " without \"" << missing.name << "\"";
}

std::vector<MissingControl> EveryNamedControl() {
  std::vector<MissingControl> cases;
  for (const auto& entry : fs::directory_iterator(SkinFolder())) {
    if (entry.path().extension() != ".xml") continue;
    pugi::xml_document skin;
    if (!skin.load_file(entry.path().c_str())) continue;
    std::set<std::string> names;
    // The window's root stays: a skin without it is no skin.
    for (const pugi::xpath_node& node : skin.select_nodes("/*/*//*[@name]")) {
      names.insert(node.node().attribute("name").value());
    }
    for (const std::string& name : names) cases.push_back({entry.path().filename(), name});
  }
  return cases;
}

// Copies the skins into `resources`/skin/base with every element named
// `missing.name` taken out of the dialog skin `missing.skin`.
void WriteSkinsWithout(const MissingControl& missing, const fs::path& resources) {
  const fs::path folder = resources / "skin" / "base";
  fs::create_directories(folder);
  fs::copy(SkinFolder(), folder, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  pugi::xml_document skin;
  ASSERT_TRUE(skin.load_file((SkinFolder() / missing.skin).c_str()));
  const std::string query = "//*[@name='" + missing.name + "']";
  for (const pugi::xpath_node& node : skin.select_nodes(query.c_str())) {
    node.node().parent().remove_child(node.node());
  }
  ASSERT_TRUE(skin.save_file((folder / missing.skin).c_str()));
}

// The main window's skin without the control: taken out of the loaded tree
// before anything looks it up.
void RemoveMainControl(TestHost& host, const std::string& name) {
  while (CControlUI* control = host.Find(name)) {
    CContainerUI* parent = control->GetParent();
    if (!parent) return;
    parent->Remove(control);
  }
}

void CloseDialog(CWindowWnd& dialog) { dialog.Close(); }

// Clicks what a user would, as far as the skin has it, then closes what is
// still open.
TestHost::ModalAction Click(std::vector<std::string> controls) {
  return [controls](CWindowWnd& window) {
    HWND hwnd = window.GetHWND();
    if (auto* dialog = dynamic_cast<CJxBaseDialog*>(&window)) {
      for (const std::string& name : controls) {
        if (!::IsWindow(hwnd)) return;
        TestHost::ClickIn(*dialog, name);
      }
    }
    if (::IsWindow(hwnd)) window.Close();
  };
}

void ShowMenu(TestHost& host, const std::string& list) {
  CControlUI* control = host.Find(list);
  if (!control) return;
  TNotifyUI msg;
  msg.sType = "menu";
  msg.pSender = control;
  host.main_frame().paint_manager().SendNotify(msg);
}

void SelectPage(TestHost& host, const std::string& page) {
  if (auto* tabs = host.Find<CTabLayoutUI>("downloadrightwnd")) tabs->SelectItem(page);
}

// The main paths of every page and dialog, with every modal run closed.
void DriveTheChannel(TestHost& host) {
  CSongInfoBase* running = host.download().AddTask(kDownloading, "晴天", "周杰伦");
  CSongInfoBase* finished = host.download().AddTask(kDownloaded, "稻香", "周杰伦");
  CSongListBase* group = host.local().AddGroup("流行", kListKindDirectory, "/music/pop");
  host.local().AddSong(group, "七里香", "周杰伦", "", "/music/pop/七里香.mp3");
  host.local().SetWorkState(kLocalIdle);
  host.main_frame().SetWindowMode(4);
  host.download().SetSavePathHistory({"/music/a/", "/music/b/", "清除历史记录"});

  IChannel* channel = host.LoadChannel();
  ASSERT_NE(channel, nullptr);
  channel->Activate();
  host.AdvanceBy(std::chrono::milliseconds(300));

  for (const char* page : {"downloadingpanel", "recentdownedpanel", "DownloadArea",
                           "localmusicpanel", "localemptywnd", "downloademptywnd"}) {
    SelectPage(host, page);
    host.AdvanceBy(std::chrono::milliseconds(150));
  }
  host.download_events().TaskInserted(kDownloading, 0, 1, "");
  host.download_events().TaskError(kDownloading, 0, 3);
  host.download_events().TasksMoved(kDownloading, {0}, kDownloaded, 0);
  for (const char* button : {"downloadstartall", "downloadpauseall", "downloaddeleteall",
                             "localaddsong", "localrecosong", "localrefreshsong"}) {
    host.Click(button);
  }
  for (const char* list : {"DownloadingList", "RecentDownedList", "localmusicList",
                           "LocalMusicArrangeList"}) {
    ShowMenu(host, list);
  }
  host.local_music_events().ShowLocalList(group);
  host.local_music_events().ScanStart();
  host.local_music_events().ScanAdded(1);
  host.OnModal("RecoTipDialog", Click({"checkbox_notip", "button_reco"}));
  host.local_music_events().ScanFinish(1);

  // The download dialogs, native and web-backed, for one song and for two.
  for (bool charge : {false, true}) {
    host.charge().charge_enabled = charge;
    for (int count : {1, 2}) {
      SongList songs;
      for (int i = 0; i < count; ++i) {
        const std::string id = std::to_string(charge) + std::to_string(count) + std::to_string(i);
        songs.push_back(host.download().NewSong("歌" + id, "歌手", "music_" + id));
      }
      if (!charge) {
        host.OnModal("DownSettingDialog",
                     Click({"button_selectpath", "checkbox_notip", "button_startdownload_pc"}));
      } else {
        host.OnModal(count == 1 ? "DownSingleSongDialog" : "DownMultiSongDialog", CloseDialog);
      }
      host.download_events().DownloadSongs(songs, kNoReveal, "test");
    }
  }
  CSongInfoBase* known = host.download().NewSong("稻香", "周杰伦", "music_known");
  host.download().SetDownloaded("music_known", 2, finished);
  host.OnModal("AlreadDownDialog", Click({"button_veiwtast"}));
  host.download_events().DownloadSongs({known}, kNoReveal, "test");
  host.download_events().AllTasksFinished(0, {finished}, {running}, 30);
  host.AdvanceBy(std::chrono::milliseconds(600));
  if (auto* tip = DownloadChannelTestApi(*static_cast<CDownloadChannel*>(channel)).finish_tip()) {
    TestHost::ClickIn(*tip, "label_opendir");
  }
  host.download().SetIdle(0);
  host.OnModal("ExitTipDialog", Click({"checkbox_notip", "button_yes"}));
  host.download_events().AppExitQuery();
  host.OnModal("ShutDownSettingDialog", Click({"option_downfinish", "button_comfort"}));
  host.download_events().ShutDownNotify(kShutDownOpenSettings);
  // The plan after downloads, when the settings could set it: the batch end
  // counts down.
  if (CShutDownSettingDialog::ReadPlan() == kShutDownPlanWhenDownloadsFinish) {
    host.OnModal("ShutDownTipDialog", Click({"button_cancel"}));
  }
  host.download_events().AllTasksFinished(0, {finished}, {}, 30);
  host.AdvanceBy(std::chrono::seconds(16));
  host.main_frame_events().MainFrameClose();
  host.UnloadChannel();
  EXPECT_EQ(host.pending_modal_actions(), 0) << "every dialog opened";
}

class SkinWithoutControlTest : public testing::TestWithParam<MissingControl> {};

TEST_P(SkinWithoutControlTest, ThePagesAndDialogsRunWithoutIt) {
  const MissingControl& missing = GetParam();
  TestHost host;
  if (missing.skin == kMainSkin) {
    RemoveMainControl(host, missing.name);
    ASSERT_EQ(host.Find(missing.name), nullptr);
  } else {
    const fs::path resources = fs::path(host.temp_dir()) / "resources";
    WriteSkinsWithout(missing, resources);
    SetJxCurrentDir(resources.string() + "/");
  }
  DriveTheChannel(host);
}

INSTANTIATE_TEST_SUITE_P(EveryNamedControl, SkinWithoutControlTest,
                         testing::ValuesIn(EveryNamedControl()),
                         [](const testing::TestParamInfo<MissingControl>& info) {
                           std::string id = fs::path(info.param.skin).stem().string() + "_" +
                                            std::to_string(info.index);
                           return id;
                         });

}  // namespace
