/*
 * Turns skin XML into a tree of controls. Both entry points parse their input into a document and
 * pass it to Build, which registers fonts and colours and has BuildControl make the root;
 * BuildControl then recurses through the child elements. Each entry point sets where_ before
 * anything can report, so diagnostics name the right skin. The tree comes back as a raw pointer to
 * its root, and null stands for failure.
 */
#include "ui/DialogBuilder.h"

#include <algorithm>
#include <map>
#include <memory>

#include <pugixml.hpp>

#include "JxLib/Diagnostics.h"
#include "ui/AttributeSource.h"
#include "ui/Attributes.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ColorMgr.h"
#include "ui/Combo.h"
#include "ui/Container.h"
#include "ui/Edit.h"
#include "ui/FontRegistry.h"
#include "ui/HorizontalLayout.h"
#include "ui/Label.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"
#include "ui/Option.h"
#include "ui/PaintManager.h"
#include "ui/TabLayout.h"
#include "ui/Text.h"
#include "ui/VerticalLayout.h"

namespace {

constexpr char kDiagnostic[] = "skin";
// Far beyond any text a dialog shows, and within what the font engine takes.
constexpr int kMaxFontSize = 1000;

// Gives each class a plain function of one common type, because the address of a constructor
// cannot be stored in a map.
template <typename T>
CControlUI* Make() {
  return new T();
}

const std::map<std::string, CControlUI* (*)()>& Factories() {
  // Built on the first call, so it does not depend on the order in which static objects are
  // initialised. The keys are matched exactly, including case.
  static const std::map<std::string, CControlUI* (*)()> factories = {
      {"Control", &Make<CControlUI>},
      {"Container", &Make<CContainerUI>},
      {"VerticalLayout", &Make<CVerticalLayoutUI>},
      {"HorizontalLayout", &Make<CHorizontalLayoutUI>},
      {"TabLayout", &Make<CTabLayoutUI>},
      {"Label", &Make<CLabelUI>},
      {"Text", &Make<CTextUI>},
      {"Button", &Make<CButtonUI>},
      {"Option", &Make<COptionUI>},
      {"CheckBox", &Make<CCheckBoxUI>},
      {"Edit", &Make<CEditUI>},
      {"Combo", &Make<CComboUI>},
      {"List", &Make<CListUI>},
      {"ListHeader", &Make<CListHeaderUI>},
      {"ListHeaderItem", &Make<CListHeaderItemUI>},
      {"ListElement", &Make<CListElementUI>},
      {"ListLabelElement", &Make<CListLabelElementUI>},
  };
  return factories;
}

// The font goes into the process-wide registry, where it replaces a font of the same name and
// stays after this build. An entry without a name is skipped, since nothing could refer to it.
void DefineFont(const pugi::xml_node& node, const std::string& where) {
  std::string name = node.attribute("name").as_string();
  if (name.empty()) return;
  ui::FontSpec font_spec;
  {
    // The block ends the source's life after the size is parsed, so "size" is not named for the
    // attributes read below.
    ui::AttributeSource source(where, "size");
    font_spec.size_px = ui::ParseIntInRange(node.attribute("size").as_string(), 1, kMaxFontSize,
                                            font_spec.size_px);
  }
  // A missing attribute reads as an empty string, so ParseBool decides what absence means.
  font_spec.bold = ui::ParseBool(node.attribute("bold").as_string());
  font_spec.underline = ui::ParseBool(node.attribute("underline").as_string());
  ui::FontRegistry::Get().Define(name, font_spec);
}

void DefineColor(const pugi::xml_node& node) {
  std::string name = node.attribute("name").as_string();
  if (name.empty()) return;
  CColorMgr::GetInstance().SetColor(name, ui::ParseColor(node.attribute("value").as_string()));
}

}  // namespace

CControlUI* CDialogBuilder::CreateControl(const std::string& class_name) {
  auto it = Factories().find(class_name);
  return it == Factories().end() ? nullptr : it->second();
}

