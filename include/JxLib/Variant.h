// Variant: the type-erased value carried by observer messages.
//
// OVERVIEW
// A Variant owns one `placeholder` (null when empty); copying clones it. The
// `holder<T>` template stores a T and converts it to text (`ToString`), to a
// number (`ToDouble`) and to an untyped pointer (`GetPtr`: the address of the
// held value, or the held pointer itself for pointer holders).
//
// COST
// Messages are sent many times a second to many observers, so a Variant
// keeps a holder that fits (numbers, pointers, strings, vectors, sets) inside
// itself instead of on the heap, and remembers the held type, so that a
// reader checks it without a virtual call. `content` points at the holder
// wherever it lives; only Variant itself sets it.
//
// READING ARGUMENTS
// Dispatchers read an `ArgumentList` with the three readers at the end of
// this file. The value and pointer readers check the held type: an empty
// Variant, a missing index or a holder of another type is reported through
// the diagnostic facility and yields the reader's default; held bits are
// never reinterpreted. The text reader accepts any holder.
//
// TYPICAL USAGE
// Senders use the typed senders of the observer interfaces (see
// ObserverProtocol.h); a host that passes on a list from outside builds one:
//   JxLib::ArgumentList args{JxLib::Variant(std::string("DownloadArea"))};
#pragma once

#include <cstddef>
#include <cstdio>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "JxLib/Diagnostics.h"

class CSongInfoBase;

namespace JxLib {

// The name of the song's run-time type, which a song pointer's text is.
// Defined beside the song records, so that holders of song pointers need
// no complete song type.
std::string RunTimeTypeName(const CSongInfoBase& song);

class placeholder {
 public:
  virtual ~placeholder() = default;
  virtual const std::type_info& type() const = 0;
  virtual placeholder* clone() const = 0;
  virtual std::string ToString() const = 0;
  virtual double ToDouble() const = 0;
  virtual void* GetPtr() = 0;
};

namespace detail {

inline double ParseNumber(const std::string& text) {
  std::istringstream stream(text);
  double value = 0;
  if (!(stream >> value)) return 0;
  return value;
}

template <typename T>
std::string ValueText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_same_v<T, int>) {
    char buffer[12];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    return buffer;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_same_v<T, std::string*> ||
                       std::is_same_v<T, const std::string*>) {
    return value ? *value : std::string();
  } else if constexpr (std::is_same_v<T, CSongInfoBase*> ||
                       std::is_same_v<T, const CSongInfoBase*>) {
    return value ? RunTimeTypeName(*value) : typeid(T).name();
  } else if constexpr (std::is_arithmetic_v<T>) {
    return std::to_string(value);
  } else {
    return typeid(T).name();
  }
}

template <typename T>
double ValueNumber(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? 1.0 : 0.0;
  } else if constexpr (std::is_arithmetic_v<T>) {
    return static_cast<double>(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return ParseNumber(value);
  } else if constexpr (std::is_same_v<T, std::string*> ||
                       std::is_same_v<T, const std::string*>) {
    return value ? ParseNumber(*value) : 0;
  } else {
    return 0;
  }
}

}  // namespace detail

template <typename T>
class holder : public placeholder {
 public:
  explicit holder(const T& value) : held(value) {}
  explicit holder(T&& value) : held(std::move(value)) {}

  const std::type_info& type() const override { return typeid(T); }
  placeholder* clone() const override { return new holder(held); }
  std::string ToString() const override { return detail::ValueText(held); }
  double ToDouble() const override { return detail::ValueNumber(held); }
  void* GetPtr() override {
    if constexpr (std::is_pointer_v<T>) {
      return const_cast<void*>(static_cast<const void*>(held));
    } else {
      return &held;
    }
  }

  T held;
};

class Variant {
 public:
  Variant() = default;
  template <typename T,
            typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, Variant>>>
  Variant(T&& value) {
    Emplace<std::decay_t<T>>(std::forward<T>(value));
  }
  // Literal texts are held as std::string, as the module's senders do.
  Variant(const char* text) { Emplace<std::string>(text ? text : ""); }
  Variant(const Variant& other) { CopyFrom(other); }
  Variant(Variant&& other) noexcept { MoveFrom(other); }
  Variant& operator=(const Variant& other) {
    if (this == &other) return *this;
    Variant copy(other);
    return *this = std::move(copy);
  }
  Variant& operator=(Variant&& other) noexcept {
    if (this == &other) return *this;
    Reset();
    MoveFrom(other);
    return *this;
  }
  ~Variant() { Reset(); }

  bool empty() const { return content == nullptr; }
  const std::type_info& type() const { return content ? *type_ : typeid(void); }
  std::string ToString() const { return content ? content->ToString() : std::string(); }
  double ToDouble() const { return content ? content->ToDouble() : 0; }
  void* GetPtr() const { return content ? content->GetPtr() : nullptr; }

  // The held value when it is exactly a T, else null. The address check
  // settles nearly every read (an empty Variant has no type); the name
  // comparison behind it covers type descriptors that another library made.
  template <typename T>
  [[gnu::always_inline]] T* As() const {
    if (type_ != &typeid(T)) [[unlikely]] {
      if (!content || !SameType(*type_, typeid(T))) return nullptr;
    }
    return &static_cast<holder<T>*>(content)->held;
  }

  placeholder* content = nullptr;

 private:
  // Room for a holder of a string or a vector; a Variant is 64 bytes.
  static constexpr std::size_t kInlineSize = 40;

