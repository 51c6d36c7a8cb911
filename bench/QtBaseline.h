// The peer baseline: Qt's QListView over a QStandardItemModel, shown on the
// offscreen platform, filled with the same row texts as our lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QListView;
class QStandardItemModel;

class QtListBaseline {
 public:
  explicit QtListBaseline(std::vector<std::string> texts);
  QtListBaseline(const QtListBaseline&) = delete;
  QtListBaseline& operator=(const QtListBaseline&) = delete;
  ~QtListBaseline();

  // A model filled with the texts, a view over it shown and its first frame
  // rendered.
  void Show();
  // Empties the model and fills it again, as a rebuild of the rows does.
  void Refill();
  // Drops the model and the view.
  void Close();

 private:
  void Fill();

  std::vector<std::string> texts_;
  std::unique_ptr<QStandardItemModel> model_;
  std::unique_ptr<QListView> view_;
};
