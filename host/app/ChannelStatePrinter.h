// Prints what the download channel shows, one line per change, for a person
// who runs jxhost without a front end: the selected page of
// "downloadrightwnd", each task with its state and progress, and the local
// library's counts. The download and local music messages ask for a fresh
// look (once per loop turn, however many arrive); a check once a second
// catches what changes without a message, such as the selected page.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "IMessageObserver.h"

class IDataManager;
class IMainFrame;
class IMessageManager;

namespace os {
class UiLoop;
}

class ChannelStatePrinter {
 public:
  using Output = std::function<void(const std::string& line)>;

  ChannelStatePrinter(os::UiLoop& loop, IMessageManager& messages, IDataManager& data,
                      IMainFrame& frame, Output output);
  ChannelStatePrinter(const ChannelStatePrinter&) = delete;
  ChannelStatePrinter& operator=(const ChannelStatePrinter&) = delete;
  ~ChannelStatePrinter();

  // Prints every line that differs from what was printed last.
  void Refresh();

 private:
  // Asks the printer for a fresh look whatever the message is.
  class MessageWatch : public IMessageObserver {
   public:
    explicit MessageWatch(ChannelStatePrinter& printer) : printer_(printer) {}
    // IMessageObserver:
    void OnMessage(int id, JxLib::ArgumentList& args) override { printer_.ScheduleRefresh(); }

   private:
    ChannelStatePrinter& printer_;
  };

  using Lines = std::map<std::string, std::string>;

  void ScheduleRefresh();
  void CheckEverySecond();
  Lines Look();
  void LookAtTasks(Lines& lines);
  void LookAtLibrary(Lines& lines);

  os::UiLoop& loop_;
  IMessageManager& messages_;
  IDataManager& data_;
  IMainFrame& frame_;
  Output output_;
  MessageWatch watch_{*this};
  Lines shown_;
  bool refresh_pending_ = false;
  std::uint64_t refresh_task_ = 0;
  std::uint64_t second_task_ = 0;
};
