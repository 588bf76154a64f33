// One published property: its name, kind, accessors, declared default and stored test.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/vcl/events.h"
#include "platform/vcl/system.h"
#include "platform/vcl/type_info.h"

namespace mev::vcl {

class TObject;
class TClassInfo;

enum class TPropKind {
  Integer,  // 32-bit signed
  Int64,
  Float,        // double, streamed as extended
  Enumeration,  // streamed by identifier
  Set,          // bit mask, streamed as a list of identifiers
  Boolean,
  WordBool,    // 16-bit OLE boolean: -1 true, 0 false, compared by truth
  String,      // 8-bit string (AnsiString)
  WString,     // UTF-16 string (WideString)
  Persistent,  // owned sub-object (strings, collections, bitmaps ...)
  Component,   // reference to another component, streamed by name
  Method,      // event, streamed by the method's name
};

struct TPropInfo {
  std::string Name;
  TPropKind Kind = TPropKind::Integer;
  const TEnumType* Enum = nullptr;    // Enumeration
  const TSetType* SetType = nullptr;  // Set
  // Persistent, Component: the declared class (a function, so that a class may refer to itself)
  const TClassInfo& (*ClassOf)() = nullptr;

  std::function<int64_t(TObject&)> GetOrd;  // Integer, Int64, Enumeration, Set, Boolean, WordBool
  std::function<void(TObject&, int64_t)> SetOrd;
  std::function<double(TObject&)> GetFloat;
  std::function<void(TObject&, double)> SetFloat;
  std::function<AnsiString(TObject&)> GetStr;
  std::function<void(TObject&, const AnsiString&)> SetStr;
  std::function<WideString(TObject&)> GetWide;
  std::function<void(TObject&, const WideString&)> SetWide;
  std::function<TObject*(TObject&)> GetObjectValue;  // Persistent, Component
  std::function<void(TObject&, TObject*)> SetObjectValue;
  std::function<TMethodRef(TObject&)> GetMethod;
  // False when the code has another signature.
  std::function<bool(TObject&, const TMethodRef&)> SetMethod;

  std::optional<int64_t> OrdDefault;  // ordinal kinds; none means always stored
  std::optional<AnsiString> StrDefault;
  std::optional<WideString> WideDefault;
  std::function<bool(TObject&)> Stored;  // empty: stored

  bool Writable() const;
};

}  // namespace mev::vcl
