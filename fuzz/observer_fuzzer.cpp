// Observer messages with random ids and argument lists (wrong types,
// missing and extra items): first through each observer interface's own
// dispatcher, then into the loaded channel over the message manager, where
// dialogs open modally and the script goes on inside their modal runs (with
// page calls from the dialogs' pages among its steps). The
// input is a script of operations (see Step); a modal run that outlives the
// script is closed.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "IChannel.h"
#include "IConfigDataObserver.h"
#include "IDownloadDataObserver.h"
#include "ILocalMusicDataObserver.h"
#include "IMainFrameObserver.h"
#include "IWebAction.h"
#include "IVIPDataObserver.h"
#include "JxLib/DateTime.h"
#include "JxModSynlist/ICheckNetObserver.h"
#include "JxModUser/IChargeDataObserver.h"
#include "JxModUser/IUserDataObserver.h"
#include "TestHost.h"
#include "jxmodandroid/IAndroidMgrDataObserver.h"
#include "os/Window.h"
#include "ui/JxBaseDialog.h"

namespace {

using JxLib::ArgumentList;
using JxLib::Variant;

constexpr const char* kObserverNames[] = {
    "moddownloadobserver", "modlocalmusicobserver", "mainframe_1", "modvipobserver",
    "modandroidmgrobserver", "modUser_2", "modUser_4", "modConfigOb", "modsyslist_4",
    "modnetsong_5",
};

// The interfaces with nothing overridden: only their dispatchers run.
struct BareDownload : IDownloadDataObserver {};
struct BareLocalMusic : ILocalMusicDataObserver {};
struct BareMainFrame : IMainFrameObserver {};
struct BareVip : IVIPDataObserver {};
struct BareAndroid : IAndroidMgrDataObserver {};
struct BareUser : IUserDataObserver {};
struct BareCharge : IChargeDataObserver {};
struct BareConfig : IConfigDataObserver {};
struct BareNetCheck : ICheckNetConnectObserver {};

class Script {
 public:
  Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  int Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Text(int longest = 24) {
    const int length = Byte() % (longest + 1);
    std::string text;
    for (int i = 0; i < length && !done(); ++i) text += static_cast<char>(Byte());
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

class ObserverRun {
 public:
  ObserverRun(const std::uint8_t* data, std::size_t size) : script_(data, size) {
    host_.loop().SetStuckHandler([](const std::string&) {});
    host_.loop().SetModalIdleHandler(
        [this](HWND modal, const std::string&) { return StepInModal(modal); });
    for (int i = 0; i < 4; ++i) {
      songs_.push_back(host_.download().NewSong("歌" + std::to_string(i), "周杰伦",
                                                "music_" + std::to_string(i + 1)));
    }
    group_ = host_.local().AddGroup("本地");
    songs_.push_back(host_.local().AddSong(group_, "本地歌", "", "", host_.temp_dir() + "a.mp3"));
  }
  ~ObserverRun() {
    host_.RunUntilIdle();
    host_.UnloadChannel();
  }

  void Run() {
    while (!script_.done()) Step();
  }

 private:
  Variant Argument() {
    const int kind = script_.Byte();
    const int value = script_.Byte();
    CSongInfoBase* song = value % 8 == 7 ? nullptr : songs_[value % songs_.size()];
    switch (kind % 20) {
      case 0: return Variant();
      case 1: return Variant(value - 128);
      case 2: return Variant(value % 2 == 0);
      case 3: return Variant(script_.Text());
      case 4: return Variant(std::vector<int>{value - 1, value % 3, -value});
      case 5:
        if (value % 2 == 0) return Variant(std::vector<CSongInfoBase*>{song});
        return Variant(std::vector<CSongInfoBase*>{song, songs_[value / 2 % songs_.size()]});
      case 6: return Variant(std::set<CSongInfoBase*>{song});
      case 7: return Variant(value % 2 ? group_ : host_.local().root());
      case 8: return Variant(static_cast<CSongListBase*>(nullptr));
      case 9: return Variant(song);
      case 10: return Variant(static_cast<void*>(song));
      case 11: return Variant(&text_);
      case 12: return Variant(std::vector<std::string>{script_.Text()});
      case 13: return Variant(JxLib::DateTime());
      case 14: return Variant(static_cast<ShutDownNotifyCode>(value % 4));
      case 15: return Variant(static_cast<VipNoticeCode>(value % 6));
      case 16: return Variant(static_cast<SongFileType>(value));
      case 17: return Variant(static_cast<std::int64_t>(value) << 40);
      case 18: return Variant(value / 7.0);
      default: return Variant(std::vector<CSongInfoBase*>{});
    }
  }

  ArgumentList Arguments() {
    ArgumentList args;
    const int count = script_.Byte() % 8;
    for (int i = 0; i < count && !script_.done(); ++i) args.push_back(Argument());
    return args;
  }

  // Ids reach past the tables at both ends.
  int Id() { return script_.Byte() - 8; }

  void Dispatch(int which, int id, ArgumentList& args) {
    switch (which % 9) {
      case 0: BareDownload().OnMessage(id, args); break;
      case 1: BareLocalMusic().OnMessage(id, args); break;
      case 2: BareMainFrame().OnMessage(id, args); break;
      case 3: BareVip().OnMessage(id, args); break;
      case 4: BareAndroid().OnMessage(id, args); break;
      case 5: BareUser().OnMessage(id, args); break;
      case 6: BareCharge().OnMessage(id, args); break;
      case 7: BareConfig().OnMessage(id, args); break;
      default: BareNetCheck().OnMessage(id, args); break;
    }
  }

  // Closes the topmost modal dialog by one of the routes a user or a peer has.
  void CloseModal(HWND modal, int route) {
    CWindowWnd* window = CWindowWnd::FromHandle(modal);
    if (!window) return;
    auto* dialog = dynamic_cast<CJxBaseDialog*>(window);
    switch (route % 4) {
      case 0: window->Close(); break;
      case 1: DestroyWindow(modal); break;
      case 2: window->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0); break;
      default:
        if (!dialog || !TestHost::ClickIn(*dialog, "button_Close")) window->Close();
        break;
    }
  }

  bool StepInModal(HWND modal) {
    if (script_.done()) {
      // Whatever the dialog makes of a close, the window goes.
      if (++closes_at_end_ > 1) {
        DestroyWindow(modal);
      } else {
        CloseModal(modal, 0);
      }
      return true;
    }
    switch (script_.Byte() % 4) {
      case 0:
        CloseModal(modal, script_.Byte());
        break;
      case 1:
        CallPage(modal);
        break;
      default:
        Step();
        break;
    }
    return true;
  }

  // A call from the page of the modal dialog, while its view is up.
  void CallPage(HWND modal) {
    const std::string call = script_.Text(255);
    auto* action = dynamic_cast<IWebAction*>(CWindowWnd::FromHandle(modal));
    ScriptedHtmlView* page = action ? host_.html().ViewOf(action) : nullptr;
    if (page && !page->released()) page->Call(call);
  }

  // One operation: a message through a bare dispatcher, a message sent or
  // posted to an observer name, the channel loaded and activated, the module
  // ended (JxDllExit), or time passing.
  void Step() {
    if (host_.loop().modal_depth() == 0) unloaded_in_modal_ = false;
    switch (script_.Byte() % 8) {
      case 0: {
        const int which = script_.Byte();
        const int id = Id();
        ArgumentList args = Arguments();
        Dispatch(which, id, args);
        break;
      }
      case 1:
      case 2: {
        const char* name = kObserverNames[script_.Byte() % std::size(kObserverNames)];
        const int id = Id();
        ArgumentList args = Arguments();
        host_.messages().SendObserverMessage(name, id, args);
        break;
      }
      case 3: {
        const char* name = kObserverNames[script_.Byte() % std::size(kObserverNames)];
        const int id = Id();
        const int delay_ms = script_.Byte() % 4 * 50;
        ArgumentList args = Arguments();
        host_.messages().PostObserverMessage(name, id, delay_ms, args);
        break;
      }
      case 4:
        // A host loads the module again only once the runs it ended have returned.
        if (unloaded_in_modal_) break;
        if (IChannel* channel = host_.LoadChannel()) channel->Activate();
        break;
      case 5:
        host_.AdvanceBy(std::chrono::milliseconds(script_.Byte() * 100));
        break;
      case 6:
        host_.RunUntilIdle();
        break;
      default:
        // From inside a modal run too, as a host that quits from a dialog does.
        if (host_.loop().modal_depth() > 0) unloaded_in_modal_ = true;
        host_.UnloadChannel();
        break;
    }
  }

  TestHost host_;
  Script script_;
  std::vector<CSongInfoBase*> songs_;
  CSongListBase* group_ = nullptr;
  std::string text_ = "晴天";
  int closes_at_end_ = 0;
  bool unloaded_in_modal_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ObserverRun run(data, size);
  run.Run();
  return 0;
}
