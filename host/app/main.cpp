// jxhost: the reference host. It sets up the host's services, loads the
// download channel's plug-in with dlopen, shows the channel on the reference
// skin and drives the UI loop.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesktopOsBackend.h"
#include "HostOptions.h"
#include "HostStorage.h"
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
#include "os/ProgramLauncher.h"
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
  HostOptions options = HostOptions::Parse(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "jxhost: %s\n%s", options.error.c_str(), HostOptions::Usage());
    return 2;
  }
  if (options.help) {
    std::printf("%s", HostOptions::Usage());
    return 0;
  }

  SetJxCurrentDir(options.resource_dir);
  const HostStorage storage = HostStorage::Prepare(options.config_path);
  if (!storage.problem().empty()) std::fprintf(stderr, "jxhost: %s\n", storage.problem().c_str());

  os::UiLoop loop(std::make_unique<os::SteadyClock>());
  CDataManager data;
  CMessageManager messages;
  CConfigStore config(storage.config_path());
  const std::string log_folder = HostStorage::LogFolderFor(config);
  core::SetLogFolder(log_folder);
  std::printf("logs: %s\n", log_folder.empty() ? "in memory" : log_folder.c_str());
  core::InstallHostServices(&data, &messages, &config);
  DesktopOsBackend desktop(os::Backend(), DesktopOsBackend::ShutdownPermissionFromEnvironment(),
                           [](const std::vector<std::string>& argv) {
                             std::string error;
                             if (os::LaunchProgram(argv, &error)) return true;
                             std::fprintf(stderr, "jxhost: %s\n", error.c_str());
                             return false;
                           });
  os::OsBackend* previous_backend = os::SetBackend(&desktop);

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
    loop.PostTask([&loop] { loop.Quit(); }, options.run_ms);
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
  os::SetBackend(previous_backend);
  return 0;
}
