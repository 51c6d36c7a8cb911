// The user account data ("modUser_1") of the reference host: nobody is
// logged in, there is no login window, and every download is allowed.
#pragma once

#include "host/HostModules.h"

namespace modules {

class SimpleUser : public IUserData {
 public:
  // IUserData:
  bool GetCurrentUser(JxUserInfo& user) override;
  bool IsLoggedIn() override;
  void ShowRegister(HWND owner, int kind) override;
  void ShowLogin(HWND owner, int a, int b, int type, int c, int d) override;
  bool CheckDownloadRight(int format_id, int may_prompt) override;
};

}  // namespace modules
