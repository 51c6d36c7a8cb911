#include "notices/ShutDownSettingDialog.h"

#include <time.h>

#include <algorithm>
#include <limits>

#include "channel/HostAccess.h"
#include "IDownloadDataObserver.h"
#include "channel/ModuleState.h"
#include "jxlib/JxPath.h"
#include "jxlib/StringUtil.h"
#include "os/Time.h"
#include "os/Window.h"
#include "ui/Combo.h"
#include "ui/Option.h"

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

void PostPlanNotice(ShutDownNotifyCode code) {
  download_events::ShutDownNotify.Post(0, code);
}

void WritePlan(int plan, std::int64_t planned_time) {
  AfxGetConfigManager()->SetConfigLong(names::kSectionSetting, names::kKeyTimingShutDownTime,
                                       planned_time);
  AfxGetConfigManager()->SetConfigLong(names::kSectionSetting, names::kKeyShowDownType, plan);
}

}  // namespace

CShutDownSettingDialog::CShutDownSettingDialog() {
  SetSkinFile(GetJxCurrentDir() + "skin\\base\\ShutDownSettingDialog.xml");
}

CShutDownSettingDialog::~CShutDownSettingDialog() = default;

int CShutDownSettingDialog::ReadPlan() {
  int plan = kShutDownPlanNone;
  AfxGetConfigManager()->GetConfigLong(names::kSectionSetting, names::kKeyShowDownType, plan,
                                       kShutDownPlanNone);
  return plan;
}

std::int64_t CShutDownSettingDialog::ReadPlannedTime() {
  std::int64_t planned = 0;
  AfxGetConfigManager()->QueryConfigLong(names::kSectionSetting, names::kKeyTimingShutDownTime,
                                         planned);
  return planned;
}

void CShutDownSettingDialog::ClearPlan() {
  WritePlan(kShutDownPlanNone, 0);
  PostPlanNotice(kShutDownPlanChanged);
}

bool CShutDownSettingDialog::ArmPlanTimer(std::int64_t seconds_ahead) {
  KillPlanTimer();
  const std::int64_t delay_ms = (seconds_ahead - kCountdownLeadSeconds) * 1000;
  if (delay_ms < 0 || delay_ms > std::numeric_limits<UINT>::max()) return false;
  ModuleState& state = GetModuleState();
  state.plan_timer_wnd = host::MainWnd();
  state.plan_timer_armed = ::SetTimer(state.plan_timer_wnd, kPlanTimerId,
                                      static_cast<UINT>(delay_ms), &PlanTimerProc) != 0;
  return state.plan_timer_armed;
}

void CShutDownSettingDialog::KillPlanTimer() {
  ModuleState& state = GetModuleState();
  if (!state.plan_timer_armed) return;
  ::KillTimer(state.plan_timer_wnd, kPlanTimerId);
  state.plan_timer_armed = false;
  state.plan_timer_wnd = nullptr;
}

void CShutDownSettingDialog::PlanTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time) {
  // The timer fires once: the countdown takes over from here.
  KillPlanTimer();
  PostPlanNotice(kShutDownShowCountdown);
}

LRESULT CShutDownSettingDialog::OnCreate(UINT message, WPARAM wparam, LPARAM lparam,
                                         BOOL& handled) {
  const LRESULT result = CJxBaseDialog::OnCreate(message, wparam, lparam, handled);
  m_PaintManager.SetLayered(true);
  Fill();
  WireControls();
  CenterOnScreen();
  return result;
}

