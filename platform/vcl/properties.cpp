/*
 * Gives run-time access to published properties by name. A typed call finds the entry in the
 * class's property table, compares its kind with the kinds that call accepts, and then runs the
 * accessor kept in the entry, which does the real read or write on the instance. A missing name, a
 * wrong kind or a value rejected here raises EPropertyError. No state is kept between calls, so
 * they may come in any order.
 */
#include "platform/vcl/properties.h"

#include "platform/vcl/errors.h"
#include "platform/vcl/text_util.h"

namespace mev::vcl {
namespace {

// These kinds share the GetOrd and SetOrd accessors, which carry the value as int64_t. A kind
// listed here must have them filled in.
bool IsOrdinal(TPropKind k) {
  switch (k) {
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Boolean:
    case TPropKind::WordBool:
      return true;
    default:
      return false;
  }
}

// Callers have already found the entry and worked out ok_kind from its Kind. This turns a false
// flag into the exception, and they ignore the returned reference.
const TPropInfo& Checked(const TObject& o, std::string_view name, bool ok_kind) {
  const TPropInfo& p = GetPropInfo(o, name);
  if (!ok_kind)
    throw EPropertyError("Property " + std::string(name) + " of " + o.ClassName() +
                         " is not of that kind");
  return p;
}

// Does not return, so a caller can test for an empty setter on one line and call that setter on
// the next.
[[noreturn]] void ReadOnly(const TObject& o, const TPropInfo& p) {
  throw EPropertyError("Property " + p.Name + " of " + o.ClassName() + " is read-only");
}

}  // namespace

// Turns a failed lookup into an exception, so callers use the reference without a null test.
// IsPublishedProp asks the same question without throwing.
const TPropInfo& GetPropInfo(const TObject& Instance, std::string_view Name) {
  const TPropInfo* p = Instance.ClassType().FindProperty(Name);
  if (p == nullptr)
    throw EPropertyError("Property " + std::string(Name) + " does not exist in " +
                         Instance.ClassName());
  return *p;
}

bool IsPublishedProp(const TObject& Instance, std::string_view Name) {
  return Instance.ClassType().FindProperty(Name) != nullptr;
}

int64_t GetOrdProp(TObject& Instance, std::string_view Name) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  Checked(Instance, Name, IsOrdinal(p.Kind));
  return p.GetOrd(Instance);
}

void SetOrdProp(TObject& Instance, std::string_view Name, int64_t Value) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  Checked(Instance, Name, IsOrdinal(p.Kind));
  if (!p.SetOrd) ReadOnly(Instance, p);
  // Values run from 0 to Count() - 1: with three identifiers, 2 is accepted while 3 and -1 are
  // refused before the setter sees them.
  if (p.Kind == TPropKind::Enumeration && (Value < 0 || Value >= p.Enum->Count()))
    throw EPropertyError("Value " + std::to_string(Value) + " out of the range of " +
                         p.Enum->Name());
  p.SetOrd(Instance, Value);
}

std::string GetEnumProp(TObject& Instance, std::string_view Name) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  Checked(Instance, Name, p.Kind == TPropKind::Enumeration);
  return p.Enum->IdentOf(p.GetOrd(Instance));
}

void SetEnumProp(TObject& Instance, std::string_view Name, std::string_view Ident) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  Checked(Instance, Name, p.Kind == TPropKind::Enumeration);
  // The identifier is resolved before the read-only test, so an unknown one is reported first even
  // when the property has no setter.
  auto v = p.Enum->ValueOf(Ident);
  if (!v) throw EPropertyError(std::string(Ident) + " is not a value of " + p.Enum->Name());
  if (!p.SetOrd) ReadOnly(Instance, p);
  p.SetOrd(Instance, *v);
}

std::string GetSetProp(TObject& Instance, std::string_view Name) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  Checked(Instance, Name, p.Kind == TPropKind::Set);
  // Unsigned, so that bit 63 can be tested like the others.
  const auto mask = static_cast<uint64_t>(p.GetOrd(Instance));
  std::string r = "[";
  for (int i = 0; i < 64; ++i) {
    if ((mask & (uint64_t{1} << i)) == 0) continue;
    // The text starts as "[", so a length above 1 means an element is already there. Mask 5 gives
    // elements 0 and 2 with one comma between them, and mask 0 gives "[]".
    if (r.size() > 1) r += ",";
    r += p.SetType->Element().IdentOf(i);
  }
  return r + "]";
}

void SetSetProp(TObject& Instance, std::string_view Name, std::string_view Value) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  Checked(Instance, Name, p.Kind == TPropKind::Set);
  std::string_view s = Value;
  // Each bracket is optional and stripped by itself, so "[a,b]" and "a,b" give the same mask.
  if (!s.empty() && s.front() == '[') s.remove_prefix(1);
  if (!s.empty() && s.back() == ']') s.remove_suffix(1);
  uint64_t mask = 0;
  while (!s.empty()) {
    const size_t comma = s.find(',');
    // Without a further comma, find returns npos and substr takes the whole rest; the break below
    // then ends the loop.
    std::string_view id = s.substr(0, comma);
    while (!id.empty() && id.front() == ' ') id.remove_prefix(1);
    while (!id.empty() && id.back() == ' ') id.remove_suffix(1);
    // Empty elements are skipped, so "a,,b" reads like "a,b" and "[]" clears the set.
    if (!id.empty()) {
      auto v = p.SetType->Element().ValueOf(id);
      if (!v) throw EPropertyError(std::string(id) + " is not an element of " + p.SetType->Name());
      mask |= uint64_t{1} << *v;
    }
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  if (!p.SetOrd) ReadOnly(Instance, p);
  p.SetOrd(Instance, static_cast<int64_t>(mask));
}

