// What tests need of a list: the rows it repainted one by one, so that a
// test sees that a message repainted only its row.
#pragma once

#include <vector>

#include "ui/List.h"

class ListTestApi {
 public:
  explicit ListTestApi(CListUI& list) : list_(list) {}

  const std::vector<int>& invalidated_rows() const { return list_.invalidated_rows_; }
  void ClearInvalidatedRows() { list_.invalidated_rows_.clear(); }

 private:
  CListUI& list_;
};
