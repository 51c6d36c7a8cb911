/*
 * Each module method here turns its arguments into text, passes them to Record under the method's
 * own name, and then answers from public fields that the test sets beforehand. Window handles are
 * left out of the record, so tests compare only numbers and strings. A few plain queries, such as
 * GetPhoneState and GetListNames, leave no record at all. Apart from SwitchAccelerateOn, a
 * recorded request changes no answer: the test has to move the fields itself.
 */
#include "ScriptedHostModules.h"

#include "datadef/SongInfoBase.h"

// A null entry is written as "null" instead of being skipped, so positions in the text match
// positions in the vector: a song named "A" followed by a null pointer gives "A|null".
std::string SongNames(const std::vector<CSongInfoBase*>& songs) {
  std::vector<std::string> names;
  for (const CSongInfoBase* song : songs) names.push_back(song ? song->GetSongName() : "null");
  return JoinTexts(names, "|");
}

bool ScriptedCheckNet::IsConnected() {
  Record("IsConnected");
  return connected;
}

bool ScriptedCharge::IsChargeEnabled() {
  Record("IsChargeEnabled");
  return charge_enabled;
}

void ScriptedCharge::ReportCharge(const std::string& action, const std::string& text,
                                  const std::string& rid, int kbps, const std::string& kind) {
  Record("ReportCharge", {action, text, rid, std::to_string(kbps), kind});
}

std::vector<std::string> ScriptedPlayList::GetListNames(const std::string& group) {
  // Uses find, not operator[], so asking for an unknown group returns an empty vector without
  // adding that group to the test's map.
  auto it = groups.find(group);
  return it == groups.end() ? std::vector<std::string>() : it->second;
}

int ScriptedPlayList::AddSongsToList(const std::string& group, const std::string& list,
                                     const std::vector<CSongInfoBase*>& songs, int position,
                                     int flag) {
  Record("AddSongsToList",
         {group, list, SongNames(songs), std::to_string(position), std::to_string(flag)});
  // The songs are not stored: groups stays as it was, and GetListNames answers the same before and
  // after this call.
  return add_result;
}

void ScriptedPlayList::SaveList(const std::string& group, const std::string& list) {
  Record("SaveList", {group, list});
}

void ScriptedPlayList::RefreshGroup(const std::string& group) { Record("RefreshGroup", {group}); }

void ScriptedPlayList::SelectList(const std::string& group, const std::string& list) {
  Record("SelectList", {group, list});
}

void ScriptedNowPlaying::PlayList(const std::string& group, const std::string& list, int index,
                                  int flag) {
  Record("PlayList", {group, list, std::to_string(index), std::to_string(flag)});
}

void ScriptedRadio::SetModalFlag(bool modal) { Record("SetModalFlag", {modal ? "1" : "0"}); }

bool ScriptedUser::GetCurrentUser(JxUserInfo& out) {
  // When logged out, `out` is left untouched, so the caller must look at the return value before
  // reading it.
  if (!logged_in) return false;
  out = user;
  return true;
}

void ScriptedUser::ShowRegister(HWND owner, int kind) {
  Record("ShowRegister", {std::to_string(kind)});
}

void ScriptedUser::ShowLogin(HWND owner, int a, int b, int type, int c, int d) {
  Record("ShowLogin", {std::to_string(a), std::to_string(b), std::to_string(type),
                       std::to_string(c), std::to_string(d)});
}

bool ScriptedUser::CheckDownloadRight(int format_id, int may_prompt) {
  // Both arguments go into the record but neither affects the answer, which is the same for all
  // formats.
  Record("CheckDownloadRight", {std::to_string(format_id), std::to_string(may_prompt)});
  return download_right;
}

bool ScriptedVip::IsVipUser() {
  Record("IsVipUser");
  return vip;
}

bool ScriptedVip::IsVipAccelerateOn() {
  Record("IsVipAccelerateOn");
  return accelerate_on;
}

bool ScriptedVip::SwitchAccelerateOn() {
  Record("SwitchAccelerateOn");
  // A successful switch turns the flag on, so a later IsVipAccelerateOn returns true. A failed one
  // leaves the flag alone, even if it was already on.
  if (switch_result) accelerate_on = true;
  return switch_result;
}

int ScriptedVip::GetFormatRight(int format_id) {
  Record("GetFormatRight", {std::to_string(format_id)});
  auto it = format_rights.find(format_id);
  // A format the test has not listed gets right 0, again without being added to the map.
  return it == format_rights.end() ? 0 : it->second;
}

void ScriptedVip::PayAndDownload(HWND owner, int kind, const std::string& text) {
  Record("PayAndDownload", {std::to_string(kind), text});
}

void ScriptedVip::ShowVipGuide(HWND owner, int kind, int type) {
  Record("ShowVipGuide", {std::to_string(kind), std::to_string(type)});
}

int ScriptedAndroid::GetPhoneState() { return state; }

bool ScriptedAndroid::GetDeviceInfo(JxDeviceInfo& info) {
  // Just this one field is filled; the rest of `info` keeps what the caller put there. The result
  // is true even while `attached` is false.
  info.device_flag = device_flag;
  return true;
}

void ScriptedAndroid::RefreshPhoneState(int value) {
  // Recorded only: `state` does not take the value, so GetPhoneState keeps its earlier answer.
  Record("RefreshPhoneState", {std::to_string(value)});
}

bool ScriptedAndroid::IsDeviceAttached() { return attached; }
bool ScriptedAndroid::IsCheckMode() { return check_mode; }

void ScriptedAndroid::AddCopySelection(const std::vector<CSongInfoBase*>& songs) {
  Record("AddCopySelection", {SongNames(songs)});
}

void ScriptedAndroid::RemoveCopySelection(const std::vector<CSongInfoBase*>& songs) {
  Record("RemoveCopySelection", {SongNames(songs)});
}

void ScriptedAndroid::ResetCopySelection() { Record("ResetCopySelection"); }

void ScriptedAndroid::ReportSongs(const std::vector<CSongInfoBase*>& songs, bool flag) {
  Record("ReportSongs", {SongNames(songs), flag ? "1" : "0"});
}

void ScriptedDownloadPack::SetPackSource(const std::string& source, int kind) {
  Record("SetPackSource", {source, std::to_string(kind)});
}

void ScriptedUpdateWeb::UpdateWebPages(const std::string& name, const std::string& folder,
                                       int kind) {
  Record("UpdateWebPages", {name, folder, std::to_string(kind)});
}
