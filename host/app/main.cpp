// jxhost: the reference host. It sets up the host's services, loads the
// download channel's plug-in with dlopen, shows the channel on the reference
// skin and drives the UI loop until it is stopped (SIGINT, SIGTERM or
// --run-ms), then closes the channel, the modules and the stores in order.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BrowserLauncher.h"
#include "ChannelStatePrinter.h"
#include "FrontEnd.h"
#include "DataFolderLock.h"
#include "DataFolderModes.h"
#include "DesktopOsBackend.h"
#include "HostOptions.h"
#include "HostStorage.h"
#include "ServedFiles.h"
#include "UserMusicFolder.h"
#include "IChannel.h"
#include "IMainFrameObserver.h"
#include "LocalMusicNavigation.h"
#include "ModuleSet.h"
#include "PluginLoader.h"
#include "ShutdownBackend.h"
#include "StopSignalWatcher.h"
#include "WindowModeSetting.h"
#include "core/ConfigStore.h"
#include "download/SongCatalogue.h"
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
  auto* tabs = ui::ControlAs<CTabLayoutUI>(frame.FindMainControl("downloadrightwnd"));
  std::printf("channel on screen: %d\n", frame.GetCurChannel());
  std::printf("selected page: %s\n", tabs ? tabs->GetCurSelName().c_str() : "(none)");
  std::printf("observers:\n");
  for (const std::string& name : messages.NamesWithObservers()) {
    std::printf("  %-24s %d\n", name.c_str(), messages.ObserverCount(name));
  }
}

// The settings section and key of the download dialogs' save folder.
constexpr char kSaveFolderSection[] = "Setting";
constexpr char kSaveFolderKey[] = "songpath";

modules::ModuleOptions ModuleOptionsFor(const HostOptions& options, const HostStorage& storage,
                                        const std::string& music_folder) {
  modules::ModuleOptions module_options;
  module_options.data_folder = storage.data_folder();
  module_options.music_roots = options.music_roots;
  if (module_options.music_roots.empty()) module_options.music_roots.push_back(music_folder);
  module_options.speed_limit = options.speed_limit;
  module_options.catalogue_url = options.catalogue_url;
  module_options.dry_run_shutdown = options.dry_run_shutdown;
  return module_options;
}

// The catalogue's songs as the front end's catalogue page lists them.
std::vector<frontend::CatalogueEntry> CatalogueEntries() {
  constexpr int kMvLevel = 4;
  std::vector<frontend::CatalogueEntry> entries;
  for (const modules::CatalogueSong& song : modules::SongCatalogue::Shipped().songs()) {
    const bool mv = std::find(song.levels.begin(), song.levels.end(), kMvLevel) != song.levels.end();
    entries.push_back({song.rid, song.name, song.artist, song.album, mv});
  }
  return entries;
}

}  // namespace

