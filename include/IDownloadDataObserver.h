// Observer of the download data ("moddownloadobserver"), ids 0 to 41.
// The module's own pages also talk to each other over this channel (36-40).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "IMessageObserver.h"

class CSongInfoBase;

// Argument of message 27.
enum ShutDownNotifyCode {
  kShutDownOpenSettings = 0,
  kShutDownPlanChanged = 1,
  kShutDownShowCountdown = 2,
};

class IDownloadDataObserver : public IMessageObserver {
 public:
  using SongList = std::vector<CSongInfoBase*>;
  using SongSet = std::set<CSongInfoBase*>;
  using Rows = std::vector<int>;

  void OnMessage(int id, JxLib::ArgumentList& args) override {
    using namespace JxLib;
    static constexpr const char* kWhere = "IDownloadDataObserver::OnMessage";
    auto S = [&](size_t i) { return ReadText(args, i, kWhere); };
    auto I = [&](size_t i) { return ReadValue<int>(args, i, kWhere); };
    auto B = [&](size_t i) { return ReadValue<bool>(args, i, kWhere); };
    auto R = [&](size_t i) { return ReadValue<Rows>(args, i, kWhere); };
    auto L = [&](size_t i) { return ReadValue<SongList>(args, i, kWhere); };
    auto P = [&](size_t i) { return ReadPointer<void>(args, i, kWhere); };
    auto has = [&](size_t n) { return HasArguments(args, n, kWhere); };
    switch (id) {
      case 0: if (has(1)) OnShowList(S(0)); return;
      case 1: if (has(3)) OnListItemChanged(S(0), I(1), I(2)); return;
      case 2: if (has(3)) OnDownloadSongs(L(0), I(1), S(2)); return;
      case 3: if (has(3)) OnDownloadListSongs(S(0), R(1), B(2)); return;
      case 4: if (has(4)) OnDownloadSongsEx(L(0), I(1), S(2), I(3)); return;
      case 5: if (has(4)) OnTaskInserted(S(0), I(1), I(2), S(3)); return;
      case 6: if (has(2)) OnTasksDeleted(S(0), R(1)); return;
      case 7: if (has(2)) OnTasksSelect(S(0), R(1)); return;
      case 8: if (has(2)) OnTaskStateChanged(S(0), I(1)); return;
      case 9: if (has(2)) OnDownloadNotice9(S(0), I(1)); return;
      case 10: if (has(5)) OnTaskProgress(S(0), I(1), I(2), I(3), I(4)); return;
      case 11: if (has(2)) OnTasksStateChanged(S(0), R(1)); return;
      case 12: if (has(3)) OnTaskError(S(0), I(1), I(2)); return;
      case 13: if (has(2)) OnTasksUpdated(S(0), R(1)); return;
      case 14: if (has(2)) OnDownloadingCountChanged(I(0), I(1)); return;
      case 15: if (has(2)) OnDownloadNotice15(S(0), R(1)); return;
      case 16: if (has(4)) OnTasksMoved(S(0), R(1), S(2), I(3)); return;
      case 17: if (has(3)) OnDownloadNotice17(S(0), R(1), S(2)); return;
      case 18: return;
      case 19:
        if (has(4))
          OnAllTasksFinished(I(0), ReadValue<SongSet>(args, 1, kWhere),
                             ReadValue<SongSet>(args, 2, kWhere), I(3));
        return;
      case 20: OnAppExitQuery(); return;
      case 21: if (has(2)) OnDownloadNotice21(R(0), S(1)); return;
      case 22: if (has(2)) OnDownloadNotice22(P(0), S(1)); return;
      case 23: if (has(5)) OnDownloadNotice23(P(0), S(1), I(2), I(3), I(4)); return;
      case 24: if (has(2)) OnDownloadNotice24(P(0), S(1)); return;
      case 25: if (has(2)) OnDownloadNotice25(P(0), S(1)); return;
      case 26: if (has(2)) OnDownloadNotice26(R(0), S(1)); return;
      case 27:
        if (has(1)) OnShutDownNotify(ReadValue<ShutDownNotifyCode>(args, 0, kWhere));
        return;
      case 28: if (has(1)) OnDownloadNotice28(B(0)); return;
      case 29: if (has(2)) OnVipNotice(I(0), S(1)); return;
      case 30: if (has(1)) OnSongResReady(L(0)); return;
      case 31: if (has(3)) OnDownloadNotice31(S(0), S(1), S(2)); return;
      case 32: if (has(2)) OnDownloadNotice32(S(0), S(1)); return;
      case 33: if (has(4)) OnDownloadNotice33(I(0), P(1), I(2), P(3)); return;
      case 34: if (has(3)) OnDownloadNotice34(I(0), I(1), P(2)); return;
      case 35: if (has(3)) OnDownloadNotice35(I(0), S(1), S(2)); return;
      case 36: if (has(1)) OnPageRefresh(S(0)); return;
      case 37: if (has(1)) OnPageLayout(S(0)); return;
      case 38: if (has(1)) OnPageReload(S(0)); return;
      case 39: if (has(1)) OnPageCreate(S(0)); return;
      case 40: if (has(2)) OnPageShow(S(0), B(1)); return;
      case 41: OnDownloadNotice41(); return;
      default: return;
    }
  }

