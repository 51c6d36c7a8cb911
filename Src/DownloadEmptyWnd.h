// Placeholder of the page CDownloadEmptyWnd; its page brings the behaviour.
#pragma once

class CDownloadEmptyWnd {
 public:
  CDownloadEmptyWnd();
  ~CDownloadEmptyWnd();
};
