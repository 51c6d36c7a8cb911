// The direction of a list's header sort, for the download and library
// modules: sorting the same list by the same key again turns the order round,
// as a table's header does; another key or another list starts ascending.
#pragma once

class CSongListBase;

namespace modules {

class HeaderSort {
 public:
  enum class Order { kAscending, kDescending };

  // The order of the sort of `list` by `key` about to be made.
  Order Next(const CSongListBase* list, int key);

  // `less` for `order`: as it is, or with its arguments swapped.
  template <typename Less>
  static auto Ordered(Order order, Less less) {
    return [order, less](const auto& a, const auto& b) {
      return order == Order::kDescending ? less(b, a) : less(a, b);
    };
  }

 private:
  const CSongListBase* list_ = nullptr;
  int key_ = 0;
  Order order_ = Order::kAscending;
};

}  // namespace modules