int main(int argc, char** argv) {
  // Line by line, so that a person (or a parent process) sees each change
  // when it happens.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // A reader that goes away (jxhost | head) must not end the host before it
  // closes its stores; the lines are then lost, nothing else.
  std::signal(SIGPIPE, SIG_IGN);
  HostOptions options = HostOptions::Parse(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "jxhost: %s\n%s", options.error.c_str(), HostOptions::Usage().c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", HostOptions::Usage().c_str());
    return 0;
  }
  if (const std::string missing = ServedFiles::Missing(options.resource_dir); !missing.empty()) {
    std::fprintf(stderr, "jxhost: %s\n", missing.c_str());
    return 1;
  }

  SetJxCurrentDir(options.resource_dir);
  const HostStorage storage = HostStorage::Prepare(options.data_folder, options.config_path);
  if (!storage.problem().empty()) std::fprintf(stderr, "jxhost: %s\n", storage.problem().c_str());
  // Held until the host ends; a second host on the folder stops here, before
  // it opens any store.
  std::unique_ptr<DataFolderLock> folder_lock;
  if (!storage.data_folder().empty()) {
    folder_lock = std::make_unique<DataFolderLock>(storage.data_folder());
    if (!folder_lock->problem().empty())
      std::fprintf(stderr, "jxhost: %s\n", folder_lock->problem().c_str());
    if (folder_lock->in_use()) return 1;
    const std::string tightened =
        storage.own_folder() ? DataFolderModes::Tighten(storage.data_folder()) : "";
    if (!tightened.empty()) std::fprintf(stderr, "jxhost: %s\n", tightened.c_str());
  }
  for (const std::string& root : options.music_roots) {
    std::error_code error;
    if (!std::filesystem::is_directory(root, error))
      std::fprintf(stderr, "jxhost: the music folder %s does not exist; the library finds nothing "
                   "there until it is made\n", root.c_str());
  }
  const std::string music_folder = UserMusicFolder::Find();
  // Downloads go here until a download dialog or --save-folder picks another.
  SetJxPath(kJxPathSongs, (std::filesystem::path(music_folder) / "UIDownload").string());

  os::UiLoop loop(std::make_unique<os::SteadyClock>());
  // From here on SIGINT and SIGTERM end the run through the loop; one that
  // comes during start-up ends it as soon as the loop runs.
  int stop_signal = 0;
  StopSignalWatcher signals([&loop, &stop_signal](int signal) {
    loop.PostTaskFromAnyThread([&loop, &stop_signal, signal] {
      stop_signal = signal;
      loop.Quit();
    });
  });
  CDataManager data;
  CMessageManager messages;
  CConfigStore config(storage.config_path());
  core::SetLogFolder(storage.data_folder());
  std::printf("logs: %s\n",
              storage.data_folder().empty() ? "in memory" : storage.data_folder().c_str());
  core::InstallHostServices(&data, &messages, &config);
  // Stored where the download dialogs keep their choice, so that they offer it.
  if (!options.save_folder.empty())
    config.Write(kSaveFolderSection, kSaveFolderKey, options.save_folder);
  const modules::ModuleOptions module_options = ModuleOptionsFor(options, storage, music_folder);
  // Folders open on this machine; the browser front end and the shutdown
  // backend stand above it.
  DesktopOsBackend desktop(os::Backend(),
                           module_options.dry_run_shutdown ? ShutdownPermission::kRefused
                                                           : ShutdownPermission::kAllowed,
                           [](const std::vector<std::string>& argv) {
                             std::string error;
                             if (os::LaunchProgram(argv, &error)) return true;
                             std::fprintf(stderr, "jxhost: %s\n", error.c_str());
                             return false;
                           });
  os::OsBackend* previous_backend = os::SetBackend(&desktop);
  ShutdownBackend shutdown(module_options.dry_run_shutdown ? ShutdownBackend::Mode::kDryRun
                                                           : ShutdownBackend::Mode::kReal);
  frontend::FrontEndOptions front_end_options;
  front_end_options.port = options.port;
  front_end_options.resource_dir = options.resource_dir;
  front_end_options.test_queries = options.test_queries;
  front_end_options.shutdown = module_options.dry_run_shutdown ? frontend::ShutdownMode::kDryRun
                                                               : frontend::ShutdownMode::kReal;
  frontend::FrontEnd front_end(&loop, front_end_options);
  if (!front_end.Start()) {
    std::fprintf(stderr, "jxhost: %s\n", front_end.error().c_str());
    return 1;
  }
  front_end.catalogue()->SetCatalogue(CatalogueEntries());

  auto frame = std::make_unique<CMainFrame>();
  if (!frame->Create(options.resource_dir + "skin/base/MainFrame.xml", RECT{80, 60, 1080, 730})) {
    std::fprintf(stderr, "jxhost: cannot load the main window skin from %s\n",
                 options.resource_dir.c_str());
    return 1;
  }
  WindowModeSetting::Restore(config, *frame);
  data.Register("IMainFrame", frame.get());
  {
    modules::ModuleSet module_set(module_options);
    module_set.RegisterAll(data);
    if (!options.save_folder.empty()) module_set.download().SetSavePath(options.save_folder);
    std::printf("downloads: %s\n", module_set.download().GetSavePath().c_str());
    module_set.local_music().CheckRootsInBackground();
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

    {
      // What the channel shows, printed as it changes.
      ChannelStatePrinter printer(loop, messages, data, *frame, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
      });
      LocalMusicNavigation local_navigation(*frame);
      if (options.run_ms > 0) loop.PostTask([&loop] { loop.Quit(); }, options.run_ms);
      std::printf("running until %s\n",
                  options.run_ms > 0 ? "--run-ms ends" : "stopped (Ctrl+C or SIGTERM)");
      std::printf("open %s\n", front_end.Address().c_str());
      frontend::BrowserLauncher launcher(
          "xdg-open", frontend::BrowserLauncher::LauncherFolder(storage.data_folder()));
      if (options.open) launcher.Open(front_end.Address());
      loop.Run();
    }
    if (stop_signal) std::printf("stopping on %s\n", StopSignalWatcher::Name(stop_signal));
    PrintState(*frame, messages);

    main_frame_events::MainFrameClose();
    module_set.Shutdown();
    frame->RemoveChannel(channel);
    plugin.Unload();
  }
  data.Unregister("IMainFrame");
  WindowModeSetting::Save(config, *frame);
  frame.reset();
  core::RemoveHostServices();
  os::SetBackend(previous_backend);
  std::printf("stopped\n");
  return 0;
}
