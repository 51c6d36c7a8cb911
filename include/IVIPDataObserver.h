// Observer of the VIP data ("modvipobserver"), ids 0 to 13.
#pragma once

#include <string>

#include "IMessageObserver.h"
#include "JxLib/DateTime.h"

class CSongInfoBase;

// File type of a song, sent with a song pointer in message 9.
enum SongFileType : int {};

// First argument of message 8: which VIP window the host should bring up.
enum VipNoticeCode : int {
  kVipNoticeAccelerateGuide = 3,
  kVipNoticeGuide = 4,
};

class IVIPDataObserver : public IMessageObserver {
 public:
  void OnMessage(int id, JxLib::ArgumentList& args) override {
    using namespace JxLib;
    static constexpr const char* kWhere = "IVIPDataObserver::OnMessage";
    auto S = [&](size_t i) { return ReadText(args, i, kWhere); };
    auto I = [&](size_t i) { return ReadValue<int>(args, i, kWhere); };
    auto B = [&](size_t i) { return ReadValue<bool>(args, i, kWhere); };
    auto has = [&](size_t n) { return HasArguments(args, n, kWhere); };
    switch (id) {
      case 0: OnVipInfoChanged(); return;
      case 1: if (has(1)) OnVipExpireTime(ReadValue<DateTime>(args, 0, kWhere)); return;
      case 2: case 4: case 7: OnVipSignal(id); return;
      case 3: if (has(2)) OnVipTextFlag(S(0), B(1)); return;
      case 5: if (has(1)) OnVipInt(I(0)); return;
      case 6: if (has(1)) OnVipAccelerateChanged(B(0)); return;
      case 8:
        if (has(2)) OnVipNotice(ReadValue<VipNoticeCode>(args, 0, kWhere), I(1));
        return;
      case 9:
        if (has(2))
          OnVipSongRight(ReadPointer<CSongInfoBase>(args, 0, kWhere),
                         ReadValue<SongFileType>(args, 1, kWhere));
        return;
      case 10: case 12: if (has(1)) OnVipText(id, S(0)); return;
      case 11: if (has(1)) OnVipTextRef(S(0)); return;
      case 13: if (has(2)) OnVipTextInt(S(0), I(1)); return;
      default: return;
    }
  }

  virtual void OnVipInfoChanged() {}
  virtual void OnVipExpireTime(JxLib::DateTime time) {}
  virtual void OnVipSignal(int id) {}
  virtual void OnVipTextFlag(std::string text, bool value) {}
  virtual void OnVipInt(int value) {}
  virtual void OnVipAccelerateChanged(bool on) {}
  virtual void OnVipNotice(VipNoticeCode code, int value) {}
  virtual void OnVipSongRight(CSongInfoBase* song, SongFileType type) {}
  virtual void OnVipText(int id, std::string text) {}
  virtual void OnVipTextRef(const std::string& text) {}
  virtual void OnVipTextInt(std::string text, int value) {}
};