void CShutDownSettingDialog::Fill() {
  AfxGetConfigManager()->GetConfigLong(names::kSectionSetting, names::kKeyShowDownType, m_nPlan,
                                       m_nPlan);
  m_pHourCombo = Find<CComboUI>("combo_hour");
  m_pMinuteCombo = Find<CComboUI>("combo_minute");
  m_pOptionTiming = Find<COptionUI>("option_timing");
  m_pOptionDownFinish = Find<COptionUI>("option_downfinish");
  m_pOptionSetNull = Find<COptionUI>("option_setnull");

  if (m_pHourCombo) {
    for (int hour = 0; hour < 24; ++hour) m_pHourCombo->AddItem(StringFormat("%d时", hour));
  }
  if (m_pMinuteCombo) {
    for (int minute = 0; minute < 60; ++minute) {
      m_pMinuteCombo->AddItem(StringFormat("%d分", minute));
    }
  }
  int hour = 0;
  int minute = 0;
  const std::int64_t planned = ReadPlannedTime();
  if (planned > 0) {
    const time_t moment = static_cast<time_t>(planned);
    struct tm local {};
    if (localtime_r(&moment, &local)) {
      hour = local.tm_hour > 23 ? 0 : local.tm_hour;
      minute = local.tm_min > 59 ? 0 : local.tm_min;
    }
  }
  if (m_pHourCombo) m_pHourCombo->SelectItem(hour, false);
  if (m_pMinuteCombo) m_pMinuteCombo->SelectItem(minute, false);
  EnableTimeChoice();

  COptionUI* selected = m_nPlan == kShutDownPlanAtTime                ? m_pOptionTiming
                        : m_nPlan == kShutDownPlanWhenDownloadsFinish ? m_pOptionDownFinish
                        : m_nPlan == kShutDownPlanNone                ? m_pOptionSetNull
                                                                      : nullptr;
  if (selected) selected->Selected(true, false);
}

void CShutDownSettingDialog::EnableTimeChoice() {
  if (m_pHourCombo) m_pHourCombo->SetEnabled(m_nPlan == kShutDownPlanAtTime);
  if (m_pMinuteCombo) m_pMinuteCombo->SetEnabled(m_nPlan == kShutDownPlanAtTime);
}

void CShutDownSettingDialog::ReadPlanFromOptions() {
  if (m_pOptionTiming && m_pOptionTiming->IsSelected()) {
    m_nPlan = kShutDownPlanAtTime;
  } else if (m_pOptionDownFinish && m_pOptionDownFinish->IsSelected()) {
    m_nPlan = kShutDownPlanWhenDownloadsFinish;
  } else if (m_pOptionSetNull && m_pOptionSetNull->IsSelected()) {
    m_nPlan = kShutDownPlanNone;
  }
}

LRESULT CShutDownSettingDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KEYDOWN && wparam == VK_ESCAPE) Close();
  return CJxBaseDialog::HandleMessage(message, wparam, lparam);
}

void CShutDownSettingDialog::WireControls() {
  routes_.Clear();
  auto close = [this](TNotifyUI&) { Close(); };
  routes_.On(FindControl("button_Close"), "click", close);
  routes_.On(FindControl("button_cancel"), "click", close);
  routes_.On(FindControl("button_comfort"), "click", [this](TNotifyUI&) {
    Apply();
    Close();
  });
  auto plan_changed = [this](TNotifyUI&) {
    ReadPlanFromOptions();
    EnableTimeChoice();
  };
  for (COptionUI* option : {m_pOptionTiming, m_pOptionDownFinish, m_pOptionSetNull}) {
    routes_.On(option, "selectchanged", plan_changed);
  }
}

void CShutDownSettingDialog::Apply() {
  KillPlanTimer();
  std::int64_t planned_time = 0;
  if (m_nPlan == kShutDownPlanAtTime) {
    const int hour = m_pHourCombo ? std::max(m_pHourCombo->GetCurSel(), 0) : 0;
    const int minute = m_pMinuteCombo ? std::max(m_pMinuteCombo->GetCurSel(), 0) : 0;
    const std::int64_t now = os::NowSeconds();
    const time_t moment = static_cast<time_t>(now);
    struct tm local {};
    localtime_r(&moment, &local);
    std::int64_t ahead =
        ((hour - local.tm_hour) * 60 + (minute - local.tm_min)) * 60 - local.tm_sec;
    // A time too close or already past moves on by a day; just before
    // midnight one day is not always enough to leave room for the countdown.
    while (ahead < kCountdownLeadSeconds) ahead += kSecondsPerDay;
    ArmPlanTimer(ahead);
    planned_time = now + ahead;
  }
  WritePlan(m_nPlan, planned_time);
  PostPlanNotice(kShutDownPlanChanged);
}
