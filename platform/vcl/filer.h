// Form streams in the binary form format: TFiler, TReader, TWriter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole/scope_exit.h"
#include "platform/vcl/component.h"
#include "platform/vcl/stream.h"

namespace mev::vcl {

class TCollection;

// Value-type codes of the binary form format.
enum class TValueType : uint8_t {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
};
const char* ValueTypeName(TValueType t);

// Flags of the prefix byte in front of an object's class name.
enum TFilerFlag : uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

inline constexpr uint8_t kFormSignature[4] = {'T', 'P', 'F', '0'};

using TReaderProc = std::function<void(TReader&)>;
using TWriterProc = std::function<void(TWriter&)>;
using TStreamProc = std::function<void(TStream&)>;

class TFiler {
 public:
  virtual ~TFiler() = default;

  TComponent* Root() const { return root_; }
  TComponent* LookupRoot() const { return lookupRoot_; }
  // Form inheritance is not streamed: there is never an ancestor to compare against.
  TPersistent* Ancestor() const { return nullptr; }

  // An entry that the object writes and reads itself; written only when HasData.
  virtual void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                              const TWriterProc& WriteData, bool HasData) = 0;
  // A binary entry (its length, then its bytes).
  virtual void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                                    const TStreamProc& WriteData, bool HasData) = 0;

 protected:
  TComponent* root_ = nullptr;
  TComponent* lookupRoot_ = nullptr;
};

class TWriter : public TFiler {
 public:
  explicit TWriter(std::vector<uint8_t>& Out) : out_(Out) {}

  // Signature, then Root with its properties and children.
  void WriteRootComponent(TComponent* Root);
  void WriteComponent(TComponent* Component);
  void WriteData(TComponent* Instance);
  // Published properties (not equal to their defaults), then the defined entries.
  void WriteProperties(TPersistent* Instance);
  void WriteCollection(TCollection* Value);

  void WriteSignature();
  void WritePrefix(uint8_t Flags, int32_t ChildPos);
  void WriteValue(TValueType Value);
  void WriteListBegin() { WriteValue(TValueType::vaList); }
  void WriteListEnd() { WriteValue(TValueType::vaNull); }
  // The smallest of the 8-, 16-, 32- and 64-bit forms that holds Value.
  void WriteInteger(int64_t Value);
  void WriteBoolean(bool Value);
  // True, False, nil and Null have codes of their own.
  void WriteIdent(const std::string& Ident);
  // 8-bit strings: vaString up to 255 bytes, else vaLString.
  void WriteString(const AnsiString& Value);
  // Wide strings: as 8-bit strings when plain ASCII, else vaWString (UTF-16LE).
  void WriteWideString(const WideString& Value);
  void WriteUtf16(const std::u16string& Value);
  void WriteUtf8(const std::string& Value);
  void WriteFloat(long double Value);
  void WriteSingle(float Value);
  // Currency: the value times 10000.
  void WriteCurrency(int64_t Scaled);
  void WriteDate(double Value);
  void WriteSet(int64_t Mask, const TSetType& Type);
  void WriteSetIdents(const std::vector<std::string>& Idents);
  void WriteBinary(std::span<const uint8_t> Bytes);
  // A name: one length byte, then at most 255 bytes.
  void WriteStr(const std::string& Value);
  // A component's class name: as WriteStr, but shorter than 240 bytes, since a first byte of
  // 0xF0 or more is read as the filer flags of the prefix.
  void WriteClassName(const std::string& Value);
  void Write(const void* Buffer, size_t Count);

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                      const TWriterProc& WriteData, bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                            const TStreamProc& WriteData, bool HasData) override;

  size_t Position() const { return out_.size(); }

 private:
  void WritePropName(const std::string& Name);
  void WriteProperty(TPersistent* Instance, const TPropInfo& Prop);
  std::string ComponentRefName(TComponent* Value) const;

  std::vector<uint8_t>& out_;
  std::string propPath_;
};

// Reads a form stream held in memory; every read is checked against its end, and every
// failure is an EReadError naming what was expected, the property and the offset.
class TReader : public TFiler {
 public:
  explicit TReader(std::span<const uint8_t> Data, size_t BaseOffset = 0);
  ~TReader() override;

