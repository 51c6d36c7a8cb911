// Variant: the type-erased value carried by observer messages.
//
// OVERVIEW
// A Variant owns one `placeholder` (null when empty); copying clones it. The
// `holder<T>` template stores a T and converts it to text (`ToString`), to a
// number (`ToDouble`) and to an untyped pointer (`GetPtr`: the address of the
// held value, or the held pointer itself for pointer holders).
//
// READING ARGUMENTS
// Dispatchers read an `ArgumentList` with the three readers at the end of
// this file. The value and pointer readers check the held type: an empty
// Variant, a missing index or a holder of another type is reported through
// the diagnostic facility and yields the reader's default; held bits are
// never reinterpreted. The text reader accepts any holder.
//
// TYPICAL USAGE
//   JxLib::ArgumentList args{JxLib::Variant(std::string("DownloadArea"))};
//   AfxGetMessageManager()->SendObserverMessage("moddownloadobserver", 36, args);
#pragma once

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "JxLib/Diagnostics.h"

namespace JxLib {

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
  } else if constexpr (std::is_pointer_v<T> &&
                       std::is_polymorphic_v<std::remove_pointer_t<T>>) {
    return value ? typeid(*value).name() : typeid(T).name();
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
  explicit holder(T value) : held(std::move(value)) {}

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
  Variant(T value) : content(new holder<std::decay_t<T>>(std::move(value))) {}
  // Literal texts are held as std::string, as the module's senders do.
  Variant(const char* text) : content(new holder<std::string>(text ? text : "")) {}
  Variant(const Variant& other) : content(other.content ? other.content->clone() : nullptr) {}
  Variant(Variant&& other) noexcept : content(std::exchange(other.content, nullptr)) {}
  Variant& operator=(Variant other) noexcept {
    std::swap(content, other.content);
    return *this;
  }
  ~Variant() { delete content; }

  bool empty() const { return content == nullptr; }
  const std::type_info& type() const { return content ? content->type() : typeid(void); }
  std::string ToString() const { return content ? content->ToString() : std::string(); }
  double ToDouble() const { return content ? content->ToDouble() : 0; }
  void* GetPtr() const { return content ? content->GetPtr() : nullptr; }

  // The held value when it is exactly a T, else null.
  template <typename T>
  T* As() const {
    if (!content || content->type() != typeid(T)) return nullptr;
    return &static_cast<holder<T>*>(content)->held;
  }

  placeholder* content = nullptr;
};

using ArgumentList = std::vector<Variant>;

namespace detail {

inline const Variant* ArgumentAt(const ArgumentList& args, size_t index,
                                 const char* where) {
  if (index >= args.size()) {
    DiagnosticAssert("index", where);
    return nullptr;
  }
  if (args[index].empty()) {
    DiagnosticAssert("content", where);
    return nullptr;
  }
  return &args[index];
}

}  // namespace detail

// Value reader: int, bool, enums, DateTime, vectors, sets.
template <typename T>
T ReadValue(const ArgumentList& args, size_t index, const char* where = "ReadValue") {
  const Variant* argument = detail::ArgumentAt(args, index, where);
  if (!argument) return T();
  if (const T* value = argument->As<T>()) return *value;
  DiagnosticAssert("type", where);
  return T();
}

// Pointer reader: the held pointer when the holder holds exactly a T*. It
// goes through GetPtr, so that T may be a type the reader only declares.
template <typename T>
T* ReadPointer(const ArgumentList& args, size_t index, const char* where = "ReadPointer") {
  const Variant* argument = detail::ArgumentAt(args, index, where);
  if (!argument) return nullptr;
  if (argument->type() == typeid(T*)) return static_cast<T*>(argument->GetPtr());
  DiagnosticAssert("type", where);
  return nullptr;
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
  if (args.size() >= count) return true;
  DiagnosticAssert("count", where);
  return false;
}

}  // namespace JxLib
