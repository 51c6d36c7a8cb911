// Records the calls a scripted module receives, each with its arguments as
// texts, so tests assert on what the module asked the host to do.
#pragma once

#include <string>
#include <vector>

struct RecordedCall {
  std::string name;
  std::vector<std::string> args;
  // "Name(a,b)"
  std::string Text() const;
};

class CallRecorder {
 public:
  void Record(std::string name, std::vector<std::string> args = {});
  const std::vector<RecordedCall>& calls() const { return calls_; }
  std::vector<RecordedCall> Named(const std::string& name) const;
  int Count(const std::string& name) const;
  bool Called(const std::string& name) const { return Count(name) > 0; }
  // The last call of that name, or null.
  const RecordedCall* Last(const std::string& name) const;
  std::vector<std::string> Texts() const;
  void ClearCalls() { calls_.clear(); }

 private:
  std::vector<RecordedCall> calls_;
};

// "0,1,2"
std::string JoinInts(const std::vector<int>& values);
std::string JoinTexts(const std::vector<std::string>& values, const std::string& separator = ",");
