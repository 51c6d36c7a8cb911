#include "SimpleUser.h"

#include <cstdio>

namespace modules {

bool SimpleUser::GetCurrentUser(JxUserInfo& user) { return false; }

bool SimpleUser::IsLoggedIn() { return false; }

void SimpleUser::ShowRegister(HWND owner, int kind) {
  std::fprintf(stderr, "jxhost: registering is not available in this host\n");
}

void SimpleUser::ShowLogin(HWND owner, int a, int b, int type, int c, int d) {
  std::fprintf(stderr, "jxhost: logging in is not available in this host\n");
}

bool SimpleUser::CheckDownloadRight(int format_id, int may_prompt) { return true; }

}  // namespace modules
