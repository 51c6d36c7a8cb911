// Observer of the VIP data ("modvipobserver"), ids 0 to 13.
//
// One callback per id, declared in the order of the host's table (which
// groups ids by argument list); the numbered ones the module never overrides.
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
      case 1: if (has(1)) OnVipNotice1(ReadValue<DateTime>(args, 0, kWhere)); return;
      case 2: OnVipNotice2(); return;
      case 3: if (has(2)) OnVipNotice3(S(0), B(1)); return;
      case 4: OnVipNotice4(); return;
      case 5: if (has(1)) OnVipNotice5(I(0)); return;
      case 6: if (has(1)) OnVipAccelerateChanged(B(0)); return;
      case 7: OnVipNotice7(); return;
      case 8:
        if (has(2)) OnVipNotice8(ReadValue<VipNoticeCode>(args, 0, kWhere), I(1));
        return;
      case 9:
        if (has(2))
          OnVipNotice9(ReadPointer<CSongInfoBase>(args, 0, kWhere),
                       ReadValue<SongFileType>(args, 1, kWhere));
        return;
      case 10: if (has(1)) OnVipNotice10(S(0)); return;
      case 11: if (has(1)) OnVipNotice11(S(0)); return;
      case 12: if (has(1)) OnVipNotice12(S(0)); return;
      case 13: if (has(2)) OnVipNotice13(S(0), I(1)); return;
      default: return;
    }
  }

  virtual void OnVipInfoChanged() {}
  virtual void OnVipNotice1(JxLib::DateTime time) {}
  virtual void OnVipNotice2() {}
  virtual void OnVipNotice4() {}
  virtual void OnVipNotice7() {}
  virtual void OnVipNotice3(std::string text, bool value) {}
  virtual void OnVipNotice5(int value) {}
  virtual void OnVipAccelerateChanged(bool on) {}
  virtual void OnVipNotice8(VipNoticeCode code, int value) {}
  virtual void OnVipNotice9(CSongInfoBase* song, SongFileType type) {}
  virtual void OnVipNotice10(std::string text) {}
  virtual void OnVipNotice12(std::string text) {}
  virtual void OnVipNotice11(const std::string& text) {}
  virtual void OnVipNotice13(std::string text, int value) {}
};
