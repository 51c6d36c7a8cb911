// Placeholder of the page CDownloadedEmptyWnd; its page brings the behaviour.
#pragma once

class CDownloadedEmptyWnd {
 public:
  CDownloadedEmptyWnd();
  ~CDownloadedEmptyWnd();
};
