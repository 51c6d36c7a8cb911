// The observer protocol, defined once per interface.
//
// OVERVIEW
// Each observer interface lists its messages in one X-macro table, one row
// per id: `X(id, Name, (parameters))`. The table makes
//  - the typed callback `virtual void OnName(parameters) {}`,
//  - the id enum (`DownloadMessage::kName = id`),
//  - the dispatcher's case, which reads each argument with the reader that
//    the parameter's type chooses and calls `OnName`,
//  - the typed sender `name_events::Name`, which takes exactly the callback's
//    arguments, builds the argument list and sends it to the interface's
//    observer name. A wrong argument type or count does not compile.
// Rows keep the host's declaration order; the ids are given, not counted.
//
// READERS
// A `std::string` parameter (by value or constant reference) takes the text
// reader, a pointer the pointer reader, anything else the value reader. A
// parameter passed by constant reference is handed the value inside the
// argument, not a copy.
//
// SENDING
//   download_events::TaskProgress(list, row, progress, speed, size);  // delivered now
//   download_events::PageReload.Post(100, page);                      // after 100 ms
//   download_events::PageShow.id                                      // the message id
// Senders reach the message manager through AfxGetMessageManager(), keep
// each message's argument list between sends (see PreparedArguments) and
// their observer name as one string, so that, once a message has been sent,
// sending it again allocates nothing (unless a text outgrows the last one).
// A host that passes on a list it received (or a test that sends a malformed
// one) calls `SendArguments(args)` on the sender.
//
// The senders of each interface: download_events, local_music_events,
// main_frame_events, vip_events, phone_events, user_events, charge_events,
// config_events, net_check_events and net_song_events (the page calls for
// "modnetsong_5"). Where code used to write
//   host::Send(names::kObsDownload, names::kMsgPageRefresh, {JxLib::Variant(page)});
//   AfxGetMessageManager()->SendObserverMessage("moddownloadobserver", 10, args);
// it now writes
//   download_events::PageRefresh(page);
//   download_events::TaskProgress(list, row, progress, speed, size);
// and a test on the test host writes host.download_events().TaskProgress(...).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "JxLib/SameText.h"
#include "JxLib/Variant.h"
#include "host/MessageManager.h"

namespace JxLib {

namespace detail {

template <typename T>
const T& DefaultValue() {
  static const T value{};
  return value;
}

}  // namespace detail

// The text reader's result: the held string itself when the argument holds
// one, else the argument's text.
class TextArgument {
 public:
  [[gnu::always_inline]] TextArgument(const ArgumentList& args, size_t index,
                                      const char* where) {
    const Variant* argument = detail::ArgumentAt(args, index, where);
    if (!argument) return;
    if (const std::string* held = argument->As<std::string>()) {
      text_ = held;
      return;
    }
    text_ = &converted_.emplace(argument->ToString());
  }
  TextArgument(const TextArgument&) = delete;
  TextArgument& operator=(const TextArgument&) = delete;

  operator const std::string&() const {
    return text_ ? *text_ : detail::DefaultValue<std::string>();
  }

 private:
  const std::string* text_ = nullptr;
  // Only made when the argument is not a string.
  std::optional<std::string> converted_;
};

namespace detail {

// The value reader without a copy: the held value, or the default.
template <typename T>
[[gnu::always_inline]] inline const T& ValueArgument(const ArgumentList& args, size_t index,
                                                     const char* where) {
  const T* value = HeldArgument<T>(args, index, where);
  return value ? *value : DefaultValue<T>();
}

template <typename Parameter>
[[gnu::always_inline]] inline decltype(auto) ReadArgument(const ArgumentList& args, size_t index,
                                                         const char* where) {
  using Value = std::remove_cvref_t<Parameter>;
  if constexpr (std::is_same_v<Value, std::string>) {
    return TextArgument(args, index, where);
  } else if constexpr (std::is_pointer_v<Value>) {
    return ReadPointer<std::remove_pointer_t<Value>>(args, index, where);
  } else {
    return ValueArgument<Value>(args, index, where);
  }
}

template <typename Callback>
struct CallbackTraits;

template <typename Observer, typename... Parameters>
struct CallbackTraits<void (Observer::*)(Parameters...)> {
  template <auto callback, size_t... index>
  [[gnu::always_inline]] static void Call(Observer* self, [[maybe_unused]] const ArgumentList& args,
                   [[maybe_unused]] const char* where, std::index_sequence<index...>) {
    (self->*callback)(ReadArgument<Parameters>(args, index, where)...);
  }

  // One function per message, so that the dispatcher's switch stays small and
  // jumps straight into the case it needs.
  template <auto callback>
  [[gnu::noinline]] static void Dispatch(Observer* self, const ArgumentList& args,
                                         const char* where) {
    if (!HasArguments(args, sizeof...(Parameters), where)) return;
    Call<callback>(self, args, where, std::index_sequence_for<Parameters...>{});
  }
};

// The argument lists of one message's sends, kept between sends: a send
// that finds the list of its nesting depth in the shape it left it (the
// same count and types; a callback may have changed it) only assigns the
// new values into the holders there, so it neither allocates nor builds or
// destroys holders. A callback may send again before the outer send returns,
// hence one list per depth; sends nested deeper than that use a fresh list.
template <typename... Values>
class PreparedArguments {
 private:
  static constexpr size_t kDepth = 8;
  struct DepthLists {
    ArgumentList by_depth[kDepth];
    size_t depth = 0;
  };
  static DepthLists& ForThisThread() {
    thread_local DepthLists lists;
    return lists;
  }

