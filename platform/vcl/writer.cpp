/*
 * Serialises a component tree into a byte vector as tagged binary values. WriteRootComponent
 * writes the signature and starts the tree; WriteComponent hands a component to its own
 * WriteState, and WriteData lays out its header, properties and children. WriteProperties chooses
 * what to store and WriteProperty picks the encoding by property kind. The member propPath_
 * carries the dotted prefix of nested property names, so code that changes it must put it back.
 */
#include <cfloat>
#include <cstring>
#include <utility>

#include "platform/ole/scope_exit.h"
#include "platform/vcl/collection.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/text_util.h"

namespace mev::vcl {

// WriteFloat stores the first 10 bytes of a long double, which make up the whole value in this
// format alone.
static_assert(LDBL_MANT_DIG == 64, "the extended value type needs the x87 80-bit long double");

namespace {
// Appends the bytes of v without a tag. The type of v fixes the width, which is why callers cast
// to the exact size they want.
template <class T>
void PutLE(std::vector<uint8_t>& out, T v) {
  // resize and copy: GCC 12 at -O3 warns falsely about vector::insert of a small array
  const size_t at = out.size();
  out.resize(at + sizeof(T));
  std::memcpy(out.data() + at, &v, sizeof(T));  // the targets are little-endian
}

bool IsAscii(const std::u16string& s) {
  for (char16_t c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

void TWriter::Write(const void* Buffer, size_t Count) {
  // An empty source may come with a null pointer, which memcpy must not be given.
  if (Count == 0) return;
  const size_t at = out_.size();
  out_.resize(at + Count);
  std::memcpy(out_.data() + at, Buffer, Count);
}

void TWriter::WriteSignature() {
  Write(kFormSignature, 4);
}

// No flags means no byte at all. A reader can tell a prefix from the length byte of a class name
// because the prefix has its high four bits set, and WriteClassName keeps lengths below 0xF0.
void TWriter::WritePrefix(uint8_t Flags, int32_t ChildPos) {
  if (Flags == 0) return;
  out_.push_back(static_cast<uint8_t>(0xF0 | (Flags & 0x0F)));
  if ((Flags & ffChildPos) != 0) WriteInteger(ChildPos);
}

void TWriter::WriteValue(TValueType Value) {
  out_.push_back(static_cast<uint8_t>(Value));
}

// Picks the narrowest signed form that holds the value: 127 takes one byte after the tag, while
// 200 exceeds INT8_MAX and takes two, C8 00.
void TWriter::WriteInteger(int64_t Value) {
  if (Value >= INT8_MIN && Value <= INT8_MAX) {
    WriteValue(TValueType::vaInt8);
    PutLE(out_, static_cast<int8_t>(Value));
  } else if (Value >= INT16_MIN && Value <= INT16_MAX) {
    WriteValue(TValueType::vaInt16);
    PutLE(out_, static_cast<int16_t>(Value));
  } else if (Value >= INT32_MIN && Value <= INT32_MAX) {
    WriteValue(TValueType::vaInt32);
    PutLE(out_, static_cast<int32_t>(Value));
  } else {
    WriteValue(TValueType::vaInt64);
    PutLE(out_, Value);
  }
}

void TWriter::WriteBoolean(bool Value) {
  WriteValue(Value ? TValueType::vaTrue : TValueType::vaFalse);
}

// These four words, in upper or lower case, have tags of their own and are stored without text.
void TWriter::WriteIdent(const std::string& Ident) {
  if (SameText(Ident, "False")) {
    WriteValue(TValueType::vaFalse);
  } else if (SameText(Ident, "True")) {
    WriteValue(TValueType::vaTrue);
  } else if (SameText(Ident, "nil")) {
    WriteValue(TValueType::vaNil);
  } else if (SameText(Ident, "Null")) {
    WriteValue(TValueType::vaNull);
  } else {
    WriteValue(TValueType::vaIdent);
    WriteStr(Ident);
  }
}

// Writes a length byte and the characters with no tag, so the length must fit in 0 to 255.
void TWriter::WriteStr(const std::string& Value) {
  if (Value.size() > 255) throw EWriteError("Name too long for a form stream: " + Value);
  out_.push_back(static_cast<uint8_t>(Value.size()));
  Write(Value.data(), Value.size());
}

void TWriter::WriteClassName(const std::string& Value) {
  if (Value.size() >= 0xF0) {
    throw EWriteError("Class name too long for a form stream (" + std::to_string(Value.size()) +
                      " characters, at most 239): " + Value);
  }
  WriteStr(Value);
}

void TWriter::WriteString(const AnsiString& Value) {
  // A length of 255 still fits the one-byte count; from 256 on, the long form with a 32-bit count
  // is used.
  if (Value.size() <= 255) {
    WriteValue(TValueType::vaString);
    out_.push_back(static_cast<uint8_t>(Value.size()));
  } else {
    if (Value.size() > INT32_MAX) throw EWriteError("String too long for a form stream");
    WriteValue(TValueType::vaLString);
    PutLE(out_, static_cast<int32_t>(Value.size()));
  }
  Write(Value.data(), Value.size());
}

void TWriter::WriteUtf16(const std::u16string& Value) {
  // The stored count is in code units, not bytes; halving the limit keeps the byte length within
  // 32 signed bits too.
  if (Value.size() > INT32_MAX / 2) throw EWriteError("String too long for a form stream");
  WriteValue(TValueType::vaWString);
  PutLE(out_, static_cast<int32_t>(Value.size()));
  for (char16_t c : Value) PutLE(out_, static_cast<uint16_t>(c));
}

void TWriter::WriteWideString(const WideString& Value) {
  std::u16string u = ToUtf16(Value);
  // ASCII text loses nothing as single bytes and takes about half the room, so the wide form is
  // kept for text that needs it.
  if (IsAscii(u)) {
    WriteString(std::string(u.begin(), u.end()));
    return;
  }
  WriteUtf16(u);
}

void TWriter::WriteUtf8(const std::string& Value) {
  if (Value.size() > INT32_MAX) throw EWriteError("String too long for a form stream");
  WriteValue(TValueType::vaUTF8String);
  PutLE(out_, static_cast<int32_t>(Value.size()));
  Write(Value.data(), Value.size());
}

void TWriter::WriteFloat(long double Value) {
  WriteValue(TValueType::vaExtended);
  uint8_t b[sizeof(long double)] = {};
  std::memcpy(b, &Value, sizeof(long double));
  // A long double takes more than 10 bytes in memory, and the rest is padding that stays out of
  // the stream.
  Write(b, 10);
}

void TWriter::WriteSingle(float Value) {
  WriteValue(TValueType::vaSingle);
  PutLE(out_, Value);
}

// The integer is stored as given, so the caller must have applied the scale already.
void TWriter::WriteCurrency(int64_t Scaled) {
  WriteValue(TValueType::vaCurrency);
  PutLE(out_, Scaled);
}

void TWriter::WriteDate(double Value) {
  WriteValue(TValueType::vaDate);
  PutLE(out_, Value);
}

// Turns each set bit into the identifier of its number: mask 5 has bits 0 and 2, so the first and
// third identifiers are written. All names are collected before the tag goes out, so a bit without
// an identifier throws with no part of the set value written.
void TWriter::WriteSet(int64_t Mask, const TSetType& Type) {
  std::vector<std::string> idents;
  for (int i = 0; i < 64; ++i) {
    if ((static_cast<uint64_t>(Mask) & (uint64_t{1} << i)) == 0) continue;
    std::string id = Type.Element().IdentOf(i);
    if (id.empty())
      throw EWriteError("Value " + std::to_string(i) + " is not an element of " + Type.Name());
    idents.push_back(std::move(id));
  }
  WriteSetIdents(idents);
}

void TWriter::WriteSetIdents(const std::vector<std::string>& Idents) {
  WriteValue(TValueType::vaSet);
  for (const auto& id : Idents) WriteStr(id);
  // The empty string ends the set, so an empty identifier among the elements would cut it short.
  WriteStr(std::string());
}

void TWriter::WriteBinary(std::span<const uint8_t> Bytes) {
  if (Bytes.size() > INT32_MAX) throw EWriteError("Binary value too long for a form stream");
  WriteValue(TValueType::vaBinary);
  PutLE(out_, static_cast<int32_t>(Bytes.size()));
  Write(Bytes.data(), Bytes.size());
}

void TWriter::WritePropName(const std::string& Name) {
  // With propPath_ "Font." and the name "Color" this writes "Font.Color"; the limit of 255 in
  // WriteStr applies to the joined name.
  WriteStr(propPath_ + Name);
}

// The name is written first, so WriteData has to follow it with a value for the stream to stay
// readable.
void TWriter::DefineProperty(const std::string& Name, const TReaderProc&,
                             const TWriterProc& WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteData(*this);
}

void TWriter::DefineBinaryProperty(const std::string& Name, const TStreamProc&,
                                   const TStreamProc& WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  TMemoryStream data;
  // The data is gathered before the name is written, so a callback that throws leaves no name
  // without a value, and the length is known when WriteBinary needs it.
  WriteData(data);
  WritePropName(Name);
  WriteBinary(data.Bytes());
}

// Value must not be null. A component that is the lookup root, belongs to it or has no owner goes
// by its plain name; one owned by another named component is qualified, as in "Data1.Table1".
std::string TWriter::ComponentRefName(TComponent* Value) const {
  if (Value == lookupRoot_ || Value->Owner() == lookupRoot_ || Value->Owner() == nullptr)
    return Value->Name();
  if (Value->Owner()->Name().empty()) return Value->Name();
  return Value->Owner()->Name() + "." + Value->Name();
}

// A property is a name followed by its value, so cases that may have nothing to write decide that
// before WritePropName.
void TWriter::WriteProperty(TPersistent* Instance, const TPropInfo& Prop) {
  TObject& o = *Instance;
  switch (Prop.Kind) {
    case TPropKind::Integer:
    case TPropKind::Int64:
      WritePropName(Prop.Name);
      WriteInteger(Prop.GetOrd(o));
      break;
    case TPropKind::Enumeration: {
      const int64_t v = Prop.GetOrd(o);
      std::string id = Prop.Enum != nullptr ? Prop.Enum->IdentOf(v) : std::string();
      WritePropName(Prop.Name);
      // A value outside the enumeration's identifiers, or a property without an enumeration type,
      // is stored as a number.
      if (id.empty())
        WriteInteger(v);
      else
        WriteIdent(id);
      break;
    }
    case TPropKind::Set:
      WritePropName(Prop.Name);
      WriteSet(Prop.GetOrd(o), *Prop.SetType);
      break;
    case TPropKind::Boolean:
    case TPropKind::WordBool:
      WritePropName(Prop.Name);
      WriteBoolean(Prop.GetOrd(o) != 0);
      break;
    case TPropKind::Float:
      WritePropName(Prop.Name);
      WriteFloat(Prop.GetFloat(o));
      break;
    case TPropKind::String:
      WritePropName(Prop.Name);
      WriteString(Prop.GetStr(o));
      break;
    case TPropKind::WString:
      WritePropName(Prop.Name);
      WriteWideString(Prop.GetWide(o));
      break;
    case TPropKind::Persistent: {
      auto* sub = dynamic_cast<TPersistent*>(Prop.GetObjectValue(o));
      if (sub == nullptr) break;
      // A collection is a value of its own under one name. Other nested objects have none: their
      // properties are written one by one under dotted names.
      if (auto* c = dynamic_cast<TCollection*>(sub)) {
        WritePropName(Prop.Name);
        WriteCollection(c);
        break;
      }
      std::string saved = propPath_;
      propPath_ += Prop.Name + ".";
      // The prefix is restored even when a nested property throws; otherwise later names would
      // carry it.
      const auto restore = MakeScopeExit([&]() noexcept { propPath_ = std::move(saved); });
      WriteProperties(sub);
      break;
    }
    case TPropKind::Component: {
      auto* c = dynamic_cast<TComponent*>(Prop.GetObjectValue(o));
      if (c == nullptr || c->Name().empty()) break;  // an unnamed component cannot be named
      WritePropName(Prop.Name);
      WriteIdent(ComponentRefName(c));
      break;
    }
    case TPropKind::Method: {
      TMethodRef m = Prop.GetMethod(o);
      if (!m.Assigned() || m.Name.empty()) break;  // code without a published name
      WritePropName(Prop.Name);
      WriteIdent(m.Name);
      break;
    }
  }
}

// Published properties come first, then what DefineProperties adds. Those not stored or equal to
// their default are left out, so a reader must start from the same defaults to get the same
// object.
void TWriter::WriteProperties(TPersistent* Instance) {
  for (const TPropInfo* p : Instance->ClassType().Properties()) {
    if (p->Stored && !p->Stored(*Instance)) continue;
    if (IsDefaultPropValue(*Instance, *p)) continue;
    WriteProperty(Instance, *p);
  }
  Instance->DefineProperties(*this);
}

void TWriter::WriteCollection(TCollection* Value) {
  WriteValue(TValueType::vaCollection);
  if (Value != nullptr) {
    // Names inside an item are relative to that item, so the prefix of the enclosing property is
    // set aside for the loop.
    std::string saved = std::exchange(propPath_, {});
    const auto restore = MakeScopeExit([&]() noexcept { propPath_ = std::move(saved); });
    for (TCollectionItem* item : Value->ItemList()) {
      WriteListBegin();
      WriteProperties(item);
      WriteListEnd();
    }
  }
  // Closes the collection itself, after the items have closed their own lists. A null collection
  // is written as an empty one, the tag followed directly by this end.
  WriteListEnd();
}

void TWriter::WriteData(TComponent* Instance) {
  uint8_t flags = 0;
  if (Instance->HasState(csInline)) flags |= ffInline;
  WritePrefix(flags, 0);
  WriteClassName(Instance->ClassName());
  WriteStr(Instance->Name());
  const std::string saved = propPath_;
  // A component's property names start from its own level, whatever prefix was in force around it.
  propPath_.clear();
  WriteProperties(Instance);
  propPath_ = saved;
  // This end closes the properties and the one after GetChildren closes the children, so a
  // component without children finishes with two ends in a row.
  WriteListEnd();
  Instance->GetChildren([this](TComponent* child) { WriteComponent(child); }, root_);
  WriteListEnd();
}

void TWriter::WriteComponent(TComponent* Component) {
  Component->IncludeState(csWriting);
  // The state flag is taken off again on leaving, also when WriteState throws.
  const auto written =
      MakeScopeExit([Component]() noexcept { Component->ExcludeState(csWriting); });
  Component->WriteState(*this);
}

void TWriter::WriteRootComponent(TComponent* Root) {
  // Both roots must be set before the tree is written: GetChildren is given root_, and
  // ComponentRefName compares owners with lookupRoot_. The signature is written here, once, and
  // not for nested components.
  root_ = Root;
  lookupRoot_ = Root;
  WriteSignature();
  WriteComponent(Root);
}

std::vector<uint8_t> WriteComponentToBytes(TComponent* Root) {
  // The bytes gather in a local vector, so if writing throws, the caller gets no partial stream.
  std::vector<uint8_t> out;
  TWriter w(out);
  w.WriteRootComponent(Root);
  return out;
}

}  // namespace mev::vcl
