// The timed shutdown settings: shut the computer down at a chosen time of
// day, when the downloads finish, or not at all. Applying writes the plan to
// the configuration, arms the plan timer on the main window for a timed plan
// and tells the observers that the plan changed. The channel opens it in
// answer to the shutdown notification and keeps the object after it closes.
//
// The plan timer fires 30 seconds before the planned moment and asks for the
// countdown. It belongs to this module: whoever unloads the module kills it
// first (KillPlanTimer).
#pragma once

#include <cstdint>
#include <string>

#include "notices/TipDialog.h"

class CComboUI;
class COptionUI;

// The shutdown plan, as stored in "Setting"/"ShowDownType".
enum ShutDownPlan : int {
  kShutDownPlanNone = 0,
  kShutDownPlanAtTime = 1,
  kShutDownPlanWhenDownloadsFinish = 2,
};

class CShutDownSettingDialog : public CTipDialog {
 public:
  static constexpr UINT_PTR kPlanTimerId = 20110307;
  // The countdown opens this long before the planned moment.
  static constexpr std::int64_t kCountdownLeadSeconds = 30;

  CShutDownSettingDialog();
  ~CShutDownSettingDialog() override;

  // Arms the plan timer so that the countdown is asked for
  // `seconds_ahead` - 30 seconds from now; replaces a running plan timer.
  // False (nothing armed) when that lies outside what a timer can wait.
  static bool ArmPlanTimer(std::int64_t seconds_ahead);
  static void KillPlanTimer();

  // The stored plan (a value outside ShutDownPlan plans nothing).
  static int ReadPlan();
  // The planned moment in seconds since 1970, 0 when none is set.
  static std::int64_t ReadPlannedTime();
  // Back to no plan, announced to the observers.
  static void ClearPlan();

  // CWindowWnd:
  std::string GetWindowClassName() const override { return "ShutDownSettingDialog"; }
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 protected:
  // CJxBaseDialog:
  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;

 private:
  void WireControls();
  static void PlanTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

  void Fill();
  void EnableTimeChoice();
  void ReadPlanFromOptions();
  void Apply();

  int m_nPlan = kShutDownPlanNone;
  CComboUI* m_pHourCombo = nullptr;
  CComboUI* m_pMinuteCombo = nullptr;
  COptionUI* m_pOptionTiming = nullptr;
  COptionUI* m_pOptionDownFinish = nullptr;
  COptionUI* m_pOptionSetNull = nullptr;
};