  [[gnu::noinline]] static bool SameType(const std::type_info& held,
                                         const std::type_info& wanted) {
    return held == wanted;
  }

  // How a holder that lives inside a Variant is copied and moved into
  // another Variant's storage.
  struct InlineOps {
    placeholder* (*copy)(const placeholder& from, void* to);
    placeholder* (*move)(placeholder& from, void* to);
    // Its destructor has no effect, so dropping it costs nothing.
    bool trivial;
  };

  template <typename T>
  static constexpr bool kFitsInline = sizeof(holder<T>) <= kInlineSize &&
                                      alignof(holder<T>) <= alignof(void*) &&
                                      std::is_nothrow_move_constructible_v<T>;

  template <typename T>
  static constexpr InlineOps kInlineOps{
      [](const placeholder& from, void* to) -> placeholder* {
        return ::new (to) holder<T>(static_cast<const holder<T>&>(from).held);
      },
      [](placeholder& from, void* to) -> placeholder* {
        auto& source = static_cast<holder<T>&>(from);
        placeholder* moved = ::new (to) holder<T>(std::move(source.held));
        source.~holder<T>();
        return moved;
      },
      std::is_trivially_destructible_v<T>,
  };

  // The value as the holder takes it: itself, or converted to a T.
  template <typename T, typename Value>
  static decltype(auto) AsHeld(Value&& value) {
    if constexpr (std::is_same_v<std::remove_cvref_t<Value>, T>) {
      return std::forward<Value>(value);
    } else {
      return T(std::forward<Value>(value));
    }
  }

  template <typename T, typename Value>
  void Emplace(Value&& value) {
    if constexpr (kFitsInline<T>) {
      content = ::new (static_cast<void*>(storage_))
          holder<T>(AsHeld<T>(std::forward<Value>(value)));
      inline_ = &kInlineOps<T>;
    } else {
      content = new holder<T>(AsHeld<T>(std::forward<Value>(value)));
    }
    type_ = &typeid(T);
  }

  void CopyFrom(const Variant& other) {
    if (!other.content) return;
    inline_ = other.inline_;
    content = inline_ ? inline_->copy(*other.content, storage_) : other.content->clone();
    type_ = other.type_;
  }

  void MoveFrom(Variant& other) noexcept {
    if (!other.content) return;
    type_ = other.type_;
    inline_ = other.inline_;
    content = inline_ ? inline_->move(*other.content, storage_) : other.content;
    other.content = nullptr;
    other.type_ = nullptr;
    other.inline_ = nullptr;
  }

  void Reset() noexcept {
    if (!content) return;
    if (!inline_) {
      delete content;
    } else if (!inline_->trivial) {
      content->~placeholder();
    }
    content = nullptr;
    type_ = nullptr;
    inline_ = nullptr;
  }

  // Null exactly when `content` is.
  const std::type_info* type_ = nullptr;
  const InlineOps* inline_ = nullptr;
  alignas(void*) unsigned char storage_[kInlineSize];
};

using ArgumentList = std::vector<Variant>;

namespace detail {

// Says why an argument cannot be read; kept off the readers' path.
[[gnu::cold, gnu::noinline]] inline void ReportUnreadable(const char* expression,
                                                          const char* where) {
  DiagnosticAssert(expression, where);
}

[[gnu::always_inline]] inline const Variant* ArgumentAt(const ArgumentList& args, size_t index,
                                 const char* where) {
  if (index >= args.size()) [[unlikely]] {
    ReportUnreadable("index", where);
    return nullptr;
  }
  if (args[index].empty()) [[unlikely]] {
    ReportUnreadable("content", where);
    return nullptr;
  }
  return &args[index];
}

// Argument `index` when it holds exactly a T, else null after a report.
template <typename T>
[[gnu::always_inline]] inline const T* HeldArgument(const ArgumentList& args, size_t index,
                                                    const char* where) {
  if (index >= args.size()) [[unlikely]] {
    ReportUnreadable("index", where);
    return nullptr;
  }
  const Variant& argument = args[index];
  if (const T* value = argument.As<T>()) [[likely]] {
    return value;
  }
  ReportUnreadable(argument.empty() ? "content" : "type", where);
  return nullptr;
}

}  // namespace detail

// Value reader: int, bool, enums, DateTime, vectors, sets.
template <typename T>
T ReadValue(const ArgumentList& args, size_t index, const char* where = "ReadValue") {
  const T* value = detail::HeldArgument<T>(args, index, where);
  return value ? *value : T();
}

// Pointer reader: the held pointer when the holder holds exactly a T*. T may
// be a type the reader only declares.
template <typename T>
T* ReadPointer(const ArgumentList& args, size_t index, const char* where = "ReadPointer") {
  T* const* value = detail::HeldArgument<T*>(args, index, where);
  return value ? *value : nullptr;
}

// Text reader: any holder's text.
inline std::string ReadText(const ArgumentList& args, size_t index,
                            const char* where = "ReadText") {
  const Variant* argument = detail::ArgumentAt(args, index, where);
  return argument ? argument->ToString() : std::string();
}

// True when the message carries at least `count` arguments; otherwise the
// message is reported and the dispatcher drops it.
inline bool HasArguments(const ArgumentList& args, size_t count, const char* where) {
  if (args.size() >= count) [[likely]] {
    return true;
  }
  detail::ReportUnreadable("count", where);
  return false;
}

}  // namespace JxLib
