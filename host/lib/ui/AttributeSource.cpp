/*
 * Keeps a per-thread chain of live objects: construction puts one on top and destruction restores
 * the outer one, so they must end in reverse order.
 */
#include "ui/AttributeSource.h"

#include <utility>

namespace ui {
namespace {

thread_local const AttributeSource* current = nullptr;

}  // namespace

AttributeSource::AttributeSource(std::string file, std::string attribute)
    : outer_(current), file_(std::move(file)), attribute_(std::move(attribute)) {
  current = this;
}

AttributeSource::~AttributeSource() { current = outer_; }

std::string AttributeSource::Describe() {
  if (!current) return "attribute";
  return "attribute \"" + current->attribute_ + "\" of " + current->file_;
}

}  // namespace ui
