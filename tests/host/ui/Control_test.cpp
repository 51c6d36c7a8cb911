/*
 * Checks the UI controls without a real screen. The fixture attaches a vertical layout to a paint
 * manager, and tests add controls to it. Input comes in either through direct calls such as
 * Activate or as mouse events that the manager routes by position. The resulting notifications go
 * to a recorder, and painting goes to a canvas that lists its drawing operations, so tests compare
 * plain data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "os/Window.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Combo.h"
#include "ui/Edit.h"
#include "ui/HorizontalLayout.h"
#include "ui/Label.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"
#include "ui/Option.h"
#include "ui/PaintManager.h"
#include "ui/RecordingCanvas.h"
#include "ui/TabLayout.h"
#include "ui/Text.h"
#include "ui/VerticalLayout.h"

namespace {

struct Sent {
  std::string type;
  std::string sender;
  WPARAM wparam;
  LPARAM lparam;
  bool operator==(const Sent&) const = default;
};

class Recorder : public INotifyUI {
 public:
  void Notify(TNotifyUI& msg) override {
    // Size notifications are left out, so that expected lists hold only what a test provokes.
    if (msg.sType == "size") return;
    // A notification can come without a sender and is then recorded under an empty name.
    sent.push_back({msg.sType, msg.pSender ? msg.pSender->GetName() : "", msg.wParam, msg.lParam});
  }
  std::vector<std::string> Types() const {
    std::vector<std::string> types;
    for (const Sent& s : sent) types.push_back(s.type);
    return types;
  }
  std::vector<Sent> sent;
};

class ControlTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = new CVerticalLayoutUI();
    manager_.AttachRoot(root_);
    manager_.AddNotifier(&recorder_);
  }

  template <typename T>
  T* Add(const std::string& name) {
    // The layout takes ownership. The returned pointer is only for the test's use and dangles once
    // the control is removed.
    T* control = root_->Add(std::make_unique<T>());
    control->SetName(name);
    return control;
  }

  COptionUI* AddOption(const std::string& name, const std::string& group) {
    auto* option = Add<COptionUI>(name);
    option->SetGroup(group);
    return option;
  }

  CPaintManagerUI manager_;
  CVerticalLayoutUI* root_ = nullptr;
  Recorder recorder_;
};

// A lookup by name must return the same object for the control's own interface and for each base.
// VerticalLayout is a sibling class that none of these derive from, so it must give null.
TEST_F(ControlTest, InterfacesByNameIncludeTheBases) {
  struct Case {
    CControlUI* control;
    std::vector<std::string> interfaces;
  };
  CCheckBoxUI check;
  CTextUI text;
  CTabLayoutUI tabs;
  CListUI list;
  CEditUI edit;
  CComboUI combo;
  std::vector<Case> cases = {
      {&check, {"CheckBox", "Option", "Button", "Label", "Control"}},
      {&text, {"Text", "Label", "Control"}},
      {&tabs, {"TabLayout", "Container", "Control"}},
      {&list, {"List", "Container", "Control"}},
      {&edit, {"Edit", "Label", "Control"}},
      {&combo, {"Combo", "Container", "Control"}},
  };
  for (const Case& c : cases) {
    for (const std::string& name : c.interfaces) {
      EXPECT_EQ(c.control->GetInterface(name), c.control) << c.control->GetClass() << " " << name;
    }
    EXPECT_EQ(c.control->GetInterface("VerticalLayout"), nullptr) << c.control->GetClass();
  }
}

// Each pair is a control class and its direct base: a class that did not
// name its own interface would take the base's name, and a base object would
// then be cast to the derived type.
template <typename Derived, typename Base>
void ExpectTypedLookup() {
  // Three directions are tried: an object as its own type, an object as its base, and a base
  // object as the derived type, which must be refused.
  Derived derived;
  Base base;
  EXPECT_EQ(ui::ControlAs<Derived>(&derived), &derived) << derived.GetClass();
  EXPECT_EQ(ui::ControlAs<Base>(&derived), &derived) << derived.GetClass();
  EXPECT_EQ(ui::ControlAs<Derived>(&base), nullptr) << derived.GetClass() << " from " << base.GetClass();
}

// A new control class needs its own line here, paired with its direct base, to be covered.
TEST(TypedLookupTest, EachControlClassNamesItsOwnInterface) {
  ExpectTypedLookup<CLabelUI, CControlUI>();
  ExpectTypedLookup<CButtonUI, CLabelUI>();
  ExpectTypedLookup<COptionUI, CButtonUI>();
  ExpectTypedLookup<CCheckBoxUI, COptionUI>();
  ExpectTypedLookup<CTextUI, CLabelUI>();
  ExpectTypedLookup<CEditUI, CLabelUI>();
  ExpectTypedLookup<CContainerUI, CControlUI>();
  ExpectTypedLookup<CVerticalLayoutUI, CContainerUI>();
  ExpectTypedLookup<CHorizontalLayoutUI, CContainerUI>();
  ExpectTypedLookup<CTabLayoutUI, CContainerUI>();
  ExpectTypedLookup<CComboUI, CContainerUI>();
  ExpectTypedLookup<CListUI, CContainerUI>();
  ExpectTypedLookup<CListHeaderUI, CHorizontalLayoutUI>();
  ExpectTypedLookup<CListHeaderItemUI, CControlUI>();
  ExpectTypedLookup<CListElementUI, CControlUI>();
  ExpectTypedLookup<CListLabelElementUI, CListElementUI>();
  EXPECT_EQ(ui::ControlAs<CButtonUI>(nullptr), nullptr);
}

TEST_F(ControlTest, FindGivesTheNamedDescendantOnlyAsItsType) {
  COptionUI* option = Add<COptionUI>("choice");
  EXPECT_EQ(root_->Find<COptionUI>("choice"), option);
  EXPECT_EQ(root_->Find<CButtonUI>("choice"), option) << "an option is a button";
  EXPECT_EQ(root_->Find<CCheckBoxUI>("choice"), nullptr) << "but not a check box";
  // A missing name and a name of the wrong type both give null, so a caller cannot tell them
  // apart.
  EXPECT_EQ(root_->Find<COptionUI>("missing"), nullptr);
}

TEST_F(ControlTest, OptionsOfAGroupSelectExclusively) {
  COptionUI* a = AddOption("a", "songinfo");
  COptionUI* b = AddOption("b", "songinfo");
  COptionUI* other = AddOption("other", "nav");
  other->Selected(true, false);
  a->Selected(true, false);
  // Forgets whatever the setup sent, so that only the effects of Activate are compared.
  recorder_.sent.clear();

  EXPECT_TRUE(b->Activate());

  EXPECT_TRUE(b->IsSelected());
  EXPECT_FALSE(a->IsSelected());
  EXPECT_TRUE(other->IsSelected()) << "another group is untouched";
  // The click is sent before the change of selection, and the option that lost the selection sends
  // nothing.
  std::vector<Sent> expected = {{"click", "b", 0, 0}, {"selectchanged", "b", 0, 0}};
  EXPECT_EQ(recorder_.sent, expected);

  recorder_.sent.clear();
  b->Activate();
  EXPECT_EQ(recorder_.Types(), std::vector<std::string>{"click"}) << "no change, no selectchanged";
}

TEST_F(ControlTest, DeletedOptionLeavesItsGroup) {
  COptionUI* a = AddOption("a", "g");
  COptionUI* b = AddOption("b", "g");
  root_->Remove(a);

  // Selecting goes through the other options of the group, so a removed option still listed there
  // would be touched after its deletion.
  b->Selected(true);

  EXPECT_EQ(manager_.GetOptionGroup("g"), std::vector<COptionUI*>{b});
}

TEST_F(ControlTest, CheckBoxTogglesAndClickSeesTheNewState) {
  auto* check = Add<CCheckBoxUI>("checkbox_notip");
  // Reads the check box from inside the notification, because looking only afterwards could not
  // show whether the toggle came before the click was sent.
  struct StateReader : INotifyUI {
    void Notify(TNotifyUI& msg) override {
      if (msg.sType == "click") state_at_click = check->GetCheck();
    }
    CCheckBoxUI* check = nullptr;
    bool state_at_click = false;
  } reader;
  reader.check = check;
  manager_.AddNotifier(&reader);

  check->Activate();
  EXPECT_TRUE(check->GetCheck());
  EXPECT_TRUE(reader.state_at_click);
  check->Activate();
  EXPECT_FALSE(check->GetCheck());
  std::vector<std::string> expected = {"click", "selectchanged", "click", "selectchanged"};
  EXPECT_EQ(recorder_.Types(), expected);
  // The reader is a local object and the manager outlives it, so it has to be taken off the list
  // before the test ends.
  manager_.RemoveNotifier(&reader);
}

// The one image that `control` paints, with its rectangle.
std::pair<std::string, RECT> PaintedImage(CControlUI* control) {
  RecordingCanvas canvas;
  control->DoPaint(canvas);
  std::vector<std::pair<std::string, RECT>> images;
  for (const DrawOp& op : canvas.ops()) {
    if (op.kind == DrawOp::Kind::kImage) images.emplace_back(op.image, op.rect);
  }
  EXPECT_EQ(images.size(), 1u) << control->GetName();
  // The check above does not stop the function, so an empty pair is returned instead of indexing
  // an empty list.
  return images.empty() ? std::pair<std::string, RECT>{} : images[0];
}

TEST_F(ControlTest, CheckBoxAndOptionDrawTheImageOfTheirStateAtItsDest) {
  auto* check = Add<CCheckBoxUI>("checkbox_notip");
  check->SetFixedHeight(22);
  check->SetAttribute("normalimage", "file='box.png' dest='0,4,14,18'");
  check->SetAttribute("hotimage", "file='box_hot.png' dest='0,4,14,18'");
  check->SetAttribute("selectedimage", "file='box_on.png' dest='0,4,14,18'");
  check->SetAttribute("textpadding", "20,0,0,0");
  check->SetText("不再提示");
  COptionUI* option = AddOption("option_setnull", "shutdownplan");
  option->SetFixedHeight(26);
  option->SetNormalImage("file='radio.png' dest='0,5,16,21'");
  option->SetSelectedImage("file='radio_on.png' dest='0,5,16,21'");
  option->SetDisabledImage("file='radio_off.png' dest='0,5,16,21'");
  manager_.SetClientSize(SIZE{100, 60});
  const RECT box{0, 4, 14, 18};
  // A dest rectangle counts from the control's own corner. The check box takes the top 22 pixels,
  // so the option starts at y = 22 and its image spans 22 + 5 = 27 to 22 + 21 = 43.
  const RECT circle{0, 27, 16, 43};

  EXPECT_EQ(PaintedImage(check), std::make_pair(std::string("box.png"), box));
  RecordingCanvas canvas;
  check->DoPaint(canvas);
  ASSERT_NE(canvas.FindText("不再提示"), nullptr);
  // The left padding of 20 moves only the text's left edge; the rest is the control's 100 by 22
  // area.
  EXPECT_EQ(canvas.FindText("不再提示")->rect, (RECT{20, 0, 100, 22})) << "right of the box";
  check->Activate();
  EXPECT_EQ(PaintedImage(check), std::make_pair(std::string("box_on.png"), box));
  // The point lies in the check box, which makes it hot. It stays hot below, so unchecking it
  // shows the hot image and not the normal one.
  manager_.DispatchEvent(UIEVENT_MOUSEMOVE, POINT{50, 10});
  EXPECT_EQ(PaintedImage(check).first, "box_on.png") << "selected shows over hot";
  check->Activate();
  EXPECT_EQ(PaintedImage(check), std::make_pair(std::string("box_hot.png"), box));

  EXPECT_EQ(PaintedImage(option), std::make_pair(std::string("radio.png"), circle));
  option->Selected(true);
  EXPECT_EQ(PaintedImage(option), std::make_pair(std::string("radio_on.png"), circle));
  option->SetEnabled(false);
  // The option is still selected here, so the disabled image takes precedence over the selected
  // one.
  EXPECT_EQ(PaintedImage(option).first, "radio_off.png") << "as the download dialog's options";
}

TEST_F(ControlTest, DisabledOrHiddenControlsDoNotActivate) {
  auto* button = Add<CButtonUI>("button");
  auto* layout = Add<CVerticalLayoutUI>("layout");
  auto* inner = layout->Add(std::make_unique<CButtonUI>());
  button->SetEnabled(false);
  layout->SetVisible(false);

  EXPECT_FALSE(button->Activate());
  // This button is itself enabled and visible; the hidden parent alone has to stop it.
  EXPECT_FALSE(inner->Activate());
  EXPECT_TRUE(recorder_.sent.empty());
}

TEST_F(ControlTest, EditTypingAndPress) {
  auto* edit = Add<CEditUI>("edit_path");
  manager_.SetClientSize(SIZE{200, 100});
  // The whole string counts as one change and sends a single textchanged.
  edit->TypeText("/music");
  // The press is sent by position and has to reach the edit, which then takes the focus and
  // reports the press.
  manager_.DispatchEvent(UIEVENT_BUTTONDOWN, POINT{10, 10});

  EXPECT_EQ(edit->GetText(), "/music");
  EXPECT_EQ(recorder_.Types(), (std::vector<std::string>{"textchanged", "lbuttondown"}));
  EXPECT_TRUE(edit->IsFocused());
}

TEST_F(ControlTest, PressAndReleaseOnAButtonClicksIt) {
  auto* button = Add<CButtonUI>("button_Close");
  manager_.SetClientSize(SIZE{100, 40});

  manager_.DispatchEvent(UIEVENT_BUTTONDOWN, POINT{5, 5});
  // The release is at another point than the press, but on the same button, so it counts as a
  // click. The press alone reports nothing for a button.
  manager_.DispatchEvent(UIEVENT_BUTTONUP, POINT{6, 6});

  ASSERT_EQ(recorder_.sent.size(), 1u);
  EXPECT_EQ(recorder_.sent[0], (Sent{"click", "button_Close", 0, 0}));
  root_->Remove(button);
  // There is no check after this step: the move only has to pass without reaching the button,
  // which was under the pointer and has been removed.
  manager_.DispatchEvent(UIEVENT_MOUSEMOVE, POINT{5, 5});
}

TEST_F(ControlTest, ComboSelectsItemsByIndex) {
  auto* combo = Add<CComboUI>("combo_hour");
  for (const char* text : {"00", "01", "02"}) combo->AddItem(text);

  EXPECT_TRUE(combo->SelectItem(1));
  // Selecting the current item again succeeds without a notification, while an index past the last
  // item fails and leaves the selection as it was.
  EXPECT_TRUE(combo->SelectItem(1));
  EXPECT_FALSE(combo->SelectItem(3));

  EXPECT_EQ(combo->GetText(), "01");
  EXPECT_EQ(combo->GetItemText(2), "02");
  // The first value is the index of the selected item.
  std::vector<Sent> expected = {{"itemselect", "combo_hour", 1, -1}};
  EXPECT_EQ(recorder_.sent, expected) << "only a change notifies";
}

// The root paints its background, then its children, each with image before text, and last its
// callback, which therefore covers the children. The hidden text adds nothing, which leaves four
// operations.
TEST_F(ControlTest, PaintingOrder) {
  struct Callback : IControlRenderCallbackUI {
    void RenderControl(ICanvas& canvas, CControlUI* control, const RECT& rect) override {
      canvas.DrawText("callback", rect, "", 0, 0);
    }
  } callback;
  root_->SetBkColor(0xFF112233);
  root_->SetRenderCallback(&callback);
  auto* button = Add<CButtonUI>("b");
  button->SetNormalImage("btn.png");
  button->SetText("OK");
  button->SetFont("Default.FontName");
  auto* hidden = Add<CTextUI>("hidden");
  hidden->SetText("hidden");
  hidden->SetVisible(false);
  manager_.SetClientSize(SIZE{100, 50});

  RecordingCanvas canvas;
  manager_.Paint(canvas);

  ASSERT_EQ(canvas.ops().size(), 4u);
  EXPECT_EQ(canvas.ops()[0].kind, DrawOp::Kind::kFill);
  EXPECT_EQ(canvas.ops()[0].color, 0xFF112233u);
  EXPECT_EQ(canvas.ops()[1].image, "btn.png");
  // An image without a dest fills the whole control.
  EXPECT_EQ(canvas.ops()[1].rect, button->GetPos());
  EXPECT_EQ(canvas.ops()[2].text, "OK");
  EXPECT_EQ(canvas.ops()[2].font, "Default.FontName");
  EXPECT_EQ(canvas.ops()[3].text, "callback") << "the render callback paints last";
}

// The list of notifiers changes while it is being walked: the first one removes itself and the
// second. The walk must neither call the removed second one nor skip the third.
TEST_F(ControlTest, NotifyIsSafeWhenNotifiersRemoveThemselvesOrOthers) {
  struct Remover : INotifyUI {
    void Notify(TNotifyUI& msg) override {
      ++calls;
      for (INotifyUI* target : to_remove) manager->RemoveNotifier(target);
    }
    CPaintManagerUI* manager = nullptr;
    std::vector<INotifyUI*> to_remove;
    int calls = 0;
  };
  // Takes the fixture's recorder away so that only the three removers take part.
  manager_.RemoveNotifier(&recorder_);
  Remover first, second, third;
  for (Remover* r : {&first, &second, &third}) {
    r->manager = &manager_;
    manager_.AddNotifier(r);
  }
  // Adding the same notifier again must not make it be called twice; the count of 1 below checks
  // this too.
  manager_.AddNotifier(&first);
  first.to_remove = {&first, &second};

  manager_.SendNotify(nullptr, "click");
  manager_.SendNotify(nullptr, "click");

  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 0) << "removed before its turn";
  // The third stays on the list through both rounds, and in the second round it is the only one
  // left.
  EXPECT_EQ(third.calls, 2);
}

// The manager keeps a pointer to the focused control, so removing that control must clear the
// focus and end the lookup by name.
TEST_F(ControlTest, DeletedControlIsForgottenByTheManager) {
  auto* edit = Add<CEditUI>("edit");
  edit->SetFocus();
  ASSERT_EQ(manager_.GetFocus(), edit);

  root_->Remove(edit);

  EXPECT_EQ(manager_.GetFocus(), nullptr);
  EXPECT_EQ(manager_.FindControl("edit"), nullptr);
}

TEST_F(ControlTest, FindControlTakesTheFirstInTreeOrder) {
  auto* layout = Add<CVerticalLayoutUI>("layout");
  auto* nested = layout->Add(std::make_unique<CTextUI>());
  nested->SetName("twin");
  Add<CTextUI>("twin");

  // The search goes down into each child before moving to the next one, so the deeper text inside
  // the layout is found before the later one directly under the root.
  EXPECT_EQ(manager_.FindControl("twin"), nested);
  // The root was never given a name, yet an empty name must not match it.
  EXPECT_EQ(manager_.FindControl(""), nullptr);
}

TEST_F(ControlTest, LayeredAlphaIsClampedAndReachesTheWindow) {
  HWND hwnd = CreateWindowHandle(nullptr, nullptr, "Layered", RECT{}, 0, 0);
  // Ties the manager to the window, so that a later alpha setting has a window to reach.
  manager_.Init(hwnd);

  manager_.SetLayeredAlpha(128);
  EXPECT_EQ(GetWindowAlpha(hwnd), 128);
  // A value above the range is held at 255, which is fully opaque, and does not wrap round to 300
  // - 256 = 44.
  manager_.SetLayeredAlpha(300);
  EXPECT_EQ(manager_.GetLayeredAlpha(), 255);
  DestroyWindow(hwnd);
}

}  // namespace