 public:
  class Use {
   public:
    explicit Use(const Values&... values) : lists_(ForThisThread()) {
      list_ = lists_.depth < kDepth ? &lists_.by_depth[lists_.depth] : &own_.emplace();
      ++lists_.depth;
      if (!Assign(std::index_sequence_for<Values...>{}, values...)) Rebuild(values...);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use() { --lists_.depth; }

    ArgumentList& list() { return *list_; }

   private:
    template <size_t... index>
    bool Assign(std::index_sequence<index...>, const Values&... values) {
      return list_->size() == sizeof...(Values) && (AssignAt<index>(values) && ...);
    }
    template <size_t index, typename Value>
    bool AssignAt(const Value& value) {
      Value* held = (*list_)[index].template As<Value>();
      if (!held) return false;
      // A sender repeats its texts (a list's name): comparing is cheaper
      // than copying.
      if constexpr (std::is_same_v<Value, std::string>) {
        if (SameText(*held, value)) return true;
      }
      *held = value;
      return true;
    }
    void Rebuild(const Values&... values) {
      list_->clear();
      (list_->emplace_back(values), ...);
    }

    DepthLists& lists_;
    ArgumentList* list_;
    // Only made for sends nested deeper than the kept lists.
    std::optional<ArgumentList> own_;
  };
};

}  // namespace detail

// Calls the observer's `callback` with the arguments of `args`, or drops the
// message with the diagnostic "count" when it carries too few.
template <auto callback, typename Observer>
[[gnu::always_inline]] inline void DispatchMessage(Observer* self, const ArgumentList& args,
                                                   const char* where) {
  detail::CallbackTraits<decltype(callback)>::template Dispatch<callback>(self, args, where);
}

// The typed sender of one message (see the header comment).
template <typename Protocol, int message_id, typename Callback>
class ObserverMessage;

template <typename Protocol, int message_id, typename Observer, typename... Parameters>
class ObserverMessage<Protocol, message_id, void (Observer::*)(Parameters...)> {
 public:
  static constexpr int id = message_id;

  void operator()(const std::remove_cvref_t<Parameters>&... values) const {
    typename Arguments::Use arguments(values...);
    SendArguments(arguments.list());
  }

  void Post(int delay_ms, const std::remove_cvref_t<Parameters>&... values) const {
    typename Arguments::Use arguments(values...);
    AfxGetMessageManager()->PostObserverMessage(ObserverName(), id, delay_ms, arguments.list());
  }

  void SendArguments(ArgumentList& args) const {
    AfxGetMessageManager()->SendObserverMessage(ObserverName(), id, args);
  }

  static const std::string& ObserverName() {
    static const std::string name(Protocol::kObserverName);
    return name;
  }

 private:
  using Arguments = detail::PreparedArguments<std::remove_cvref_t<Parameters>...>;
};

// What a dispatcher does with an id outside its table: four interfaces
// report it, the others ignore it.
inline void IgnoreUnknownMessage(const char* where) {}
inline void ReportUnknownMessage(const char* where) { DiagnosticAssert("false", where); }

}  // namespace JxLib

// The dispatcher and the callbacks of an interface, inside its class.
#define JX_OBSERVER_DISPATCHER(Interface, TABLE, on_unknown)          \
  void OnMessage(int id, JxLib::ArgumentList& args) override {        \
    using Self = Interface;                                           \
    static constexpr const char* kWhere = #Interface "::OnMessage";   \
    switch (id) {                                                     \
      TABLE(JX_OBSERVER_CASE)                                         \
      default:                                                        \
        on_unknown(kWhere);                                           \
        return;                                                       \
    }                                                                 \
  }                                                                   \
  TABLE(JX_OBSERVER_CALLBACK)

// The typed senders of an interface: `events::Name(arguments)`.
#define JX_OBSERVER_SENDERS(events, Interface, observer_name, TABLE)      \
  struct events {                                                        \
    struct Protocol {                                                    \
      static constexpr const char* kObserverName = observer_name;        \
    };                                                                   \
    using Observer = Interface;                                          \
    TABLE(JX_OBSERVER_SENDER)                                            \
  };

// Row makers for the tables.
#define JX_OBSERVER_CALLBACK(id, name, parameters) virtual void On##name parameters {}
#define JX_OBSERVER_ENUM(id, name, parameters) k##name = id,
#define JX_OBSERVER_CASE(id, name, parameters)                          \
  case id:                                                              \
    ::JxLib::DispatchMessage<&Self::On##name>(this, args, kWhere); \
    return;
#define JX_OBSERVER_SENDER(id, name, parameters) \
  static constexpr ::JxLib::ObserverMessage<Protocol, id, decltype(&Observer::On##name)> name{};
