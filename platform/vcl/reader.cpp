/*
 * Rebuilds a tree of components from a binary form stream held in memory. ReadRootComponent checks
 * the signature, finds or creates the root and starts its ReadState; ReadData reads one
 * component's properties and then its children, each through ReadComponent. All readers share the
 * cursor pos_: they look at the type byte first and move past it once it fits. References to other
 * components are queued in fixups_ and set when the whole tree exists, and only then is Loaded
 * called on each component. objectPath_ and propName_ follow the current place for error texts,
 * and propName_ also selects the entry in DefineProperty.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/ole/scope_exit.h"
#include "platform/vcl/collection.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/text_util.h"

namespace mev::vcl {
namespace {

// Deeper nesting than any form needs; it keeps a damaged stream from exhausting the stack.
constexpr int kMaxDepth = 64;

// Copies the bytes because a value may start at any offset, where a direct load could be
// misaligned. They are taken in the machine's own order, so this reads little-endian data on a
// little-endian machine.
template <class T>
T GetLE(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

std::string Describe(TValueType t) {
  return ValueTypeName(t);
}

}  // namespace

const char* ValueTypeName(TValueType t) {
  switch (t) {
    case TValueType::vaNull:
      return "end of list";
    case TValueType::vaList:
      return "list";
    case TValueType::vaInt8:
      return "8-bit integer";
    case TValueType::vaInt16:
      return "16-bit integer";
    case TValueType::vaInt32:
      return "32-bit integer";
    case TValueType::vaExtended:
      return "extended";
    case TValueType::vaString:
      return "string";
    case TValueType::vaIdent:
      return "identifier";
    case TValueType::vaFalse:
      return "False";
    case TValueType::vaTrue:
      return "True";
    case TValueType::vaBinary:
      return "binary";
    case TValueType::vaSet:
      return "set";
    case TValueType::vaLString:
      return "long string";
    case TValueType::vaNil:
      return "nil";
    case TValueType::vaCollection:
      return "collection";
    case TValueType::vaSingle:
      return "single";
    case TValueType::vaCurrency:
      return "currency";
    case TValueType::vaDate:
      return "date";
    case TValueType::vaWString:
      return "wide string";
    case TValueType::vaInt64:
      return "64-bit integer";
    case TValueType::vaUTF8String:
      return "UTF-8 string";
  }
  return "unknown value";
}

// Depth 63 still passes and 64 raises. Objects, collections and skipped values all count, since
// each of them can recurse.
void TReader::CheckNestingLimit() const {
  if (depth_ >= kMaxDepth) Error("Form nested too deeply");
}

TReader::TReader(std::span<const uint8_t> Data, size_t BaseOffset)
    : data_(Data), base_(BaseOffset) {}

TReader::~TReader() = default;

// The offset is taken from the cursor at the moment of the throw. Callers therefore move pos_ back
// to the start of the bad item before calling this. With path "Button1" and property "Caption" the
// text gains "(property Button1.Caption)".
void TReader::Error(const std::string& What) const {
  std::string msg = What;
  if (!propName_.empty()) {
    msg += " (property ";
    if (!objectPath_.empty()) msg += objectPath_ + ".";
    msg += propName_ + ")";
  }
  msg += " at offset " + std::to_string(Position());
  throw EReadError(msg);
}

void TReader::PropertyError(const std::string& What) const {
  Error(What);
}

// Compares with the bytes left instead of adding Count to pos_, which could overflow for a damaged
// length. With 10 bytes and pos_ at 8, a Count of 2 passes and 3 raises. The min keeps the
// subtraction from wrapping if pos_ is beyond the end.
void TReader::Need(size_t Count) const {
  if (Count > data_.size() - std::min(pos_, data_.size()))
    Error("Unexpected end of stream: " + std::to_string(Count) + " more bytes expected");
}

uint8_t TReader::ReadByte() {
  Need(1);
  return data_[pos_++];
}

void TReader::Read(void* Buffer, size_t Count) {
  Need(Count);
  // Buffer may be null for an empty read, and memcpy must not get a null pointer even for zero
  // bytes.
  if (Count != 0) std::memcpy(Buffer, data_.data() + pos_, Count);
  pos_ += Count;
}

// The length is checked before the string is built, so a damaged one raises a read error instead
// of causing a huge allocation.
std::string TReader::ReadLength(size_t Length) {
  Need(Length);
  std::string s(reinterpret_cast<const char*>(data_.data() + pos_), Length);
  pos_ += Length;
  return s;
}

void TReader::ReadSignature() {
  Need(4);
  if (std::memcmp(data_.data() + pos_, kFormSignature, 4) != 0)
    Error("Invalid stream format: the signature TPF0 was expected");
  pos_ += 4;
}

// The prefix is optional. A byte whose upper half is F is one, and its lower half holds the flags:
// 0xF2 gives Flags 2. Another byte, such as 5, is already the length of the class name and stays
// unread.
void TReader::ReadPrefix(uint8_t& Flags, int32_t& ChildPos) {
  Flags = 0;
  ChildPos = 0;
  Need(1);
  if ((data_[pos_] & 0xF0) != 0xF0) return;
  Flags = data_[pos_++] & 0x0F;
  if ((Flags & ffChildPos) != 0) ChildPos = ReadInteger();
}

// Peeks without moving, so the caller can choose a reader by type, and an error still points at
// the type byte.
TValueType TReader::NextValue() {
  Need(1);
  const uint8_t b = data_[pos_];
  if (b > static_cast<uint8_t>(TValueType::vaUTF8String))
    Error("Unknown value type " + std::to_string(b));
  return static_cast<TValueType>(b);
}

TValueType TReader::ReadValue() {
  const TValueType t = NextValue();
  ++pos_;
  return t;
}

// Moves on only after a match; on a mismatch the cursor stays on the type byte.
void TReader::CheckValue(TValueType Value) {
  const TValueType t = NextValue();
  if (t != Value) Error("Expected " + Describe(Value) + " but found " + Describe(t));
  ++pos_;
}

bool TReader::EndOfList() {
  // Raw: an object list holds prefix bytes that are no value type.
  Need(1);
  // The zero byte is not consumed, so each loop over a list is followed by ReadListEnd.
  return data_[pos_] == 0;
}

// Takes whichever integer width the stream holds and extends its sign: the byte 0xFF after vaInt8
// gives -1, not 255.
int64_t TReader::ReadInt64() {
  const TValueType t = NextValue();
  switch (t) {
    case TValueType::vaInt8:
      ++pos_;
      Need(1);
      return GetLE<int8_t>(data_.data() + pos_++);
    case TValueType::vaInt16: {
      ++pos_;
      Need(2);
      const auto v = GetLE<int16_t>(data_.data() + pos_);
      pos_ += 2;
      return v;
    }
    case TValueType::vaInt32: {
      ++pos_;
      Need(4);
      const auto v = GetLE<int32_t>(data_.data() + pos_);
      pos_ += 4;
      return v;
    }
    case TValueType::vaInt64: {
      ++pos_;
      Need(8);
      const auto v = GetLE<int64_t>(data_.data() + pos_);
      pos_ += 8;
      return v;
    }
    default:
      Error("Expected an integer but found " + Describe(t));
  }
}

int32_t TReader::ReadInteger() {
  // Kept so that the error points at the start of the value and not behind it. A 64-bit 3000000000
  // is refused here, while a 64-bit 5 is accepted.
  const size_t at = pos_;
  const int64_t v = ReadInt64();
  if (v < INT32_MIN || v > INT32_MAX) {
    pos_ = at;
    Error("Integer value out of the 32-bit range");
  }
  return static_cast<int32_t>(v);
}

bool TReader::ReadBoolean() {
  const TValueType t = NextValue();
  if (t != TValueType::vaTrue && t != TValueType::vaFalse)
    Error("Expected True or False but found " + Describe(t));
  ++pos_;
  return t == TValueType::vaTrue;
}

// One length byte and then the text, at most 255 bytes, with no type byte in front. Class,
// component and property names are stored this way.
std::string TReader::ReadStr() {
  const uint8_t n = ReadByte();
  return ReadLength(n);
}

std::string TReader::ReadIdent() {
  // False, True, nil and Null have type bytes of their own and carry no text, so the words are put
  // back here. Callers can then look them up like other identifiers.
  const TValueType t = NextValue();
  switch (t) {
    case TValueType::vaIdent:
      ++pos_;
      return ReadStr();
    case TValueType::vaFalse:
      ++pos_;
      return "False";
    case TValueType::vaTrue:
      ++pos_;
      return "True";
    case TValueType::vaNil:
      ++pos_;
      return "nil";
    case TValueType::vaNull:
      ++pos_;
      return "Null";
    default:
      Error("Expected an identifier but found " + Describe(t));
  }
}

std::u16string TReader::ReadUtf16() {
  const TValueType t = NextValue();
  switch (t) {
    case TValueType::vaWString: {
      ++pos_;
      Need(4);
      const auto n = GetLE<int32_t>(data_.data() + pos_);
      if (n < 0) Error("Negative string length");
      pos_ += 4;
      const size_t count = static_cast<size_t>(n);
      // Dividing the bytes left avoids an overflow in count * 2. With 9 bytes left, a count of 5
      // exceeds 4 and Need(10) raises before the string is allocated.
      if (count > (data_.size() - pos_) / 2) Need(count * 2);
      std::u16string s(count, u'\0');
      for (size_t i = 0; i < count; ++i) s[i] = GetLE<uint16_t>(data_.data() + pos_ + 2 * i);
      pos_ += 2 * count;
      return s;
    }
    case TValueType::vaUTF8String: {
      ++pos_;
      Need(4);
      const auto n = GetLE<int32_t>(data_.data() + pos_);
      if (n < 0) Error("Negative string length");
      pos_ += 4;
      return Utf8ToUtf16(ReadLength(static_cast<size_t>(n)));
    }
    case TValueType::vaString:
    case TValueType::vaLString:
      // ReadString and ReadUtf16 call each other, but each passes on only types that the other
      // decodes itself, so the calls end after one step. The type byte must still be unread here.
      return ToUtf16(AnsiToWide(ReadString()));
    default:
      Error("Expected a string but found " + Describe(t));
  }
}

AnsiString TReader::ReadString() {
  const TValueType t = NextValue();
  switch (t) {
    case TValueType::vaString:
      ++pos_;
      return ReadStr();
    case TValueType::vaLString:
    case TValueType::vaUTF8String: {
      ++pos_;
      Need(4);
      const auto n = GetLE<int32_t>(data_.data() + pos_);
      if (n < 0) Error("Negative string length");
      pos_ += 4;
      std::string s = ReadLength(static_cast<size_t>(n));
      // UTF-8 goes through UTF-16 to reach the 8-bit encoding that AnsiString uses. The bytes of a
      // vaLString are returned unchanged.
      if (t == TValueType::vaUTF8String) return WideToAnsi(FromUtf16(Utf8ToUtf16(s)));
      return s;
    }
    case TValueType::vaWString:
      return WideToAnsi(FromUtf16(ReadUtf16()));
    default:
      Error("Expected a string but found " + Describe(t));
  }
}

WideString TReader::ReadWideString() {
  const TValueType t = NextValue();
  if (t == TValueType::vaString || t == TValueType::vaLString) return AnsiToWide(ReadString());
  return FromUtf16(ReadUtf16());
}

long double TReader::ReadFloat() {
  const TValueType t = NextValue();
  switch (t) {
    // The ten bytes are an x87 80-bit value, so long double must have that format. It is wider in
    // memory, and the zeroed buffer gives the padding bytes a defined value.
    case TValueType::vaExtended: {
      ++pos_;
      Need(10);
      long double v = 0;
      uint8_t b[sizeof(long double)] = {};
      std::memcpy(b, data_.data() + pos_, 10);
      std::memcpy(&v, b, sizeof(long double));
      pos_ += 10;
      return v;
    }
    case TValueType::vaSingle:
      // This reader and the ones below check the type byte themselves, so it must not be consumed
      // before the call.
      return ReadSingle();
    case TValueType::vaDate:
      return ReadDate();
    case TValueType::vaCurrency:
      // Currency is an integer count of ten-thousandths: 12500 becomes 1.25.
      return static_cast<long double>(ReadCurrency()) / 10000;
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64:
      return static_cast<long double>(ReadInt64());
    default:
      Error("Expected a floating-point value but found " + Describe(t));
  }
}

float TReader::ReadSingle() {
  CheckValue(TValueType::vaSingle);
  Need(4);
  const auto v = GetLE<float>(data_.data() + pos_);
  pos_ += 4;
  return v;
}

int64_t TReader::ReadCurrency() {
  CheckValue(TValueType::vaCurrency);
  Need(8);
  const auto v = GetLE<int64_t>(data_.data() + pos_);
  pos_ += 8;
  return v;
}

double TReader::ReadDate() {
  CheckValue(TValueType::vaDate);
  Need(8);
  const auto v = GetLE<double>(data_.data() + pos_);
  pos_ += 8;
  return v;
}

// The elements have no count and no type bytes; an empty name, a single zero byte, ends them. An
// empty set is therefore the type byte and one zero.
std::vector<std::string> TReader::ReadSetIdents() {
  CheckValue(TValueType::vaSet);
  std::vector<std::string> idents;
  for (;;) {
    std::string s = ReadStr();
    if (s.empty()) break;
    idents.push_back(std::move(s));
  }
  return idents;
}

int64_t TReader::ReadSet(const TSetType& Type) {
  const size_t at = pos_;
  uint64_t mask = 0;
  for (const std::string& id : ReadSetIdents()) {
    auto v = Type.Element().ValueOf(id);
    // A shift by 64 or more would be undefined, so such an element is refused like an unknown one.
    // Elements 0 and 3 give mask 9. On failure the cursor returns to the start of the set.
    if (!v || *v >= 64) {
      pos_ = at;
      Error("Invalid property value: " + id + " is not an element of " + Type.Name());
    }
    mask |= uint64_t{1} << *v;
  }
  return static_cast<int64_t>(mask);
}

std::vector<uint8_t> TReader::ReadBinary() {
  CheckValue(TValueType::vaBinary);
  Need(4);
  const auto n = GetLE<int32_t>(data_.data() + pos_);
  if (n < 0) Error("Negative binary length");
  pos_ += 4;
  // Checked before the vector is built, since the iterators would otherwise run past the data.
  Need(static_cast<size_t>(n));
  std::vector<uint8_t> bytes(data_.begin() + static_cast<ptrdiff_t>(pos_),
                             data_.begin() + static_cast<ptrdiff_t>(pos_) + n);
  pos_ += static_cast<size_t>(n);
  return bytes;
}

// Steps over one value of any type, using the normal readers where they fit and dropping their
// results. Lists and collections recurse, which is why a nesting level is taken first.
void TReader::SkipValue() {
  const auto level = Nest();
  const TValueType t = NextValue();
  switch (t) {
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
      ++pos_;
      break;
    case TValueType::vaList:
      ++pos_;
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      break;
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64:
      ReadInt64();
      break;
    case TValueType::vaExtended:
    case TValueType::vaSingle:
    case TValueType::vaDate:
    case TValueType::vaCurrency:
      ReadFloat();
      break;
    case TValueType::vaString:
    case TValueType::vaLString:
    case TValueType::vaUTF8String:
      ++pos_;
      // The text is stepped over without the conversion that ReadString would do. Short strings
      // have a one-byte length, the other two a four-byte one.
      if (t == TValueType::vaString) {
        ReadStr();
      } else {
        Need(4);
        const auto n = GetLE<int32_t>(data_.data() + pos_);
        if (n < 0) Error("Negative string length");
        pos_ += 4;
        Need(static_cast<size_t>(n));
        pos_ += static_cast<size_t>(n);
      }
      break;
    case TValueType::vaWString:
      ReadUtf16();
      break;
    case TValueType::vaIdent:
      ReadIdent();
      break;
    case TValueType::vaBinary:
      ReadBinary();
      break;
    case TValueType::vaSet:
      ReadSetIdents();
      break;
    case TValueType::vaCollection:
      ++pos_;
      while (!EndOfList()) {
        // An item may begin with an integer before its property list, the same layout that
        // ReadCollection reads.
        const TValueType n = NextValue();
        if (n == TValueType::vaInt8 || n == TValueType::vaInt16 || n == TValueType::vaInt32)
          ReadInteger();
        ReadListBegin();
        while (!EndOfList()) {
          ReadStr();
          SkipValue();
        }
        ReadListEnd();
      }
      ReadListEnd();
      break;
  }
}

// Called back from an object's DefineProperties, once per entry it declares. Only the entry named
// like propName_ reads, and propHandled_ both stops later entries and tells ReadProperty that the
// value was taken. The write callback is ignored when reading.
void TReader::DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                             const TWriterProc&, bool) {
  if (propHandled_ || !ReadData || !SameText(Name, propName_)) return;
  propHandled_ = true;
  ReadData(*this);
}

void TReader::DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                   const TStreamProc&, bool) {
  if (propHandled_ || !ReadData || !SameText(Name, propName_)) return;
  propHandled_ = true;
  // ReadData works on a stream of its own, whose errors know nothing of the form. The start of the
  // value is kept so that they can be raised again with the property's path and this offset.
  const size_t at = Position();
  TMemoryStream data(ReadBinary());
  try {
    ReadData(data);
  } catch (const EReadError& e) {
    const std::string where = objectPath_.empty() ? Name : objectPath_ + "." + Name;
    throw EReadError(std::string(e.what()) + " in the binary value of " + where + " at offset " +
                     std::to_string(at));
  }
}

// Reads one value in the form that Prop.Kind asks for and passes it to the setter. The setters are
// called without a test, so ReadProperty must have checked Writable() first.
void TReader::ReadPropValue(TPersistent* Instance, const TPropInfo& Prop) {
  TObject& o = *Instance;
  switch (Prop.Kind) {
    case TPropKind::Integer:
      Prop.SetOrd(o, ReadInteger());
      break;
    case TPropKind::Int64:
      Prop.SetOrd(o, ReadInt64());
      break;
    case TPropKind::Enumeration: {
      const TValueType t = NextValue();
      // An enumeration may be stored as a number or as an identifier. A number is checked against
      // Count() here, because no name lookup would catch a bad one.
      if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32) {
        const size_t at = pos_;
        const int32_t v = ReadInteger();
        if (v < 0 || v >= Prop.Enum->Count()) {
          pos_ = at;
          Error("Invalid property value " + std::to_string(v) + " for " + Prop.Enum->Name());
        }
        Prop.SetOrd(o, v);
        break;
      }
      const size_t at = pos_;
      const std::string id = ReadIdent();
      auto v = Prop.Enum->ValueOf(id);
      if (!v) {
        pos_ = at;
        Error("Invalid property value: " + id + " is not a value of " + Prop.Enum->Name());
      }
      Prop.SetOrd(o, *v);
      break;
    }
    case TPropKind::Set:
      Prop.SetOrd(o, ReadSet(*Prop.SetType));
      break;
    case TPropKind::Boolean:
      Prop.SetOrd(o, ReadBoolean() ? 1 : 0);
      break;
    case TPropKind::WordBool:
      // True is -1 for a 16-bit OLE boolean, where the Boolean kind above uses 1.
      Prop.SetOrd(o, ReadBoolean() ? -1 : 0);
      break;
    case TPropKind::Float:
      Prop.SetFloat(o, static_cast<double>(ReadFloat()));
      break;
    case TPropKind::String:
      Prop.SetStr(o, ReadString());
      break;
    case TPropKind::WString:
      Prop.SetWide(o, ReadWideString());
      break;
    case TPropKind::Persistent: {
      const TValueType t = NextValue();
      // The existing sub-object is filled in place and not replaced, so a collection must already
      // be there. Contents of other sub-objects arrive through dotted names or DefineProperties.
      auto* collection = dynamic_cast<TCollection*>(Prop.GetObjectValue(o));
      if (t == TValueType::vaCollection && collection != nullptr) {
        ++pos_;
        ReadCollection(collection, Prop.Name);
      } else if (t == TValueType::vaNil && Prop.SetObjectValue) {
        ++pos_;
        Prop.SetObjectValue(o, nullptr);
      } else {
        Error("Invalid property value: " + Describe(t) + " for an object property");
      }
      break;
    }
    case TPropKind::Component: {
      const TValueType t = NextValue();
      if (t == TValueType::vaNil) {
        ++pos_;
        Prop.SetObjectValue(o, nullptr);
        break;
      }
      const size_t at = Position();
      std::string name = t == TValueType::vaIdent ? ReadIdent() : ReadString();
      // The named component may come later in the stream, so only its name and offset are kept.
      // FixupReferences sets the property once all components exist.
      fixups_.push_back(Fixup{Instance, &Prop, std::move(name), at});
      break;
    }
    case TPropKind::Method: {
      const TValueType t = NextValue();
      if (t == TValueType::vaNil) {
        ++pos_;
        Prop.SetMethod(o, TMethodRef());
        break;
      }
      const size_t at = pos_;
      const std::string name = ReadIdent();
      // Handlers are looked up in the class of the root, not of Instance, and bound to the root: a
      // button's click event leads to a method of its form.
      const TMethodEntry* m =
          lookupRoot_ != nullptr ? lookupRoot_->ClassType().FindMethod(name) : nullptr;
      if (m == nullptr) {
        pos_ = at;
        Error("Method " + name + " not found in " +
              (lookupRoot_ != nullptr ? lookupRoot_->ClassName() : std::string("the form")));
      }
      TMethodRef ref;
      ref.Code = m->Bind(lookupRoot_);
      ref.Data = lookupRoot_;
      ref.Name = m->Name;
      if (!Prop.SetMethod(o, ref)) {
        pos_ = at;
        Error("Method " + name + " does not match the type of the event");
      }
      break;
    }
  }
}

void TReader::ReadProperty(TPersistent* Instance) {
  const size_t start = pos_;
  const std::string fullName = ReadStr();
  // Reading a collection value comes back into this method for each item, so the outer name has to
  // be restored at the end.
  const std::string savedProp = propName_;
  propName_ = fullName;
  if (fullName.empty()) {
    pos_ = start;
    Error("Property name expected");
  }
  // Dotted names reach into owned sub-objects: "Glyph.Data", "Lines.Strings".
  TPersistent* target = Instance;
  // Each pass takes one part off the front. For "Lines.Strings", "Lines" yields the sub-object
  // that becomes target, and "Strings" is left as the property to set on it.
  std::string_view rest = fullName;
  for (size_t dot; (dot = rest.find('.')) != std::string_view::npos;) {
    const std::string part(rest.substr(0, dot));
    const TPropInfo* p = target->ClassType().FindProperty(part);
    auto* sub = p != nullptr && p->Kind == TPropKind::Persistent
                    ? dynamic_cast<TPersistent*>(p->GetObjectValue(*target))
                    : nullptr;
    if (sub == nullptr) Error("Property " + part + " does not exist");
    target = sub;
    rest.remove_prefix(dot + 1);
  }
  const std::string last(rest);
  const TPropInfo* prop = target->ClassType().FindProperty(last);
  try {
    if (prop != nullptr && prop->Writable()) {
      ReadPropValue(target, *prop);
    } else {
      // Saved because the value read inside DefineProperties may contain properties that pass
      // through here again and change the flag.
      const bool savedHandled = propHandled_;
      // Only the last part is compared in DefineProperty, so "Lines.Strings" must be shortened to
      // "Strings" for the call.
      propName_ = last;
      propHandled_ = false;
      target->DefineProperties(*this);
      const bool handled = propHandled_;
      propHandled_ = savedHandled;
      propName_ = fullName;
      // No entry took the value, so its bytes are still unread. The cursor goes back to the name
      // for the error.
      if (!handled) {
        pos_ = start;
        Error("Property " + fullName + " does not exist");
      }
    }
  } catch (const EFilerError&) {
    // Errors of this kind pass unchanged, so that their text is not wrapped a second time by the
    // handler for std::exception below.
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    // A setter that refuses the value: report it where it happened.
    propName_ = fullName;
    Error(std::string("Error reading property value: ") + e.what());
  }
  propName_ = savedProp;
}

void TReader::ReadCollection(TCollection* Collection, std::string_view Name) {
  const auto level = Nest();
  UpdateScope update(*Collection);
  // A stored list replaces the existing items, but an empty one leaves them: with three items
  // present, a stream with two gives two, and a stream with none keeps the three.
  if (!EndOfList()) Collection->Clear();
  for (size_t i = 0; !EndOfList(); ++i) {
    const auto itemPath = EnterItem(Name, i);
    const TValueType t = NextValue();
    // The number in front of an item is read to get past it and then dropped; items are added in
    // stream order.
    if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32)
      ReadInteger();
    TCollectionItem* item = Collection->Add();
    ReadListBegin();
    while (!EndOfList()) ReadProperty(item);
    ReadListEnd();
  }
  ReadListEnd();
  update.End();
}

// Expects two lists, properties and then children, each closed by its own end byte. The error path
// restarts at this component's name and the previous one is put back afterwards.
void TReader::ReadData(TComponent* Instance) {
  const std::string savedPath = objectPath_;
  const std::string savedProp = propName_;
  objectPath_ = Instance->Name();
  propName_.clear();
  while (!EndOfList()) ReadProperty(Instance);
  ReadListEnd();
  propName_.clear();
  {
    // Must be built before parent_ and owner_ change, since it captures their current values. It
    // restores them even when a child throws.
    const auto restore =
        MakeScopeExit([this, savedParent = parent_, savedOwner = owner_]() noexcept {
          parent_ = savedParent;
          owner_ = savedOwner;
        });
    parent_ = Instance->GetChildParent();
    // A null child owner means that the children go to the owner already in use.
    if (TComponent* childOwner = Instance->GetChildOwner()) owner_ = childOwner;
    while (!EndOfList()) ReadComponent(nullptr);
    ReadListEnd();
  }
  objectPath_ = savedPath;
  propName_ = savedProp;
}

// Reads one component with everything below it. A null Component is found or created from the
// header; one that is passed in is filled as it stands.
TComponent* TReader::ReadComponent(TComponent* Component) {
  const auto level = Nest();
  const size_t start = pos_;
  uint8_t flags = 0;
  int32_t childPos = 0;
  ReadPrefix(flags, childPos);
  const std::string className = ReadStr();
  const size_t nameAt = pos_;
  const std::string name = ReadStr();
  if (!IsValidIdent(className)) {
    pos_ = start;
    Error("Invalid class name '" + className + "'");
  }
  TComponent* result = Component;
  bool created = false;
  if (result == nullptr) {
    // An inherited component already exists, so it is looked up by name under owner_ and only
    // changed. The class name in the stream is not used to create a second one.
    if ((flags & ffInherited) != 0) {
      result = owner_ != nullptr ? owner_->FindComponent(name) : nullptr;
      if (result == nullptr) {
        pos_ = nameAt;
        Error("Ancestor for '" + name + "' not found");
      }
    } else {
      const TClassInfo* cls = GetClass(className);
      if (cls == nullptr || !cls->CanCreateComponent()) {
        pos_ = start;
        std::string msg = "Class " + className + " not found";
        // Error adds the path and offset to the text, and its exception is then changed to
        // EClassNotFound so that callers can tell this case apart.
        try {
          Error(msg);
        } catch (const EReadError& e) {
          throw EClassNotFound(e.what());
        }
      }
      result = cls->CreateComponent(owner_);
      created = true;
    }
  }
  try {
    // The states are set before the name, parent and properties, so code reacting to those changes
    // can see that a load is running.
    result->IncludeState(csLoading | csReading);
    if ((flags & ffInline) != 0) result->SetInline(true);
    if (created) {
      try {
        result->SetName(name);
      } catch (const EComponentError& e) {
        pos_ = nameAt;
        Error(e.what());
      }
    }
    result->SetParentComponent(parent_);
    // The order comes after the parent, because it is a place among that parent's children.
    if ((flags & ffChildPos) != 0 && parent_ != nullptr) parent_->SetChildOrder(result, childPos);
    // Added before its own children are read, so loaded_ holds parents ahead of their children,
    // and Loaded is later called in that order.
    loaded_.push_back(result);
    result->ReadState(*this);
    result->ExcludeState(csReading);
  } catch (...) {
    result->ExcludeState(csReading);
    if (created) {
      // The object is about to be deleted, and the handler in ReadRootComponent still walks
      // loaded_. A pointer left there would lead to freed memory. An inherited or passed-in
      // component is not deleted and keeps its entries.
      loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), result), loaded_.end());
      fixups_.erase(std::remove_if(fixups_.begin(), fixups_.end(),
                                   [result](const Fixup& f) { return f.Instance == result; }),
                    fixups_.end());
      delete result;
    }
    throw;
  }
  return result;
}

void TReader::FixupReferences() {
  auto find = [this](const std::string& ref) -> TComponent* {
    const size_t dot = ref.find('.');
    // A plain name means the root itself or one of its components. "Frame1.Edit1" first finds
    // Frame1 in the same way and then looks for Edit1 among the components of Frame1.
    if (dot == std::string::npos) {
      if (SameText(ref, root_->Name())) return root_;
      return root_->FindComponent(ref);
    }
    const std::string first = ref.substr(0, dot);
    const std::string second = ref.substr(dot + 1);
    TComponent* owner = SameText(first, root_->Name()) ? root_ : root_->FindComponent(first);
    return owner != nullptr ? owner->FindComponent(second) : nullptr;
  };
  for (const Fixup& f : fixups_) {
    TComponent* c = find(f.Name);
    // Thrown directly and not through Error, because the cursor has moved on since the reference
    // was read; the saved offset gives the right place.
    if (c == nullptr || !c->InheritsFrom(f.Prop->ClassOf()))
      throw EReadError("Component " + f.Name + " referenced by property " + f.Prop->Name +
                       (c == nullptr ? " not found" : " has the wrong class") + " at offset " +
                       std::to_string(f.Offset));
    f.Prop->SetObjectValue(*f.Instance, c);
  }
  fixups_.clear();
}

TComponent* TReader::ReadRootComponent(TComponent* Root) {
  ReadSignature();
  const size_t start = pos_;
  uint8_t flags = 0;
  int32_t childPos = 0;
  ReadPrefix(flags, childPos);
  const std::string className = ReadStr();
  const size_t nameAt = pos_;
  std::string name = ReadStr();
  if (!IsValidIdent(className)) {
    pos_ = start;
    Error("Invalid class name '" + className + "'");
  }
  bool created = false;
  if (Root == nullptr) {
    const TClassInfo* cls = GetClass(className);
    if (cls == nullptr || !cls->CanCreateComponent()) {
      pos_ = start;
      try {
        Error("Class " + className + " not found");
      } catch (const EReadError& e) {
        throw EClassNotFound(e.what());
      }
    }
    // Created without an owner, so the caller must free the returned root. The created flag makes
    // the handler below delete it if the load fails.
    Root = cls->CreateComponent(nullptr);
    created = true;
  }
  // The root starts in all four roles. parent_ and owner_ change while children are read, whereas
  // root_ and lookupRoot_ keep their value for references and event handlers.
  root_ = Root;
  lookupRoot_ = Root;
  owner_ = Root;
  parent_ = Root;
  loaded_.clear();
  fixups_.clear();
  try {
    Root->IncludeState(csLoading | csReading);
    // A second module of the same name under one owner gets a numbered name.
    if (!name.empty() && Root->Owner() != nullptr && !Root->HasState(csDesigning)) {
      const std::string base = name;
      // If the owner already has "Data1", this tries "Data1_1", then "Data1_2", until a name is
      // free. A root that holds the name itself is no clash.
      for (int i = 1; Root->Owner()->FindComponent(name) != nullptr &&
                      Root->Owner()->FindComponent(name) != Root;
           ++i)
        name = base + "_" + std::to_string(i);
    }
    try {
      Root->SetName(name);
    } catch (const EComponentError& e) {
      pos_ = nameAt;
      Error(e.what());
    }
    loaded_.push_back(Root);
    Root->ReadState(*this);
    Root->ExcludeState(csReading);
    // References are set before the first Loaded call, so each component finds its links in place
    // there.
    FixupReferences();
    for (TComponent* c : loaded_) c->Loaded();
    loaded_.clear();
  } catch (...) {
    // Must run before Root is deleted, since Root is in the list too. A root supplied by the
    // caller survives with whatever was read so far, but no longer marked as loading.
    for (TComponent* c : loaded_) c->ExcludeState(csLoading | csReading);
    loaded_.clear();
    fixups_.clear();
    if (created) delete Root;
    throw;
  }
  return Root;
}

TComponent* ReadComponentFromBytes(std::span<const uint8_t> Data, TComponent* Root) {
  TReader r(Data);
  return r.ReadRootComponent(Root);
}

}  // namespace mev::vcl