double GetFloatProp(TObject& Instance, std::string_view Name) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  Checked(Instance, Name, p.Kind == TPropKind::Float);
  return p.GetFloat(Instance);
}

void SetFloatProp(TObject& Instance, std::string_view Name, double Value) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  Checked(Instance, Name, p.Kind == TPropKind::Float);
  if (!p.SetFloat) ReadOnly(Instance, p);
  p.SetFloat(Instance, Value);
}

AnsiString GetStrProp(TObject& Instance, std::string_view Name) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  if (p.Kind == TPropKind::WString) return WideToAnsi(p.GetWide(Instance));
  Checked(Instance, Name, p.Kind == TPropKind::String);
  return p.GetStr(Instance);
}

void SetStrProp(TObject& Instance, std::string_view Name, const AnsiString& Value) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  // The wide kind must be handled before Checked, which would reject it.
  if (p.Kind == TPropKind::WString) {
    if (!p.SetWide) ReadOnly(Instance, p);
    p.SetWide(Instance, AnsiToWide(Value));
    return;
  }
  Checked(Instance, Name, p.Kind == TPropKind::String);
  if (!p.SetStr) ReadOnly(Instance, p);
  p.SetStr(Instance, Value);
}

WideString GetWideStrProp(TObject& Instance, std::string_view Name) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  if (p.Kind == TPropKind::String) return AnsiToWide(p.GetStr(Instance));
  Checked(Instance, Name, p.Kind == TPropKind::WString);
  return p.GetWide(Instance);
}

void SetWideStrProp(TObject& Instance, std::string_view Name, const WideString& Value) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  if (p.Kind == TPropKind::String) {
    if (!p.SetStr) ReadOnly(Instance, p);
    p.SetStr(Instance, WideToAnsi(Value));
    return;
  }
  Checked(Instance, Name, p.Kind == TPropKind::WString);
  if (!p.SetWide) ReadOnly(Instance, p);
  p.SetWide(Instance, Value);
}

TObject* GetObjectProp(TObject& Instance, std::string_view Name) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  Checked(Instance, Name, p.Kind == TPropKind::Persistent || p.Kind == TPropKind::Component);
  return p.GetObjectValue(Instance);
}

void SetObjectProp(TObject& Instance, std::string_view Name, TObject* Value) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  Checked(Instance, Name, p.Kind == TPropKind::Persistent || p.Kind == TPropKind::Component);
  if (!p.SetObjectValue) ReadOnly(Instance, p);
  // Null passes and clears the reference. Another object must descend from the declared class.
  if (Value != nullptr && !Value->InheritsFrom(p.ClassOf()))
    throw EPropertyError("A " + Value->ClassName() + " cannot be assigned to " + p.Name);
  p.SetObjectValue(Instance, Value);
}

TMethodRef GetMethodProp(TObject& Instance, std::string_view Name) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  Checked(Instance, Name, p.Kind == TPropKind::Method);
  return p.GetMethod(Instance);
}

void SetMethodProp(TObject& Instance, std::string_view Name, const TMethodRef& Value) {
  const TPropInfo& p = GetPropInfo(Instance, Name);
  Checked(Instance, Name, p.Kind == TPropKind::Method);
  // The setter itself compares signatures and answers false when they differ, so the mismatch is
  // found only by trying.
  if (!p.SetMethod(Instance, Value))
    throw EPropertyError("The method does not match the type of " + p.Name);
}

bool IsDefaultPropValue(TObject& o, const TPropInfo& p) {
  switch (p.Kind) {
    case TPropKind::WordBool:
      // Compares truth, not numbers: a value of 1 equals a default of -1.
      return p.OrdDefault && ((p.GetOrd(o) != 0) == (*p.OrdDefault != 0));
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Boolean:
      // Without a declared default the empty optional makes this false, so the property counts as
      // one to be written.
      return p.OrdDefault && p.GetOrd(o) == *p.OrdDefault;
    case TPropKind::String:
      return p.StrDefault && p.GetStr(o) == *p.StrDefault;
    case TPropKind::WString:
      return p.WideDefault && p.GetWide(o) == *p.WideDefault;
    case TPropKind::Component:
      // References and events have an implied default of nothing, with no entry in the table for
      // it.
      return p.GetObjectValue(o) == nullptr;
    case TPropKind::Method:
      return !p.GetMethod(o).Assigned();
    // Float and Persistent end here and never count as default, whatever their value.
    default:
      return false;
  }
}

}  // namespace mev::vcl
