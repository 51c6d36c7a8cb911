// Observer of the main frame ("mainframe_1"), ids 0 to 33.
//
// One callback per id. They are declared in the order of the host's table,
// which groups the ids by argument list; the numbered callbacks are those the
// module never overrides.
#pragma once

#include <string>

#include "IMessageObserver.h"

class IMainFrameObserver : public IMessageObserver {
 public:
  void OnMessage(int id, JxLib::ArgumentList& args) override {
    using namespace JxLib;
    static constexpr const char* kWhere = "IMainFrameObserver::OnMessage";
    auto S = [&](size_t i) { return ReadText(args, i, kWhere); };
    auto I = [&](size_t i) { return ReadValue<int>(args, i, kWhere); };
    auto B = [&](size_t i) { return ReadValue<bool>(args, i, kWhere); };
    auto has = [&](size_t n) { return HasArguments(args, n, kWhere); };
    switch (id) {
      case 0: if (has(1)) OnMainFrameNotice0(I(0)); return;
      case 1: if (has(1)) OnMainFrameNotice1(I(0)); return;
      case 2: if (has(1)) OnMainFrameNotice2(I(0)); return;
      case 3: if (has(1)) OnMainFrameActivate(I(0)); return;
      case 4: if (has(1)) OnMainFrameNotice4(I(0)); return;
      case 5: if (has(1)) OnMainFrameNotice5(I(0)); return;
      case 6: if (has(1)) OnMainFrameNotice6(I(0)); return;
      case 7: OnMainFrameNotice7(); return;
      case 8: if (has(2)) OnMainFrameNotice8(I(0), I(1)); return;
      case 9: if (has(1)) OnMainFrameStateChanged(I(0)); return;
      case 10: OnMainFrameNotice10(); return;
      case 11: if (has(2)) OnMainFrameNotice11(I(0), I(1)); return;
      case 12: OnMainFrameNotice12(); return;
      case 13: if (has(2)) OnMainFrameNotice13(I(0), I(1)); return;
      case 14: if (has(1)) OnMainFrameNotice14(B(0)); return;
      case 15: if (has(2)) OnMainFrameNotice15(I(0), I(1)); return;
      case 16: if (has(1)) OnMainFrameNotice16(I(0)); return;
      case 17: if (has(1)) OnMainFrameNotice17(B(0)); return;
      case 18: OnMainFrameClose(); return;
      case 19: if (has(1)) OnMainFrameNotice19(S(0)); return;
      case 20: if (has(1)) OnMainFrameNotice20(S(0)); return;
      case 21: OnMainFrameNotice21(); return;
      case 22: OnMainFrameNotice22(); return;
      case 23: if (has(1)) OnMainFrameNotice23(I(0)); return;
      case 24: OnMainFrameNotice24(); return;
      case 25: OnMainFrameNotice25(); return;
      case 26:
        if (has(2)) OnMainFrameNotice26(S(0), ReadPointer<std::string>(args, 1, kWhere));
        return;
      case 27: if (has(1)) OnMainFrameNotice27(S(0)); return;
      case 28: OnMainFrameNotice28(); return;
      case 29: if (has(1)) OnMainFrameNotice29(S(0)); return;
      case 30: if (has(1)) OnMainFrameNotice30(B(0)); return;
      case 31: OnMainFrameNotice31(); return;
      case 32: OnMainFrameNotice32(); return;
      case 33: if (has(2)) OnMainFrameNotice33(I(0), I(1)); return;
      default: return;
    }
  }

  virtual void OnMainFrameNotice0(int value) {}
  virtual void OnMainFrameNotice1(int value) {}
  virtual void OnMainFrameNotice2(int value) {}
  virtual void OnMainFrameActivate(int value) {}
  virtual void OnMainFrameNotice4(int value) {}
  virtual void OnMainFrameNotice5(int value) {}
  virtual void OnMainFrameNotice6(int value) {}
  virtual void OnMainFrameNotice7() {}
  virtual void OnMainFrameNotice8(int a, int b) {}
  virtual void OnMainFrameStateChanged(int state) {}
  virtual void OnMainFrameNotice10() {}
  virtual void OnMainFrameNotice12() {}
  virtual void OnMainFrameNotice11(int a, int b) {}
  virtual void OnMainFrameNotice13(int a, int b) {}
  virtual void OnMainFrameNotice15(int a, int b) {}
  virtual void OnMainFrameNotice14(bool value) {}
  virtual void OnMainFrameNotice17(bool value) {}
  virtual void OnMainFrameNotice16(int value) {}
  virtual void OnMainFrameClose() {}
  virtual void OnMainFrameNotice19(std::string text) {}
  virtual void OnMainFrameNotice20(std::string text) {}
  virtual void OnMainFrameNotice21() {}
  virtual void OnMainFrameNotice22() {}
  virtual void OnMainFrameNotice24() {}
  virtual void OnMainFrameNotice25() {}
  virtual void OnMainFrameNotice28() {}
  virtual void OnMainFrameNotice31() {}
  virtual void OnMainFrameNotice32() {}
  virtual void OnMainFrameNotice23(int value) {}
  // The handler writes the name of the new play list into `answer`.
  virtual void OnMainFrameNotice26(const std::string& group, std::string* answer) {}
  virtual void OnMainFrameNotice27(const std::string& text) {}
  virtual void OnMainFrameNotice29(const std::string& text) {}
  virtual void OnMainFrameNotice30(bool value) {}
  virtual void OnMainFrameNotice33(int a, int b) {}
};
