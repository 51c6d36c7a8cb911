// Queries that only a host started for end-to-end tests answers, so that a
// test clicks by control name and checks what is drawn:
//   "rect?name=N"   the control's window and rectangle (window coordinates)
//                   in the topmost window that has it;
//   "texts?cls=C"   the texts that window C draws now;
//   "layout"        the windows as the browser gets them.
#pragma once

#include <optional>
#include <string>

namespace frontend {

class FramePublisher;

class TestQueries {
 public:
  explicit TestQueries(const FramePublisher* frames) : frames_(frames) {}

  std::optional<std::string> Answer(const std::string& name, const std::string& query) const;

 private:
  const FramePublisher* frames_;
};

}  // namespace frontend
