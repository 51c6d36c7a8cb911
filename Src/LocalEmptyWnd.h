// Placeholder of the page CLocalEmptyWnd; its page brings the behaviour.
#pragma once

class CLocalEmptyWnd {
 public:
  CLocalEmptyWnd();
  ~CLocalEmptyWnd();
};
