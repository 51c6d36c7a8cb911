// The skin loader on arbitrary XML: the tree is built, laid out in a window
// of a size the input picks, hit-tested and painted to a recording canvas,
// which takes every number the loader accepts through the layout arithmetic.
#include <cstddef>
#include <cstdint>
#include <string>

#include "JxLib/Diagnostics.h"
#include "ui/Control.h"
#include "ui/DialogBuilder.h"
#include "ui/PaintManager.h"
#include "ui/RecordingCanvas.h"

namespace {

int Extent(const std::string& text, std::size_t at) {
  return at < text.size() ? static_cast<unsigned char>(text[at]) * 8 : 400;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    JxLib::SetDiagnosticHandler([](const std::string&, const std::string&) {});
    return true;
  }();
  (void)quiet;
  const std::string xml(reinterpret_cast<const char*>(data), size);
  CPaintManagerUI manager;
  CDialogBuilder builder;
  CControlUI* root = builder.CreateFromString(xml, &manager);
  if (!root) return 0;
  manager.AttachRoot(root);
  manager.SetClientSize(SIZE{Extent(xml, 0), Extent(xml, 1)});
  manager.SetClientSize(manager.GetInitSize());
  root->FindControlAt(POINT{Extent(xml, 2), Extent(xml, 3)});
  RecordingCanvas canvas;
  manager.Paint(canvas);
  return 0;
}