  // Reads the form into Root, or, when Root is null, creates the root from the class
  // registry (without owner; the caller owns it).
  TComponent* ReadRootComponent(TComponent* Root);
  // Reads one object: creates it (owned by the root) or, for inherited entries, finds it.
  TComponent* ReadComponent(TComponent* Component);
  void ReadData(TComponent* Instance);
  // One property of Instance (name and value), published or defined.
  void ReadProperty(TPersistent* Instance);
  // The items of a collection whose vaCollection code was read already; errors name the item
  // in the collection property Name.
  void ReadCollection(TCollection* Collection, std::string_view Name = "Items");

  void ReadSignature();
  void ReadPrefix(uint8_t& Flags, int32_t& ChildPos);
  TValueType NextValue();
  TValueType ReadValue();
  void CheckValue(TValueType Value);
  bool EndOfList();
  void ReadListBegin() { CheckValue(TValueType::vaList); }
  void ReadListEnd() { CheckValue(TValueType::vaNull); }
  int32_t ReadInteger();
  int64_t ReadInt64();
  bool ReadBoolean();
  // An identifier, or True, False, nil, Null.
  std::string ReadIdent();
  // Any string kind; wide and UTF-8 values are converted to the 8-bit code page.
  AnsiString ReadString();
  // Any string kind; 8-bit values are taken as the code page.
  WideString ReadWideString();
  std::u16string ReadUtf16();
  long double ReadFloat();
  float ReadSingle();
  int64_t ReadCurrency();
  double ReadDate();
  int64_t ReadSet(const TSetType& Type);
  std::vector<std::string> ReadSetIdents();
  // The bytes of a binary value (vaBinary, 4-byte length, bytes).
  std::vector<uint8_t> ReadBinary();
  std::string ReadStr();
  uint8_t ReadByte();
  void Read(void* Buffer, size_t Count);
  // Skips one value of any kind.
  void SkipValue();

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                      const TWriterProc& WriteData, bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData,
                            const TStreamProc& WriteData, bool HasData) override;

  TComponent* Owner() const { return owner_; }
  TComponent* Parent() const { return parent_; }
  const std::string& PropName() const { return propName_; }
  size_t Position() const { return base_ + pos_; }
  bool AtEnd() const { return pos_ >= data_.size(); }
  size_t Remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }

  [[noreturn]] void Error(const std::string& What) const;

  // Errors name the item Index of the collection property Collection of the current object
  // ("Bar.Buttons[2].Caption") until the returned scope ends.
  [[nodiscard]] auto EnterItem(std::string_view Collection, size_t Index) {
    std::string saved = objectPath_;
    objectPath_ += (objectPath_.empty() ? "" : ".") + std::string(Collection) + "[" +
                   std::to_string(Index) + "]";
    return MakeScopeExit([this, saved = std::move(saved)]() noexcept { objectPath_ = saved; });
  }

  // One level deeper into nested values until the returned scope ends; raises beyond the
  // nesting limit. A defined property that reads nested items of its own takes a level per
  // item, so that a damaged or hostile form cannot exhaust the stack.
  [[nodiscard]] auto Nest() {
    CheckNestingLimit();
    ++depth_;
    return MakeScopeExit([this]() noexcept { --depth_; });
  }

 private:
  struct Fixup {
    TPersistent* Instance;
    const TPropInfo* Prop;
    std::string Name;
    size_t Offset;
  };
  void CheckNestingLimit() const;

  void Need(size_t Count) const;
  std::string ReadLength(size_t Length);
  void ReadPropValue(TPersistent* Instance, const TPropInfo& Prop);
  void FixupReferences();
  [[noreturn]] void PropertyError(const std::string& What) const;

  std::span<const uint8_t> data_;
  size_t base_;
  size_t pos_ = 0;
  int depth_ = 0;
  TComponent* owner_ = nullptr;
  TComponent* parent_ = nullptr;
  std::string propName_;
  std::string objectPath_;
  bool propHandled_ = false;
  std::vector<Fixup> fixups_;
  std::vector<TComponent*> loaded_;
};

// Whole forms in memory.
std::vector<uint8_t> WriteComponentToBytes(TComponent* Root);
TComponent* ReadComponentFromBytes(std::span<const uint8_t> Data, TComponent* Root);

}  // namespace mev::vcl
