#include "SimpleUser.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "ObserverNotify.h"
#include "host/ConfigManager.h"
#include "jxlib/StringUtil.h"

namespace modules {

namespace {

constexpr char kSection[] = "jxhost.user";
constexpr char kUserObserver[] = "modUser_2";
constexpr int kMsgLogin = 1;
constexpr int kMsgLogout = 3;

// The same account keeps its user id from run to run (FNV-1a of its name).
unsigned int UidFor(const std::string& account) {
  unsigned int hash = 2166136261u;
  for (unsigned char c : account) hash = (hash ^ c) * 16777619u;
  return hash % 900000000u + 100000000u;
}

// From the system's random source, so that a token cannot be guessed.
std::string RandomHex(size_t bytes) {
  std::random_device random;
  std::string text;
  for (size_t i = 0; i < bytes; ++i) text += StringFormat("%02x", random() & 0xffu);
  return text;
}

}  // namespace

SimpleUser::SimpleUser(IConfigManager& config) : config_(config) {
  std::string account;
  config_.QueryConfigString(kSection, "loggedin", account);
  if (!account.empty()) StartSession(account);
}

SimpleUser::~SimpleUser() = default;

void SimpleUser::Login(const std::string& account) {
  const std::string name = account.empty() ? ConfiguredAccount() : account;
  if (name.empty()) return;
  StartSession(name);
  config_.SetConfigString(kSection, "loggedin", name, true);
  std::fprintf(stderr, "jxhost: logged in as %s\n", name.c_str());
  Notify(kUserObserver, kMsgLogin);
}

void SimpleUser::Logout() {
  if (!user_) return;
  user_.reset();
  config_.SetConfigString(kSection, "loggedin", "", true);
  std::fprintf(stderr, "jxhost: logged out\n");
  Notify(kUserObserver, kMsgLogout);
}

bool SimpleUser::GetCurrentUser(JxUserInfo& user) {
  if (!user_) return false;
  user = *user_;
  return true;
}

bool SimpleUser::IsLoggedIn() { return user_.has_value(); }

// Accounts are local to this host: registering is logging in.
void SimpleUser::ShowRegister(HWND owner, int kind) { Login(""); }

void SimpleUser::ShowLogin(HWND owner, int a, int b, int type, int c, int d) { Login(""); }

// Rights to formats are the VIP module's; every account may download.
bool SimpleUser::CheckDownloadRight(int format_id, int may_prompt) { return true; }

void SimpleUser::StartSession(const std::string& account) {
  JxUserInfo user;
  user.name = account;
  user.nickname = account;
  user.uid = UidFor(account);
  user.sid = static_cast<unsigned int>(std::stoul(RandomHex(4), nullptr, 16));
  user.session_token = RandomHex(16);
  user_ = std::move(user);
}

std::string SimpleUser::ConfiguredAccount() {
  const passwd* system_user = getpwuid(getuid());
  std::string account;
  config_.GetConfigString(kSection, "account", account,
                          system_user && system_user->pw_name ? system_user->pw_name : "jxuser");
  return account;
}

}  // namespace modules
