// The command line of jxhost: what each option sets, and what is refused.
#include "HostOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds an argv the way a C main receives it. The program name is inserted before any pointer is
// taken, since a later insertion could move the strings and leave the pointers dangling. They
// point into args, which lives until Parse has returned.
HostOptions ParseLine(std::vector<std::string> args) {
  args.insert(args.begin(), "jxhost");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  return HostOptions::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(HostOptionsTest, WithoutOptionsItRunsUntilStoppedAndOnlyPretendsToShutDown) {
  const HostOptions options = ParseLine({});
  // An empty error is how Parse reports success; the tests below rely on the same rule.
  EXPECT_EQ(options.error, "");
  EXPECT_EQ(options.run_ms, 0);
  EXPECT_TRUE(options.dry_run_shutdown);
  EXPECT_EQ(options.speed_limit, 0);
  EXPECT_EQ(options.data_folder, "") << "the per-user folder is looked up only at start-up";
  EXPECT_EQ(options.config_path, "");
  EXPECT_TRUE(options.music_roots.empty());
  EXPECT_FALSE(options.help);
}

TEST(HostOptionsTest, EachOptionSetsItsValue) {
  // Each row is one command line with a predicate on the parsed result. The predicate looks at the
  // field the option is meant to set, and the label identifies the row when a check fails.
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const HostOptions&)> holds;
    const char* what;
  } cases[] = {
      {{"--data", "/d"}, [](auto& o) { return o.data_folder == "/d"; }, "data folder"},
      {{"--data=/d"}, [](auto& o) { return o.data_folder == "/d"; }, "value after ="},
      {{"--config", "/c.db"}, [](auto& o) { return o.config_path == "/c.db"; }, "config"},
      {{"--config", ":memory:"}, [](auto& o) { return o.config_path == ":memory:"; }, "memory"},
      {{"--music", "Music/../Songs", "--data", "jx/", "--config", "c.db"},
       [](auto& o) {
         // Started in /work, the row expects /work/Songs, /work/jx/ and /work/c.db: "Music/.." is
         // folded away and the slash after jx is kept. The ":memory:" row above shows the one
         // config value that must not be turned into a path, and the "/r" row below expects a
         // separator to be added.
         const std::string here = std::filesystem::current_path().string();
         return o.music_roots == std::vector<std::string>{here + "/Songs"} &&
                o.data_folder == here + "/jx/" && o.config_path == here + "/c.db";
       },
       "relative folders from where jxhost starts"},
      {{"--music", "/m1", "--music=/m2"},
       [](auto& o) { return o.music_roots == std::vector<std::string>{"/m1", "/m2"}; },
       "music roots in order"},
      {{"--speed-limit", "200000"}, [](auto& o) { return o.speed_limit == 200000; }, "limit"},
      {{"--speed-limit", "0"}, [](auto& o) { return o.speed_limit == 0; }, "no limit"},
      {{"--run-ms", "1500"}, [](auto& o) { return o.run_ms == 1500; }, "run time"},
      {{"--catalogue", "http://127.0.0.1:8/"},
       [](auto& o) { return o.catalogue_url == "http://127.0.0.1:8/"; },
       "a test's catalogue server"},
      {{"--really-shutdown"}, [](auto& o) { return !o.dry_run_shutdown; }, "real shutdown"},
      {{"--really-shutdown", "--dry-run-shutdown"},
       [](auto& o) { return o.dry_run_shutdown; },
       "the last shutdown option wins"},
      {{"--module", "/p.so"}, [](auto& o) { return o.module_path == "/p.so"; }, "module"},
      {{"--resources", "/r"}, [](auto& o) { return o.resource_dir == "/r/"; }, "separator"},
      {{"--help"}, [](auto& o) { return o.help; }, "help"},
      {{"-h"}, [](auto& o) { return o.help; }, "short help"},
  };
  for (const Case& c : cases) {
    // Every row gets a fresh parse, so no value carries over from one line to the next. Both
    // spellings, "--data /d" and "--data=/d", must give the same result.
    const HostOptions options = ParseLine(c.args);
    EXPECT_EQ(options.error, "") << c.what;
    EXPECT_TRUE(c.holds(options)) << c.what;
  }
}

TEST(HostOptionsTest, WrongLinesAreRefusedWithAReason) {
  // Pairs a wrong line with its exact message. An option at the end of the line has a "missing
  // value", while an empty value, given as its own argument or after '=', "needs a value".
  // Switches such as --help refuse a value altogether.
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--data"}, "missing value after --data"},
      {{"--data", ""}, "--data needs a value"},
      {{"--config="}, "--config needs a value"},
      {{"--music"}, "missing value after --music"},
      {{"--speed-limit", "fast"}, "--speed-limit needs a number of bytes per second"},
      {{"--speed-limit", "-5"}, "--speed-limit needs a number of bytes per second"},
      {{"--speed-limit", "99999999999999999999"},
       "--speed-limit needs a number of bytes per second"},
      {{"--run-ms", "1e3"}, "--run-ms needs a number of milliseconds"},
      {{"--run-ms", "4294967296"}, "--run-ms needs a number of milliseconds"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--really-shutdown=1"}, "--really-shutdown takes no value"},
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"music"}, "unknown option music"},
  };
  // The number rows cover the ways a lax conversion goes wrong: "1e3" must not be taken as 1, "-5"
  // must not pass although 0 does, 4294967296 is 2 to the power 32 and too large for a 32-bit
  // count, and the twenty nines exceed even 64 bits.
  for (const Case& c : cases) {
    EXPECT_EQ(ParseLine(c.args).error, c.error) << testing::PrintToString(c.args);
  }
}

TEST(HostOptionsTest, TheHelpNamesEveryOptionAndAnExample) {
  const std::string usage = HostOptions::Usage();
  // Options that take a value are searched together with their placeholder, so the help has to
  // show that a value is expected and not just the bare name.
  for (const char* option : {"--data DIR", "--config FILE", "--music DIR", "--speed-limit N",
                             "--dry-run-shutdown", "--really-shutdown", "--run-ms N",
                             "--module PATH", "--resources DIR", "--catalogue URL", "--help"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // The search text spans the line break, which ties the sample command to its heading and to the
  // two-space indent.
  EXPECT_NE(usage.find("example:\n  jxhost --data"), std::string::npos) << usage;
}

}  // namespace
