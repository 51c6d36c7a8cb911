/*
 * Keeps calls in the order they were recorded and answers each query by scanning the list with
 * exact name comparison. Named and Texts return copies that stay valid whatever is recorded later,
 * while Last points into the list itself.
 */
#include "CallRecorder.h"

std::string RecordedCall::Text() const {
  return name + "(" + JoinTexts(args) + ")";
}

void CallRecorder::Record(std::string name, std::vector<std::string> args) {
  calls_.push_back(RecordedCall{std::move(name), std::move(args)});
}

std::vector<RecordedCall> CallRecorder::Named(const std::string& name) const {
  std::vector<RecordedCall> named;
  for (const RecordedCall& call : calls_) {
    if (call.name == name) named.push_back(call);
  }
  return named;
}

int CallRecorder::Count(const std::string& name) const {
  int count = 0;
  for (const RecordedCall& call : calls_) count += call.name == name ? 1 : 0;
  return count;
}

// Scans from the back, so the first match is the latest call. The pointer aims into calls_: a
// later Record may reallocate the vector and ClearCalls empties it, so use the result before
// either.
const RecordedCall* CallRecorder::Last(const std::string& name) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
    if (it->name == name) return &*it;
  }
  return nullptr;
}

std::vector<std::string> CallRecorder::Texts() const {
  std::vector<std::string> texts;
  for (const RecordedCall& call : calls_) texts.push_back(call.Text());
  return texts;
}

std::string JoinInts(const std::vector<int>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    // Skipping index 0 leaves no separator at the ends: {7} gives "7", and an empty vector gives
    // "".
    if (i) text += ",";
    text += std::to_string(values[i]);
  }
  return text;
}

std::string JoinTexts(const std::vector<std::string>& values, const std::string& separator) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) text += separator;
    text += values[i];
  }
  return text;
}
