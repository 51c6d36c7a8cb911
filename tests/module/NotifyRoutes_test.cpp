/*
 * Checks that handlers registered with CNotifyRoutes hear a notification only when its control and
 * type match, once per notification, and no longer than the routes object lives. The tests send
 * notifications through the main frame's Notify, and counters captured by reference record what
 * arrived.
 */
#include "common/NotifyRoutes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "channel/HostAccess.h"
#include "TestHost.h"
#include "ui/Button.h"
#include "ui/List.h"

namespace {

class NotifyRoutesTest : public testing::Test {
 protected:
  // What the main window does with a notification of one of its controls.
  void Dispatch(const std::string& type, const std::string& control) {
    TNotifyUI msg{type, host_.Find(control), 0, 0, {}};
    host_.main_frame().Notify(msg);
  }

  TestHost host_;
};

TEST_F(NotifyRoutesTest, HandlersTakeTheirOwnNotificationsAndLeaveWithTheObject) {
  int clicks = 0;
  int selections = 0;
  auto routes = std::make_unique<CNotifyRoutes>();
  CButtonUI* button = routes->On(host::FindMain<CButtonUI>("downloadsetting"), "click",
                                 [&](TNotifyUI&) { ++clicks; });
  ASSERT_NE(button, nullptr);
  routes->On(host::FindMain<CListUI>("DownloadingList"), "itemselect",
             [&](TNotifyUI&) { ++selections; });
  // On hands back the control it was given, so a lookup that finds nothing comes out as null here
  // and the empty handler is harmless.
  EXPECT_EQ(routes->On(host::FindMain<CButtonUI>("no_such_control"), "click", {}), nullptr);

  Dispatch("click", "downloadsetting");
  // Right control, wrong type: this one must count for neither handler, so three dispatches leave
  // both counters at 1.
  Dispatch("itemselect", "downloadsetting");
  Dispatch("itemselect", "DownloadingList");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(selections, 1) << "a handler hears only its control and type";

  routes.reset();
  Dispatch("click", "downloadsetting");
  EXPECT_EQ(clicks, 1) << "no route is left behind";
}

TEST_F(NotifyRoutesTest, ControlsInsideARoutedControlHearEachNotificationOnce) {
  CControlUI* button = host::FindMain<CButtonUI>("downloadsetting");
  ASSERT_NE(button, nullptr);
  CControlUI* parent = button->GetParent();
  ASSERT_NE(parent, nullptr);
  // The button lies inside its parent, and the result must not depend on which of them was routed
  // first: one click gives 1 in both orders, not 2.
  const std::vector<std::vector<CControlUI*>> orders = {{button, parent}, {parent, button}};
  for (const auto& order : orders) {
    int clicks = 0;
    CNotifyRoutes routes;
    for (CControlUI* control : order) {
      routes.On(control, "click", [&](TNotifyUI&) { ++clicks; });
    }
    TNotifyUI msg{"click", button, 0, 0, {}};
    host_.main_frame().Notify(msg);
    EXPECT_EQ(clicks, 1) << (order.front() == button ? "button first" : "its parent first");
  }
}

TEST_F(NotifyRoutesTest, AHandlerMayDestroyItsRoutes) {
  auto routes = std::make_unique<CNotifyRoutes>();
  int clicks = 0;
  // The reset destroys the routes while their own handler is still running. Counting comes first
  // because the closure may be gone afterwards; the second click then finds no handler.
  routes->On(host::FindMain<CButtonUI>("downloadsetting"), "click", [&](TNotifyUI&) {
    ++clicks;
    routes.reset();
  });
  Dispatch("click", "downloadsetting");
  Dispatch("click", "downloadsetting");
  EXPECT_EQ(clicks, 1);
}

}  // namespace
