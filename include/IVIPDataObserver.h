// Observer of the VIP data ("modvipobserver"), ids 0 to 13.
//
// One callback per id, declared in the order of the host's table (which
// groups ids by argument list); the numbered ones the module never overrides.
// Senders: `vip_events::Name(arguments)`.
#pragma once

#include <string>

#include "JxLib/DateTime.h"
#include "ObserverProtocol.h"

class CSongInfoBase;

// File type of a song, sent with a song pointer in message 9.
enum SongFileType : int {};

// First argument of message 8: which VIP window the host should bring up.
enum VipNoticeCode : int {
  kVipNoticeAccelerateGuide = 3,
  kVipNoticeGuide = 4,
};

#define JX_VIP_MESSAGES(X)                                        \
  X(0, VipInfoChanged, ())                                       \
  X(1, VipNotice1, (JxLib::DateTime time))                       \
  X(2, VipNotice2, ())                                           \
  X(4, VipNotice4, ())                                           \
  X(7, VipNotice7, ())                                           \
  X(3, VipNotice3, (std::string text, bool value))               \
  X(5, VipNotice5, (int value))                                  \
  X(6, VipAccelerateChanged, (bool on))                          \
  X(8, VipNotice8, (VipNoticeCode code, int value))              \
  X(9, VipNotice9, (CSongInfoBase* song, SongFileType type))     \
  X(10, VipNotice10, (std::string text))                         \
  X(12, VipNotice12, (std::string text))                         \
  X(11, VipNotice11, (const std::string& text))                  \
  X(13, VipNotice13, (std::string text, int value))

enum class VipMessage : int { JX_VIP_MESSAGES(JX_OBSERVER_ENUM) };

class IVIPDataObserver : public IMessageObserver {
 public:
  JX_OBSERVER_DISPATCHER(IVIPDataObserver, JX_VIP_MESSAGES, JxLib::IgnoreUnknownMessage)
};

JX_OBSERVER_SENDERS(vip_events, IVIPDataObserver, "modvipobserver", JX_VIP_MESSAGES)
