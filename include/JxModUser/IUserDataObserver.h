// Observer of the user data ("modUser_2"), ids 0 to 21.
//
// One callback per id, declared in the order of the host's table (which
// groups ids by argument list); the numbered ones the module never overrides.
// Senders: `user_events::Name(arguments)`.
#pragma once

#include <string>

#include "ObserverProtocol.h"

// One list of rows yields the ids, the typed callbacks and the senders for the user data, and a
// message passes from a sender through OnMessage to the callback of its id. Rows are grouped by
// parameters, so an id must be read from its row and not counted: UserNotice18 is the third row
// and Login, id 1, the fourth.
#define JX_USER_MESSAGES(X)                                \
  X(0, UserNotice0, (bool value))                         \
  X(2, UserNotice2, (bool value))                         \
  X(18, UserNotice18, (bool value))                       \
  X(1, Login, ())                                         \
  X(3, Logout, ())                                        \
  X(4, UserNotice4, ())                                   \
  X(5, UserNotice5, ())                                   \
  X(6, UserNotice6, ())                                   \
  X(7, UserNotice7, ())                                   \
  X(8, UserNotice8, ())                                   \
  X(10, UserNotice10, ())                                 \
  X(11, UserNotice11, ())                                 \
  X(13, UserNotice13, ())                                 \
  X(19, UserNotice19, ())                                 \
  X(20, UserNotice20, ())                                 \
  X(21, UserNotice21, ())                                 \
  X(9, UserNotice9, (const std::string& text))            \
  X(12, UserNotice12, (const std::string& text))          \
  X(14, UserNotice14, (const std::string& text))          \
  X(15, UserNotice15, (const std::string& text))          \
  X(16, UserNotice16, (int value))                        \
  X(17, UserNotice17, (bool a, int b, int c))

enum class UserMessage : int { JX_USER_MESSAGES(JX_OBSERVER_ENUM) };

class IUserDataObserver : public IMessageObserver {
 public:
  // ReadValue does not convert between held types: in message 17 an int sent for `a` is reported
  // and read as false, even when it is 1. Text parameters are looser, since ReadText takes the
  // text of any holder.
  JX_OBSERVER_DISPATCHER(IUserDataObserver, JX_USER_MESSAGES, JxLib::ReportUnknownMessage)
};

JX_OBSERVER_SENDERS(user_events, IUserDataObserver, "modUser_2", JX_USER_MESSAGES)
