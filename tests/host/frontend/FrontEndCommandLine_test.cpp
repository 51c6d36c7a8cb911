/*
 * Checks how the front end takes its own options out of the argument list and leaves the others
 * for the host. The Extract helper builds a C-style argument array, runs the parser and returns
 * its result with whatever remains.
 */
#include "FrontEndCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontend {
namespace {

struct Parsed {
  FrontEndCommandLine line;
  std::vector<std::string> left;
};

Parsed Extract(std::vector<std::string> args) {
  args.insert(args.begin(), "jxhost");
  std::vector<char*> argv;
  // The pointers refer to the strings in args, so args must not change from here on. What is left
  // is copied into parsed before args goes away.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());
  Parsed parsed{FrontEndCommandLine::Extract(argc, argv.data()), {}};
  // The parser lowers argc and moves the remaining arguments forward; index 0 is the program name
  // and is skipped.
  for (int i = 1; i < argc; ++i) parsed.left.push_back(argv[i]);
  return parsed;
}

TEST(FrontEndCommandLineTest, TakesItsOwnOptionsAndLeavesTheHostsInOrder) {
  Parsed parsed =
      Extract({"--data", "/tmp/x", "--port", "8080", "--open", "--run-ms", "5", "--test-queries"});
  EXPECT_EQ(parsed.line.error, "");
  EXPECT_EQ(parsed.line.port, 8080);
  EXPECT_TRUE(parsed.line.open);
  EXPECT_TRUE(parsed.line.test_queries);
  EXPECT_EQ(parsed.left, std::vector<std::string>({"--data", "/tmp/x", "--run-ms", "5"}));
  EXPECT_EQ(Extract({}).line.port, 0) << "a free port by default";
}

// The upper limit is tested on both sides: 65536 is refused and 65535 accepted. Trailing
// characters, as in 80x, make the value an error rather than 80.
TEST(FrontEndCommandLineTest, APortMustBeANumberInRange) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"--port"}, {"--port", ""}, {"--port", "-1"}, {"--port", "65536"}, {"--port", "80x"}}) {
    EXPECT_FALSE(Extract(args).line.error.empty()) << args.back();
  }
  EXPECT_EQ(Extract({"--port", "65535"}).line.port, 65535);
}

TEST(FrontEndCommandLineTest, DryRunShutdownIsPassedOn) {
  EXPECT_EQ(Extract({}).line.Options("/r/", true).shutdown, ShutdownMode::kDryRun);
  EXPECT_EQ(Extract({}).line.Options("/r/", false).shutdown, ShutdownMode::kReal);
  EXPECT_EQ(Extract({}).line.Options("/r/", true).resource_dir, "/r/");
}

}  // namespace
}  // namespace frontend