CControlUI* CDialogBuilder::CreateFromFile(const std::string& path, CPaintManagerUI* manager,
                                           IDialogBuilderCallback* callback) {
  // Skins may write paths with backslashes: "a\b.xml" is opened as "a/b.xml". Diagnostics keep the
  // caller's spelling, as where_ takes the unchanged path.
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  where_ = path;
  pugi::xml_document document;
  // The parse result converts to true only on success, so a file that cannot be opened and
  // malformed XML both end here.
  if (!document.load_file(native.c_str())) {
    JxLib::DiagnosticAssert(kDiagnostic, where_);
    return nullptr;
  }
  return Build(document, manager, callback);
}

CControlUI* CDialogBuilder::CreateFromString(const std::string& xml, CPaintManagerUI* manager,
                                             IDialogBuilderCallback* callback) {
  where_ = "<string>";
  pugi::xml_document document;
  if (!document.load_string(xml.c_str())) {
    JxLib::DiagnosticAssert(kDiagnostic, where_);
    return nullptr;
  }
  return Build(document, manager, callback);
}

CControlUI* CDialogBuilder::Build(const pugi::xml_node& document, CPaintManagerUI* manager,
                                  IDialogBuilderCallback* callback) {
  pugi::xml_node top = document.first_child();
  while (top && top.type() != pugi::node_element) top = top.next_sibling();
  if (!top) {
    JxLib::DiagnosticAssert(kDiagnostic, where_);
    return nullptr;
  }
  CControlUI* root = nullptr;
  // A Window element only wraps the skin; any other top element is itself the root control.
  if (std::string(top.name()) == "Window") {
    if (manager && top.attribute("size")) {
      ui::AttributeSource source(where_, "size");
      manager->SetInitSize(ui::ParseSize(top.attribute("size").as_string()));
    }
    // Children are handled in document order, so a font or colour listed after the root control is
    // defined only once that control's whole tree has been built.
    for (pugi::xml_node child : top.children()) {
      if (child.type() != pugi::node_element) continue;
      std::string name = child.name();
      if (name == "Font") {
        DefineFont(child, where_);
      } else if (name == "Color") {
        DefineColor(child);
      } else if (!root) {
        // BuildControl does not return null, as it falls back to a container. The first element
        // that is neither Font nor Color therefore becomes the root, and later ones are reported
        // and left out.
        root = BuildControl(child, callback);
      } else {
        // A window has one root control.
        JxLib::DiagnosticAssert(kDiagnostic, where_);
      }
    }
  } else {
    root = BuildControl(top, callback);
  }
  // Null here means a Window without a control element. Its size, fonts and colours have been
  // applied by then.
  if (!root) {
    JxLib::DiagnosticAssert(kDiagnostic, where_);
    return nullptr;
  }
  // Handed over last, so attributes are set and children added before the root gets its manager
  // here.
  if (manager) root->SetManager(manager);
  return root;
}

CControlUI* CDialogBuilder::BuildControl(const pugi::xml_node& node,
                                         IDialogBuilderCallback* callback) {
  std::string class_name = node.name();
  CControlUI* control = CreateControl(class_name);
  // The callback is asked only for names the built-in table lacks, so it cannot replace a class
  // such as "Button".
  if (!control && callback) control = callback->CreateControl(class_name);
  if (!control) {
    JxLib::DiagnosticAssert(kDiagnostic, where_);
    control = new CContainerUI();
  }
  // Attributes are applied before the children exist, so no attribute can act on a child from the
  // skin.
  for (pugi::xml_attribute attribute : node.attributes()) {
    const std::string name = attribute.name();
    // One source per attribute, alive during SetAttribute, lets parsers deeper down name the skin
    // and attribute they complain about.
    ui::AttributeSource source(where_, name);
    control->SetAttribute(name, attribute.value());
  }
  auto* container = ui::ControlAs<CContainerUI>(control);
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (!container) {
      // Reported once for the element; the break leaves its remaining children unbuilt.
      JxLib::DiagnosticAssert(kDiagnostic, where_);
      break;
    }
    // The raw pointer is wrapped at once, so the parent takes over the child. A refused child is
    // reported and the loop goes on with its next sibling.
    if (!container->Add(std::unique_ptr<CControlUI>(BuildControl(child, callback)))) {
      JxLib::DiagnosticAssert(kDiagnostic, where_);
    }
  }
  return control;
}
