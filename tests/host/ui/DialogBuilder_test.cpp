#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JxLib/Diagnostics.h"
#include "ui/Button.h"
#include "ui/ColorMgr.h"
#include "ui/Combo.h"
#include "ui/DialogBuilder.h"
#include "ui/Edit.h"
#include "ui/FontRegistry.h"
#include "ui/List.h"
#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"
#include "ui/Option.h"
#include "ui/PaintManager.h"
#include "ui/TabLayout.h"

namespace {

constexpr char kSkin[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="400,300" roundcorner="4,4">
  <Font name="Test.Title" size="16" bold="true"/>
  <Font name="Test.Link" size="13" underline="true"/>
  <Color name="Test.Select" value="#FF00AA00"/>
  <VerticalLayout name="root" bkcolor="0xFF101010" inset="2,2,2,2" childpadding="3">
    <HorizontalLayout name="bar" height="30">
      <Button name="button_Close" width="20" normalimage="close.png" hotimage="close_h.png"
              tooltip="关闭"/>
      <Option name="opt1" group="g" selected="true" selectedimage="sel.png"/>
      <Option name="opt2" group="g"/>
    </HorizontalLayout>
    <Edit name="edit_path" tipvalue="请输入" textcolor="#FF333333" font="Test.Title"/>
    <TabLayout name="tabs" selectedid="1">
      <Container name="p0"/>
      <Container name="p1"/>
    </TabLayout>
    <List name="list" itemheight="30" multiselect="true" showcheckbox="true">
      <ListHeader height="24">
        <ListHeaderItem name="歌曲" text="歌曲" width="160"/>
        <ListHeaderItem name="歌手" text="歌手" width="80"/>
      </ListHeader>
    </List>
    <Combo name="combo" selectedid="1">
      <ListLabelElement text="a"/>
      <ListLabelElement text="b"/>
    </Combo>
    <FancyWidget name="custom"/>
    <Mystery name="unknown"><Label name="inside"/></Mystery>
  </VerticalLayout>
</Window>)";

class FancyWidget : public CControlUI {
 public:
  std::string GetClass() const override { return "FancyWidget"; }
};

class Callback : public IDialogBuilderCallback {
 public:
  CControlUI* CreateControl(const std::string& class_name) override {
    asked.push_back(class_name);
    return class_name == "FancyWidget" ? new FancyWidget() : nullptr;
  }
  std::vector<std::string> asked;
};

class DialogBuilderTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = JxLib::SetDiagnosticHandler(
        [this](const std::string& expression, const std::string& where) {
          diagnostics_.push_back(expression + "@" + where);
        });
  }
  void TearDown() override { JxLib::SetDiagnosticHandler(previous_); }

  template <typename T>
  T* Find(const std::string& name, const std::string& interface_name) {
    CControlUI* control = manager_.FindControl(name);
    return control ? static_cast<T*>(control->GetInterface(interface_name)) : nullptr;
  }

  CPaintManagerUI manager_;
  std::vector<std::string> diagnostics_;
  JxLib::DiagnosticHandler previous_;
};

TEST_F(DialogBuilderTest, BuildsTheTreeFontsAndColours) {
  Callback callback;
  CDialogBuilder builder;
  CControlUI* root = builder.CreateFromString(kSkin, &manager_, &callback);
  ASSERT_NE(root, nullptr);
  manager_.AttachRoot(root);
  manager_.SetClientSize(manager_.GetInitSize());

  EXPECT_EQ(manager_.GetInitSize(), (SIZE{400, 300}));
  ui::FontSpec title = ui::FontRegistry::Get().Find("Test.Title");
  EXPECT_EQ(title.size_px, 16);
  EXPECT_TRUE(title.bold);
  EXPECT_TRUE(ui::FontRegistry::Get().Find("Test.Link").underline);
  EXPECT_EQ(CColorMgr::GetInstance().GetColor("Test.Select"), 0xFF00AA00u);
  EXPECT_EQ(root->GetBkColor(), 0xFF101010u);

  auto* close = Find<CButtonUI>("button_Close", "Button");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->GetNormalImage(), "close.png");
  EXPECT_EQ(close->GetToolTip(), "关闭");
  EXPECT_EQ(close->GetPos(), (RECT{2, 2, 22, 32}));
  EXPECT_TRUE(Find<COptionUI>("opt1", "Option")->IsSelected());
  Find<COptionUI>("opt2", "Option")->Activate();
  EXPECT_FALSE(Find<COptionUI>("opt1", "Option")->IsSelected()) << "the group is registered";
  EXPECT_EQ(Find<CEditUI>("edit_path", "Edit")->GetTipValue(), "请输入");
  EXPECT_EQ(Find<CTabLayoutUI>("tabs", "TabLayout")->GetCurSelName(), "p1");
  EXPECT_EQ(Find<CComboUI>("combo", "Combo")->GetText(), "b");

  auto* list = Find<CListUI>("list", "List");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetItemHeight(), 30);
  EXPECT_TRUE(list->IsMultiSelect());
  EXPECT_TRUE(list->IsShowCheckBox());
  EXPECT_EQ(list->GetHeader()->GetCount(), 2);
  EXPECT_EQ(manager_.FindControl("歌手"), list->GetHeader()->GetHeaderItem(1));

  EXPECT_EQ(manager_.FindControl("custom")->GetClass(), "FancyWidget");
  EXPECT_EQ(callback.asked, (std::vector<std::string>{"FancyWidget", "Mystery"}));
  CControlUI* unknown = manager_.FindControl("unknown");
  ASSERT_NE(unknown, nullptr);
  EXPECT_NE(unknown->GetInterface("Container"), nullptr);
  EXPECT_NE(manager_.FindControl("inside"), nullptr) << "children of an unknown class are kept";
  EXPECT_EQ(diagnostics_, std::vector<std::string>{"skin@<string>"});
}

TEST_F(DialogBuilderTest, MissingOrMalformedSkinGivesNullAndADiagnostic) {
  CDialogBuilder builder;
  EXPECT_EQ(builder.CreateFromFile("skin\\base\\NoSuchDialog.xml", &manager_), nullptr);
  EXPECT_EQ(builder.CreateFromString("<Window><VerticalLayout>", &manager_), nullptr);
  EXPECT_EQ(builder.CreateFromString("<Window size=\"1,1\"/>", &manager_), nullptr);
  std::vector<std::string> expected = {"skin@skin\\base\\NoSuchDialog.xml", "skin@<string>",
                                       "skin@<string>"};
  EXPECT_EQ(diagnostics_, expected);
}

}  // namespace