  virtual void OnShowList(const std::string& name) {}
  virtual void OnListItemChanged(const std::string& list, int a, int b) {}
  virtual void OnDownloadSongs(const SongList& songs, int reveal, const std::string& source) {}
  virtual void OnDownloadListSongs(const std::string& list, const Rows& rows, bool keep_label) {}
  virtual void OnDownloadSongsEx(const SongList& songs, int reveal, const std::string& source,
                                 int mv) {}
  virtual void OnTaskInserted(const std::string& list, int a, int b, const std::string& text) {}
  virtual void OnTasksDeleted(const std::string& list, const Rows& rows) {}
  virtual void OnTasksSelect(const std::string& list, const Rows& rows) {}
  virtual void OnTaskStateChanged(const std::string& list, int row) {}
  virtual void OnDownloadNotice9(const std::string& list, int value) {}
  virtual void OnTaskProgress(const std::string& list, int row, int a, int b, int c) {}
  virtual void OnTasksStateChanged(const std::string& list, const Rows& rows) {}
  virtual void OnTaskError(const std::string& list, int row, int code) {}
  virtual void OnTasksUpdated(const std::string& list, const Rows& rows) {}
  virtual void OnDownloadingCountChanged(int running, int waiting) {}
  virtual void OnDownloadNotice15(const std::string& list, const Rows& rows) {}
  virtual void OnTasksMoved(const std::string& from, const Rows& rows, const std::string& to,
                            int value) {}
  virtual void OnDownloadNotice17(const std::string& list, const Rows& rows,
                                  const std::string& text) {}
  virtual void OnAllTasksFinished(int kind, const SongSet& finished, const SongSet& failed,
                                  int elapsed_seconds) {}
  virtual void OnAppExitQuery() {}
  virtual void OnDownloadNotice21(Rows items, const std::string& text) {}
  virtual void OnDownloadNotice22(void* pointer, const std::string& text) {}
  virtual void OnDownloadNotice23(void* pointer, const std::string& text, int a, int b, int c) {}
  virtual void OnDownloadNotice24(void* pointer, const std::string& text) {}
  virtual void OnDownloadNotice25(void* pointer, const std::string& text) {}
  virtual void OnDownloadNotice26(Rows items, const std::string& text) {}
  virtual void OnShutDownNotify(ShutDownNotifyCode code) {}
  virtual void OnDownloadNotice28(bool value) {}
  virtual void OnVipNotice(int value, std::string text) {}
  virtual void OnSongResReady(const SongList& songs) {}
  virtual void OnDownloadNotice31(const std::string& a, const std::string& b,
                                  const std::string& c) {}
  virtual void OnDownloadNotice32(const std::string& a, const std::string& b) {}
  virtual void OnDownloadNotice33(int a, void* b, int c, void* d) {}
  virtual void OnDownloadNotice34(int a, int b, void* c) {}
  virtual void OnDownloadNotice35(int a, const std::string& b, const std::string& c) {}
  virtual void OnPageRefresh(const std::string& page) {}
  virtual void OnPageLayout(const std::string& page) {}
  virtual void OnPageReload(const std::string& page) {}
  virtual void OnPageCreate(const std::string& page) {}
  virtual void OnPageShow(const std::string& page, bool show) {}
  virtual void OnDownloadNotice41() {}
  // Two callbacks that no message reaches.
  virtual void OnDownloadUnrouted(int value) {}
  virtual void OnDownloadUnrouted() {}
};
