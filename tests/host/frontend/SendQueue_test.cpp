/*
 * Pins down the order and the byte bound of the queue of outgoing texts. A text pushed with a
 * nonzero window number replaces the one still queued for that window, while texts pushed with 0
 * are all kept.
 */
#include "SendQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace frontend {
namespace {

std::shared_ptr<const std::string> Text(const std::string& text) {
  return std::make_shared<const std::string>(text);
}

std::vector<std::string> Drain(SendQueue& queue) {
  std::vector<std::string> texts;
  while (auto text = queue.Pop()) texts.push_back(*text);
  return texts;
}

TEST(SendQueueTest, NewerFrameOfAWindowTakesTheOlderOnesPlaceAtTheEnd) {
  SendQueue queue(1000);
  ASSERT_TRUE(queue.Push(Text("frame 1 of 7"), 7));
  ASSERT_TRUE(queue.Push(Text("answer"), 0));
  ASSERT_TRUE(queue.Push(Text("frame 1 of 8"), 8));
  ASSERT_TRUE(queue.Push(Text("other answer"), 0));
  ASSERT_TRUE(queue.Push(Text("frame 2 of 7"), 7));
  EXPECT_EQ(queue.bytes(), std::string("answerframe 1 of 8other answerframe 2 of 7").size());
  EXPECT_EQ(Drain(queue), (std::vector<std::string>{"answer", "frame 1 of 8", "other answer",
                                                    "frame 2 of 7"}))
      << "answers are all kept, in order; a frame follows what was queued before it";
  EXPECT_EQ(queue.bytes(), 0u);
}

TEST(SendQueueTest, PastTheBoundTheQueueIsEmptied) {
  // Two texts of 5 bytes fill the bound of 10 exactly and are accepted; one byte more fails and
  // also drops what was queued.
  SendQueue queue(10);
  EXPECT_TRUE(queue.Push(Text("12345")));
  EXPECT_TRUE(queue.Push(Text("67890")));
  EXPECT_FALSE(queue.Push(Text("x")));
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(queue.bytes(), 0u);
  // These frames total 500 bytes, so they pass only because each push first frees its
  // predecessor's 5.
  for (int frame = 0; frame < 100; ++frame) {
    EXPECT_TRUE(queue.Push(Text("frame"), 3)) << "one frame of a window stays queued";
  }
}

}  // namespace
}  // namespace frontend
