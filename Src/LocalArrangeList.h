// Placeholder of the page CLocalArrangeList; its page brings the behaviour.
#pragma once

class CLocalArrangeList {
 public:
  CLocalArrangeList();
  ~CLocalArrangeList();
};
