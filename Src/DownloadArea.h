// Placeholder of the page CDownloadArea; its page brings the behaviour.
#pragma once

class CDownloadArea {
 public:
  CDownloadArea();
  ~CDownloadArea();
};
