// The command line of jxhost: what each option sets, and what is refused.
#include "HostOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds the argv that a shell would pass, with "jxhost" in the program's place, and hands it to
// HostOptions::Parse. The arguments come by value because argv needs writable characters and
// points straight into these strings. They live only as long as the call, so the returned options
// must hold copies.
HostOptions ParseLine(std::vector<std::string> args) {
  args.insert(args.begin(), "jxhost");
  // The pointers are taken only after "jxhost" is inserted: the insertion can move the strings,
  // and a short string keeps its characters inside the object, so an earlier pointer would dangle.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  return HostOptions::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(HostOptionsTest, WithoutOptionsItRunsUntilStoppedAndOnlyPretendsToShutDown) {
  const HostOptions options = ParseLine({});
  EXPECT_EQ(options.error, "");
  EXPECT_EQ(options.run_ms, 0);
  EXPECT_TRUE(options.dry_run_shutdown);
  EXPECT_EQ(options.speed_limit, modules::kWatchablePace) << "a person can watch the downloads";
  EXPECT_EQ(options.port, 0) << "a free port";
  EXPECT_FALSE(options.open);
  EXPECT_FALSE(options.test_queries);
  EXPECT_EQ(options.save_folder, "") << "the download dialogs' choice";
  EXPECT_EQ(options.data_folder, "") << "the per-user folder is looked up only at start-up";
  EXPECT_EQ(options.config_path, "");
  EXPECT_TRUE(options.music_roots.empty());
  EXPECT_FALSE(options.help);
}

// Each row is one command line with a predicate over the parsed options. The lambdas take auto&
// and get a const HostOptions, so they can only look. A new option needs a row here for its
// separate value and one for the form with =.
TEST(HostOptionsTest, EachOptionSetsItsValue) {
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
         // Relative paths become absolute and are tidied, but keep a closing slash. Started in /w,
         // "Music/../Songs" gives /w/Songs, "jx/" gives /w/jx/ and "c.db" gives /w/c.db. The row
         // above shows the exception: ":memory:" is no path and stays as typed.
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
      {{"--save-folder", "/s"}, [](auto& o) { return o.save_folder == "/s"; }, "save folder"},
      {{"--port", "8080"}, [](auto& o) { return o.port == 8080; }, "port"},
      {{"--port=65535"}, [](auto& o) { return o.port == 65535; }, "highest port"},
      {{"--open", "--test-queries"},
       [](auto& o) { return o.open && o.test_queries; },
       "front end flags"},
      {{"--data=/d", "--config=/c.db", "--music=/m", "--save-folder=/s", "--speed-limit=0",
        "--run-ms=5", "--module=/p.so", "--resources=/r", "--catalogue=http://h/", "--port=0"},
       [](auto& o) {
         // The resource folder is the one value here that differs from what was typed: "/r" comes
         // back as "/r/", so that file names can be appended to it directly.
         return o.data_folder == "/d" && o.config_path == "/c.db" &&
                o.music_roots == std::vector<std::string>{"/m"} && o.save_folder == "/s" &&
                o.speed_limit == 0 && o.run_ms == 5 && o.module_path == "/p.so" &&
                o.resource_dir == "/r/" && o.catalogue_url == "http://h/" && o.port == 0;
       },
       "every value after ="},
      {{"--speed-limit", "5", "--speed-limit=0"},
       [](auto& o) { return o.speed_limit == 0; },
       "the last value wins"},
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
  // EXPECT lets the remaining rows run after a failure, and the row's text tells which one failed.
  // The error is checked first, since it explains why a predicate does not hold.
  for (const Case& c : cases) {
    const HostOptions options = ParseLine(c.args);
    EXPECT_EQ(options.error, "") << c.what;
    EXPECT_TRUE(c.holds(options)) << c.what;
  }
}

// The rows keep apart a value that is absent, one that is empty, and one given to a flag. Numeric
// options answer an empty value with their own number message. A word after an option that takes a
// value is that value even with a leading dash, so "-5" is a bad number and not an unknown option.
// Numbers must be digits to the end ("80x" and "1e3" fail) and must fit: 4294967296 is 2^32, which
// would wrap to 0 in 32 bits and then mean running until stopped.
TEST(HostOptionsTest, WrongLinesAreRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    // The whole message, compared for equality. An unknown option is named without its value, so
    // "--frobnicate=1" and "--frobnicate" give the same text. In the last row the stray word is
    // still reported although a valid option follows it.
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
      {{"--open=yes"}, "--open takes no value"},
      {{"--port"}, "missing value after --port"},
      {{"--port", ""}, "--port needs a port number (0 to 65535)"},
      {{"--port", "-1"}, "--port needs a port number (0 to 65535)"},
      {{"--port=65536"}, "--port needs a port number (0 to 65535)"},
      {{"--port", "80x"}, "--port needs a port number (0 to 65535)"},
      {{"--save-folder="}, "--save-folder needs a value"},
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--frobnicate=1"}, "unknown option --frobnicate"},
      {{"-x"}, "unknown option -x"},
      {{"music"}, "unexpected argument music"},
      {{"--data", "/d", "music", "--run-ms", "5"}, "unexpected argument music"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseLine(c.args).error, c.error) << testing::PrintToString(c.args);
  }
}

TEST(HostOptionsTest, TheHelpNamesEveryOptionAndAnExample) {
  const std::string usage = HostOptions::Usage();
  for (const char* option :
       {"--data DIR", "--config FILE", "--music DIR", "--save-folder DIR", "--speed-limit N",
        "--dry-run-shutdown", "--really-shutdown", "--run-ms N", "--module PATH",
        "--resources DIR", "--port N", "--open", "--help"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  const size_t for_tests = usage.find("For tests:\n");
  // This must stop the test: without the heading for_tests is npos, the largest size_t, and the
  // positions below would have nothing to be compared with.
  ASSERT_NE(for_tests, std::string::npos) << usage;
  for (const char* option : {"--catalogue URL", "--test-queries"}) {
    // The search finds the first mention, so a test option that is also named above the heading
    // fails here.
    EXPECT_GT(usage.find(option), for_tests) << option << " is marked as for tests";
  }
  // The number comes from the same constant as the parsed default, so the help and the default
  // cannot drift apart. The closing bracket is left out of the search, which leaves room for a
  // unit after the number.
  EXPECT_NE(usage.find("(default: " + std::to_string(modules::kWatchablePace)),
            std::string::npos)
      << "the pace of the catalogue server";
  EXPECT_NE(usage.find("UIDownload in the music folder"), std::string::npos)
      << "where downloads go";
  EXPECT_NE(usage.find("example:\n  jxhost --data"), std::string::npos) << usage;
}

}  // namespace
