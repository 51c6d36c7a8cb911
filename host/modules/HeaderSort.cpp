/*
 * Remembers only the last list and key, so a repeat flips the order and a third starts ascending.
 */
#include "HeaderSort.h"

namespace modules {

HeaderSort::Order HeaderSort::Next(const CSongListBase* list, int key) {
  const bool again = list_ == list && key_ == key;
  order_ = again && order_ == Order::kAscending ? Order::kDescending : Order::kAscending;
  list_ = list;
  key_ = key;
  return order_;
}

}  // namespace modules
