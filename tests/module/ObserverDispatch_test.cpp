#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IConfigDataObserver.h"
#include "JxLib/Diagnostics.h"
#include "JxModSynlist/ICheckNetObserver.h"
#include "JxModUser/IChargeDataObserver.h"
#include "JxModUser/IUserDataObserver.h"
#include "jxmodandroid/IAndroidMgrDataObserver.h"

namespace {

class Recorder {
 public:
  Recorder() {
    JxLib::SetDiagnosticHandler(
        [this](const std::string& expression, const std::string&) { seen.push_back(expression); });
  }
  ~Recorder() { JxLib::SetDiagnosticHandler(nullptr); }
  std::vector<std::string> seen;
};

class NetObserver : public ICheckNetConnectObserver {
 public:
  void OnNetCheckResult(bool connected) override { results.push_back(connected); }
  std::vector<bool> results;
};

TEST(ObserverDispatchTest, NetCheckReactsToIdZeroOnly) {
  Recorder diagnostics;
  NetObserver observer;
  JxLib::ArgumentList args{JxLib::Variant(true)};
  observer.OnMessage(0, args);
  observer.OnMessage(1, args);
  EXPECT_EQ(observer.results, (std::vector<bool>{true}));
  EXPECT_EQ(diagnostics.seen, (std::vector<std::string>{"false"}));
}

class Quiet : public IUserDataObserver, public IChargeDataObserver {};
class Phone : public IAndroidMgrDataObserver {
 public:
  void OnPhoneSongsState(const std::string& text, const Keys& keys, int value) override {
    keys_seen = keys;
  }
  Keys keys_seen;
};
class Config : public IConfigDataObserver {
 public:
  void OnConfigChanged(std::string section, std::string key) override { changes.push_back(section + "/" + key); }
  std::vector<std::string> changes;
};

TEST(ObserverDispatchTest, UnknownIdsAreReportedWhereTheProtocolSaysSo) {
  Recorder diagnostics;
  Quiet quiet;
  Phone phone;
  JxLib::ArgumentList none;
  static_cast<IUserDataObserver&>(quiet).OnMessage(22, none);
  static_cast<IChargeDataObserver&>(quiet).OnMessage(4, none);
  phone.OnMessage(27, none);
  Config config;
  config.OnMessage(7, none);
  EXPECT_EQ(diagnostics.seen, (std::vector<std::string>{"false", "false", "false"}))
      << "the configuration observer ignores unknown ids silently";
}

TEST(ObserverDispatchTest, ArgumentsArriveInTheirPlaces) {
  Recorder diagnostics;
  Phone phone;
  JxLib::ArgumentList state{JxLib::Variant("dev"),
                            JxLib::Variant(std::vector<std::string>{"music_1.100", "a.mp3.5"}),
                            JxLib::Variant(0)};
  phone.OnMessage(3, state);
  EXPECT_EQ(phone.keys_seen, (std::vector<std::string>{"music_1.100", "a.mp3.5"}));
  Config config;
  JxLib::ArgumentList change{JxLib::Variant("Setting"), JxLib::Variant("songpath")};
  static_cast<IMessageObserver&>(config).OnMessage(0, change);
  EXPECT_EQ(config.changes, (std::vector<std::string>{"Setting/songpath"}));
  EXPECT_TRUE(diagnostics.seen.empty());
}

}  // namespace
