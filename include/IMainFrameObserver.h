// Observer of the main frame ("mainframe_1"), ids 0 to 33.
//
// One callback per id. They are declared in the order of the host's table,
// which groups the ids by argument list; the numbered callbacks are those the
// module never overrides. Senders: `main_frame_events::Name(arguments)`.
#pragma once

#include <string>

#include "ObserverProtocol.h"

// Defines the main frame's messages once and uses that list in three places: for the ids, for the
// callbacks behind OnMessage, and for senders bound to one observer name. A row's parameters stand
// in parentheses so that commas, as in (int a, int b), stay inside one macro argument. Notes
// between rows need the block form, because the joined lines would let a line comment swallow the
// rows after it. Message 26 carries only the address of `answer`, so the sender's string must stay
// alive until the handlers have run.
#define JX_MAIN_FRAME_MESSAGES(X)                                                  \
  X(0, MainFrameNotice0, (int value))                                             \
  X(1, MainFrameNotice1, (int value))                                             \
  X(2, MainFrameNotice2, (int value))                                             \
  X(3, MainFrameActivate, (int value))                                            \
  X(4, MainFrameNotice4, (int value))                                             \
  X(5, MainFrameNotice5, (int value))                                             \
  X(6, MainFrameNotice6, (int value))                                             \
  X(7, MainFrameNotice7, ())                                                      \
  X(8, MainFrameNotice8, (int a, int b))                                          \
  X(9, MainFrameStateChanged, (int state))                                        \
  X(10, MainFrameNotice10, ())                                                    \
  X(12, MainFrameNotice12, ())                                                    \
  X(11, MainFrameNotice11, (int a, int b))                                        \
  X(13, MainFrameNotice13, (int a, int b))                                        \
  X(15, MainFrameNotice15, (int a, int b))                                        \
  X(14, MainFrameNotice14, (bool value))                                          \
  X(17, MainFrameNotice17, (bool value))                                          \
  X(16, MainFrameNotice16, (int value))                                           \
  X(18, MainFrameClose, ())                                                       \
  X(19, MainFrameNotice19, (std::string text))                                    \
  X(20, MainFrameNotice20, (std::string text))                                    \
  X(21, MainFrameNotice21, ())                                                    \
  X(22, MainFrameNotice22, ())                                                    \
  X(24, MainFrameNotice24, ())                                                    \
  X(25, MainFrameNotice25, ())                                                    \
  X(28, MainFrameNotice28, ())                                                    \
  X(31, MainFrameNotice31, ())                                                    \
  X(32, MainFrameNotice32, ())                                                    \
  X(23, MainFrameNotice23, (int value))                                           \
  /* The handler writes the name of the new play list into `answer`. */          \
  X(26, MainFrameNotice26, (const std::string& group, std::string* answer))       \
  X(27, MainFrameNotice27, (const std::string& text))                             \
  X(29, MainFrameNotice29, (const std::string& text))                             \
  X(30, MainFrameNotice30, (bool value))                                          \
  X(33, MainFrameNotice33, (int a, int b))

// The rows have no commas between them, so JX_OBSERVER_ENUM has to supply its own. The enum is
// scoped, which lets an enumerator share its name with a callback and a sender, but a cast is
// needed where OnMessage takes an int.
enum class MainFrameMessage : int { JX_MAIN_FRAME_MESSAGES(JX_OBSERVER_ENUM) };

// Counting from zero, row 11 is MainFrameNotice12 and row 12 is MainFrameNotice11. Sorting the
// rows by id would move callbacks away from their places in the host's table.
class IMainFrameObserver : public IMessageObserver {
 public:
  JX_OBSERVER_DISPATCHER(IMainFrameObserver, JX_MAIN_FRAME_MESSAGES, JxLib::IgnoreUnknownMessage)
};

// The name has 11 bytes, so once the lengths agree SameText compares it as two overlapping
// eight-byte words, at offsets 0 and 3.
JX_OBSERVER_SENDERS(main_frame_events, IMainFrameObserver, "mainframe_1", JX_MAIN_FRAME_MESSAGES)
