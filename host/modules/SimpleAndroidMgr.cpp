#include "SimpleAndroidMgr.h"

namespace modules {

int SimpleAndroidMgr::GetPhoneState() { return 0; }

bool SimpleAndroidMgr::GetDeviceInfo(JxDeviceInfo& info) { return false; }

void SimpleAndroidMgr::RefreshPhoneState(int value) {}

bool SimpleAndroidMgr::IsDeviceAttached() { return false; }

bool SimpleAndroidMgr::IsCheckMode() { return false; }

void SimpleAndroidMgr::AddCopySelection(const std::vector<CSongInfoBase*>& songs) {}

void SimpleAndroidMgr::RemoveCopySelection(const std::vector<CSongInfoBase*>& songs) {}

void SimpleAndroidMgr::ResetCopySelection() {}

void SimpleAndroidMgr::ReportSongs(const std::vector<CSongInfoBase*>& songs, bool flag) {}

}  // namespace modules
