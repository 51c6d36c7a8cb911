// Placeholder of the page CDownloadingList; its page brings the behaviour.
#pragma once

class CDownloadingList {
 public:
  CDownloadingList();
  ~CDownloadingList();
};
