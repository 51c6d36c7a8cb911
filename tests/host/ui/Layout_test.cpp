/*
 * Builds small control trees by hand, gives the outermost one a rectangle or the manager a client
 * size, and checks where the children end up. Vertical and horizontal layouts hand out fixed sizes
 * first and split the rest, while a tab layout gives its pages the same full area and shows one.
 * The last test listens for the size notifications that follow from a new client size.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Container.h"
#include "ui/HorizontalLayout.h"
#include "ui/Label.h"
#include "ui/PaintManager.h"
#include "ui/TabLayout.h"
#include "ui/VerticalLayout.h"

namespace {

// Keeps the senders in order of arrival and ignores other notifications.
class SizeRecorder : public INotifyUI {
 public:
  void Notify(TNotifyUI& msg) override {
    if (msg.sType == "size") senders.push_back(msg.pSender);
  }
  std::vector<CControlUI*> senders;
};

// A size of 0 means not fixed, so the child takes a share of the free space along the layout and
// fills it across. The parent owns the child; the pointer returned is only for looking at it.
CControlUI* Child(CContainerUI& parent, int fixed_width, int fixed_height) {
  auto* control = parent.Add(std::make_unique<CControlUI>());
  control->SetFixedWidth(fixed_width);
  control->SetFixedHeight(fixed_height);
  return control;
}

TEST(LayoutTest, VerticalGivesFixedHeightsAndSharesTheRest) {
  CVerticalLayoutUI layout;
  layout.SetInset(RECT{5, 10, 5, 10});
  layout.SetChildPadding(4);
  CControlUI* top = Child(layout, 0, 30);
  CControlUI* first = Child(layout, 0, 0);
  CControlUI* hidden = Child(layout, 0, 50);
  CControlUI* second = Child(layout, 40, 0);
  hidden->SetVisible(false);
  second->SetPadding(RECT{2, 3, 0, 1});

  layout.SetPos(RECT{0, 0, 100, 220});

  // Content 200 high: 30 fixed, 2 gaps of 4, padding 3+1 -> 158 shared by two.
  EXPECT_EQ(top->GetPos(), (RECT{5, 10, 95, 40}));
  EXPECT_EQ(first->GetPos(), (RECT{5, 44, 95, 123}));
  // The hidden child costs neither height nor a gap. So this one starts at 123+4+3=130, is
  // 158/2=79 high and ends at 209, leaving its bottom padding of 1 before the inset at 210.
  EXPECT_EQ(second->GetPos(), (RECT{7, 130, 47, 209})) << "padding and fixed width";
}

TEST(LayoutTest, HorizontalGivesFixedWidthsAndSharesTheRest) {
  CHorizontalLayoutUI layout;
  CControlUI* fixed = Child(layout, 60, 0);
  CControlUI* a = Child(layout, 0, 0);
  CControlUI* b = Child(layout, 0, 20);

  layout.SetPos(RECT{10, 10, 171, 50});

  EXPECT_EQ(fixed->GetPos(), (RECT{10, 10, 70, 50}));
  EXPECT_EQ(a->GetPos(), (RECT{70, 10, 120, 50}));
  // The width is 161; less the fixed 60 that leaves 101, split into 50 and 51.
  EXPECT_EQ(b->GetPos(), (RECT{120, 10, 171, 30})) << "the last share takes the odd pixel";
}

TEST(LayoutTest, HidingAChildGivesItsSpaceToTheOthers) {
  CHorizontalLayoutUI layout;
  CControlUI* a = Child(layout, 0, 0);
  CControlUI* b = Child(layout, 0, 0);
  layout.SetPos(RECT{0, 0, 100, 10});
  ASSERT_EQ(b->GetPos().left, 50);

  // Changing visibility has to lay out the parent again by itself, as no new position is set here.
  a->SetVisible(false);

  EXPECT_EQ(b->GetPos(), (RECT{0, 0, 100, 10}));
  EXPECT_FALSE(a->IsVisible());
}

TEST(LayoutTest, FloatChildSitsRelativeToTheParentAndTakesNoSpace) {
  CVerticalLayoutUI layout;
  layout.SetInset(RECT{8, 8, 8, 8});
  auto* floating = layout.Add(std::make_unique<CControlUI>());
  floating->SetFloat(true);
  floating->SetFloatPos(RECT{10, 20, 40, 30});
  CControlUI* filler = Child(layout, 0, 0);

  layout.SetPos(RECT{100, 200, 300, 400});

  // The offset counts from the parent's outer corner, 100+10 and 200+20; the inset of 8 does not
  // apply.
  EXPECT_EQ(floating->GetPos(), (RECT{110, 220, 140, 230}));
  EXPECT_EQ(filler->GetPos(), (RECT{108, 208, 292, 392}));
}

TEST(LayoutTest, VisibilityFollowsTheParents) {
  CVerticalLayoutUI outer;
  auto* inner = outer.Add(std::make_unique<CVerticalLayoutUI>());
  auto* label = inner->Add(std::make_unique<CLabelUI>());

  inner->SetVisible(false);

  // The child's own flag is untouched by hiding a parent; only the combined answer changes.
  EXPECT_TRUE(label->IsOwnVisible());
  EXPECT_FALSE(label->IsVisible());
}

TEST(LayoutTest, TabLayoutShowsOnlyTheSelectedPage) {
  CPaintManagerUI manager;
  auto* tabs = new CTabLayoutUI();
  tabs->SetName("downloadrightwnd");
  for (const char* name : {"downloadingpanel", "downloademptywnd", "localmusicpanel"}) {
    tabs->Add(std::make_unique<CVerticalLayoutUI>())->SetName(name);
  }
  manager.AttachRoot(tabs);
  manager.SetClientSize(SIZE{300, 200});

  EXPECT_EQ(tabs->GetCurSelName(), "downloadingpanel") << "the first page starts selected";
  // The std::string picks the overload that looks up a name; the other one takes an index.
  ASSERT_TRUE(tabs->SelectItem(std::string("localmusicpanel")));

  EXPECT_EQ(tabs->GetCurSel(), 2);
  EXPECT_EQ(tabs->GetCurSelName(), "localmusicpanel");
  for (int i = 0; i < tabs->GetCount(); ++i) {
    EXPECT_EQ(tabs->GetItemAt(i)->IsVisible(), i == 2) << i;
    // Hidden pages get the full rectangle too, so they are already in place when selected.
    EXPECT_EQ(tabs->GetItemAt(i)->GetPos(), (RECT{0, 0, 300, 200})) << i;
  }
  // An unknown name is refused and must leave the selection alone.
  EXPECT_FALSE(tabs->SelectItem(std::string("nosuchpage")));
  EXPECT_EQ(tabs->GetCurSelName(), "localmusicpanel");
}

TEST(LayoutTest, RemovingTheSelectedPageSelectsANeighbour) {
  CTabLayoutUI tabs;
  CControlUI* pages[3];
  // Taken by reference so that the loop fills the array.
  for (CControlUI*& page : pages) {
    page = tabs.Add(std::make_unique<CControlUI>());
  }
  tabs.SelectItem(2);

  tabs.Remove(pages[2]);

  // Index 2 no longer exists, so the selection drops to the page before it, which must also become
  // visible.
  EXPECT_EQ(tabs.GetCurSel(), 1);
  EXPECT_TRUE(pages[1]->IsVisible());
}

TEST(LayoutTest, ResizeSendsSizeFromTheLayoutsWhoseSizeChanged) {
  CPaintManagerUI manager;
  SizeRecorder recorder;
  manager.AddNotifier(&recorder);
  auto* root = new CVerticalLayoutUI();
  auto* header = root->Add(std::make_unique<CHorizontalLayoutUI>());
  header->SetFixedHeight(40);
  auto* tabs = root->Add(std::make_unique<CTabLayoutUI>());
  manager.AttachRoot(root);
  manager.SetClientSize(SIZE{400, 300});
  // Drop what the first layout sent, so only the next resize is seen.
  recorder.senders.clear();

  // The header stays 400 by 40, while the tabs grow from 260 to 460 high and the root from 300 to
  // 500.
  manager.SetClientSize(SIZE{400, 500});

  std::vector<CControlUI*> expected = {tabs, root};
  EXPECT_EQ(recorder.senders, expected) << "the header kept its size; children report first";
  recorder.senders.clear();
  manager.SetClientSize(SIZE{400, 500});
  EXPECT_TRUE(recorder.senders.empty()) << "same size, no notification";
}

}  // namespace
