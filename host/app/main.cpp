// jxhost: the reference host. It sets up the host's services, loads the
// download channel's plug-in with dlopen, shows the channel on the reference
// skin and drives the UI loop.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "BrowserLauncher.h"
#include "FrontEnd.h"
#include "FrontEndCommandLine.h"
#include "HostOptions.h"
#include "StopSignals.h"
#include "IChannel.h"
#include "ModuleSet.h"
#include "PluginLoader.h"
#include "core/ConfigStore.h"
#include "core/DataManager.h"
#include "core/HostServices.h"
#include "core/LogSink.h"
#include "core/MessageManager.h"
#include "frame/MainFrame.h"
#include "jxlib/JxPath.h"
#include "os/UiLoop.h"
#include "ui/TabLayout.h"

namespace {

void PrintState(CMainFrame& frame, CMessageManager& messages) {
  auto* tabs = static_cast<CTabLayoutUI*>(
      frame.FindMainControl("downloadrightwnd")
          ? frame.FindMainControl("downloadrightwnd")->GetInterface("TabLayout")
          : nullptr);
  std::printf("channel on screen: %d\n", frame.GetCurChannel());
  std::printf("selected page: %s\n", tabs ? tabs->GetCurSelName().c_str() : "(none)");
  std::printf("observers:\n");
  for (const std::string& name : messages.NamesWithObservers()) {
    std::printf("  %-24s %d\n", name.c_str(), messages.ObserverCount(name));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const frontend::FrontEndCommandLine web = frontend::FrontEndCommandLine::Extract(argc, argv);
  HostOptions options = HostOptions::Parse(argc, argv);
  if (!options.error.empty() || !web.error.empty()) {
    std::fprintf(stderr, "jxhost: %s\n%s%s", (options.error + web.error).c_str(),
                 HostOptions::Usage(), frontend::FrontEndCommandLine::Usage());
    return 2;
  }
  if (options.help) {
    std::printf("%s", HostOptions::Usage());
    return 0;
  }

  SetJxCurrentDir(options.resource_dir);
  std::filesystem::create_directories(options.data_dir);
  core::SetLogFolder(options.data_dir);

  frontend::StopSignals::Block();
  os::UiLoop loop(std::make_unique<os::SteadyClock>());
  frontend::FrontEnd front_end(&loop, web.Options(options.resource_dir));
  if (!front_end.Start()) {
    std::fprintf(stderr, "jxhost: %s\n", front_end.error().c_str());
    return 1;
  }
  frontend::StopSignals stop_signals(&loop);
  CDataManager data;
  CMessageManager messages;
  CConfigStore config(options.config_path);
  core::InstallHostServices(&data, &messages, &config);

  auto frame = std::make_unique<CMainFrame>();
  if (!frame->Create(options.resource_dir + "skin/base/MainFrame.xml", RECT{80, 60, 1080, 730})) {
    std::fprintf(stderr, "jxhost: cannot load the main window skin from %s\n",
                 options.resource_dir.c_str());
    return 1;
  }
  data.Register("IMainFrame", frame.get());
  {
    modules::ModuleSet module_set;
    module_set.RegisterAll(data);
    data.Register("IIEProxyHostData", front_end.html_host());
    module_set.SeedDemoTasks();

    PluginLoader plugin(options.module_path);
    if (!plugin.Load()) {
      std::fprintf(stderr, "jxhost: %s\n", plugin.error().c_str());
      return 1;
    }
    IChannel* channel = plugin.channel();
    std::printf("loaded %s: channel %d \"%s\" (%s)\n", options.module_path.c_str(),
                channel->GetChannelId(), channel->GetTitle().c_str(), channel->GetName().c_str());
    frame->ShowChannel(channel->GetChannelId(), "");

    // The demo download module moves its tasks on once a second.
    std::function<void()> tick = [&] {
      module_set.download().Tick();
      loop.PostTask(tick, 1000);
    };
    loop.PostTask(tick, 1000);
    if (web.run_ms_given) loop.PostTask([&loop] { loop.Quit(); }, options.run_ms);
    std::printf("open %s\n", front_end.Address().c_str());
    std::fflush(stdout);
    if (web.open) frontend::BrowserLauncher::Open(front_end.Address());
    loop.Run();
    PrintState(*frame, messages);

    JxLib::ArgumentList none;
    messages.SendObserverMessage("mainframe_1", 18, none);
    frame->RemoveChannel(channel);
    plugin.Unload();
  }
  data.Unregister("IMainFrame");
  frame.reset();
  core::RemoveHostServices();
  return 0;
}
