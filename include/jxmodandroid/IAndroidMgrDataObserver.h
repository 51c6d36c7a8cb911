// Observer of the phone manager ("modandroidmgrobserver"), ids 0 to 26.
//
// One callback per id, declared in the order of the host's table (which
// groups ids by argument list); the numbered ones the module never overrides.
// Senders: `phone_events::Name(arguments)`.
#pragma once

#include <string>
#include <vector>

#include "ObserverProtocol.h"

namespace phone_types {
using Keys = std::vector<std::string>;
}  // namespace phone_types

// Each row feeds four expansions: enum value, switch case, callback and sender. The parentheses
// around the parameters keep their commas from splitting the macro argument. A note between rows
// must be a block comment, because the continued lines are joined first and a line comment would
// swallow the remaining rows. An id used twice fails to compile as a duplicate case.
#define JX_ANDROID_MGR_MESSAGES(X)                                                    \
  X(0, PhoneNotice0, (bool value))                                                   \
  X(12, PhoneNotice12, (bool value))                                                 \
  X(16, PhoneNotice16, (bool value))                                                 \
  /* false after a hand-over for download to disk, true after one to the phone. */   \
  X(24, PhoneNotice24, (bool value))                                                 \
  X(1, PhoneNotice1, (const std::string& text))                                      \
  X(2, PhoneStatusChanged, (int status))                                             \
  X(3, PhoneSongsState, (const std::string& text, const Keys& keys, int value))      \
  X(4, PhoneSongsExist, (const std::string& text, const Keys& keys))                 \
  X(5, PhoneNotice5, (int value))                                                    \
  X(9, PhoneNotice9, (int value))                                                    \
  X(6, PhoneDisconnect, ())                                                          \
  X(7, PhoneNotice7, (const std::string& text, int a, int b, int c))                 \
  X(8, PhoneNotice8, (int value, bool flag))                                         \
  X(10, PhoneNotice10, (void* pointer, int value, bool flag))                        \
  X(11, PhoneSelectionClear, ())                                                     \
  X(13, PhoneCheckBoxShow, (bool show))                                              \
  X(14, PhoneNotice14, ())                                                           \
  X(17, PhoneNotice17, ())                                                           \
  X(20, PhoneNotice20, ())                                                           \
  X(21, PhoneNotice21, ())                                                           \
  X(22, PhoneNotice22, ())                                                           \
  X(25, PhoneNotice25, ())                                                           \
  X(15, PhoneNotice15, (const std::vector<int>& items))                              \
  X(18, PhoneNotice18, (const std::vector<int>& a, const std::vector<int>& b))       \
  X(19, PhoneConnectChanged, (bool connected))                                       \
  X(23, PhoneNotice23, (bool a, bool b, bool c))                                     \
  X(26, PhoneNotice26, (void* pointer, int a, int b))

// Takes only the id and name of a row, so row 19 becomes kPhoneConnectChanged = 19 whatever its
// place in the table.
enum class AndroidMgrMessage : int { JX_ANDROID_MGR_MESSAGES(JX_OBSERVER_ENUM) };

// Callbacks have empty bodies, so an observer overrides just the messages it needs. The alias must
// stay in the class, because the callback declarations expanded here name `Keys` unqualified.
class IAndroidMgrDataObserver : public IMessageObserver {
 public:
  using Keys = phone_types::Keys;

  // Id 4 with a text and a key list ends in OnPhoneSongsExist; with the text alone it is dropped
  // before the callback. An id outside the table, such as 27, is reported under
  // "IAndroidMgrDataObserver::OnMessage".
  JX_OBSERVER_DISPATCHER(IAndroidMgrDataObserver,
                         JX_ANDROID_MGR_MESSAGES, JxLib::ReportUnknownMessage)
};

// Must follow the class, since each sender takes its argument types from the callback's member
// pointer. Messages with equal value types, such as PhoneNotice0 and PhoneNotice12, share the kept
// argument lists of a thread; the nesting depth keeps a send made inside a callback off the outer
// one's list.
JX_OBSERVER_SENDERS(phone_events,
                    IAndroidMgrDataObserver, "modandroidmgrobserver", JX_ANDROID_MGR_MESSAGES)
