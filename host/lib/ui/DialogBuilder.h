// Builds a control tree from skin XML. Element names are control classes
// ("VerticalLayout", "Button", "List" ...); attributes are set on the new
// control; a <Window> root gives the size, <Font> and <Color> entries
// define fonts and colours by name. A callback may create custom classes;
// other unknown names become plain containers, with a diagnostic.
#pragma once

#include <string>

namespace pugi {
class xml_node;
}

class CControlUI;
class CPaintManagerUI;
class IDialogBuilderCallback;

class CDialogBuilder {
 public:
  // Null (with a diagnostic) when the file is missing or malformed.
  CControlUI* CreateFromFile(const std::string& path, CPaintManagerUI* manager,
                             IDialogBuilderCallback* callback = nullptr);
  CControlUI* CreateFromString(const std::string& xml, CPaintManagerUI* manager,
                               IDialogBuilderCallback* callback = nullptr);

  // A control of a built-in class, or null.
  static CControlUI* CreateControl(const std::string& class_name);

 private:
  CControlUI* Build(const pugi::xml_node& document, CPaintManagerUI* manager,
                    IDialogBuilderCallback* callback);
  CControlUI* BuildControl(const pugi::xml_node& node, IDialogBuilderCallback* callback);

  // Names the skin in diagnostics.
  std::string where_;
};
