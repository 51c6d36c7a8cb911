// The user account data ("modUser_1") of the reference host: one local
// account at a time. Logging in (the login window stands for it) signs in the
// account named by the setting "jxhost.user"/"account" (the system user's
// name by default) and announces it to "modUser_2"; logging out forgets it.
// Who is logged in survives a restart. The session token is made afresh for
// each session and lives in memory only: it is never stored, printed or
// logged.
#pragma once

#include <optional>
#include <string>

#include "host/HostModules.h"

class IConfigManager;

namespace modules {

class SimpleUser : public IUserData {
 public:
  explicit SimpleUser(IConfigManager& config);
  SimpleUser(const SimpleUser&) = delete;
  SimpleUser& operator=(const SimpleUser&) = delete;
  ~SimpleUser() override;

  // Signs `account` in with a new session (the configured account when
  // empty).
  void Login(const std::string& account);
  void Logout();

  // IUserData:
  bool GetCurrentUser(JxUserInfo& user) override;
  bool IsLoggedIn() override;
  void ShowRegister(HWND owner, int kind) override;
  void ShowLogin(HWND owner, int a, int b, int type, int c, int d) override;
  bool CheckDownloadRight(int format_id, int may_prompt) override;

 private:
  void StartSession(const std::string& account);
  std::string ConfiguredAccount();

  IConfigManager& config_;
  std::optional<JxUserInfo> user_;
};

}  // namespace modules
