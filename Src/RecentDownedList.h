// Placeholder of the page CRecentDownedList; its page brings the behaviour.
#pragma once

class CRecentDownedList {
 public:
  CRecentDownedList();
  ~CRecentDownedList();
};
