// The binary side of the form tree.
#include <cstring>

#include "platform/ole/scope_exit.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/form_tree.h"

namespace mev::vcl {
namespace {

// Objects and values count against the same limit, because both recurse on the stack. A root
// object holding a list of integers uses three levels: object, list, element.
constexpr int kMaxDepth = 64;

// Recursive descent over r_, where each method consumes exactly its own part of the stream,
// end-of-list mark included. That leaves the caller's EndOfList looking at its own list.
class TreeReader {
 public:
  explicit TreeReader(std::span<const uint8_t> data) : r_(data) {}

  TFormObject Root() {
    // The signature stands once before the root. Children have none, so Object does not look for
    // it.
    r_.ReadSignature();
    return Object();
  }

 private:
  // One level deeper until the returned scope ends; raises beyond the nesting limit.
  [[nodiscard]] auto Nest() {
    if (depth_ >= kMaxDepth) r_.Error("Form nested too deeply");
    ++depth_;
    return MakeScopeExit([this]() noexcept { --depth_; });
  }

  TFormObject Object() {
    const auto level = Nest();
    TFormObject o;
    // Taken before the prefix is read, so that the offset points at the first byte of the object.
    o.Offset = r_.Position();
    r_.ReadPrefix(o.Flags, o.ChildPos);
    o.ClassName = r_.ReadStr();
    o.Name = r_.ReadStr();
    if (o.ClassName.empty()) r_.Error("Class name expected");
    Props(o.Props);
    while (!r_.EndOfList()) o.Children.push_back(Object());
    r_.ReadListEnd();
    return o;
  }

  // Serves objects and collection items alike. An empty list is just the end mark, which is
  // consumed here.
  void Props(std::vector<TFormProperty>& props) {
    while (!r_.EndOfList()) {
      TFormProperty p;
      p.Offset = r_.Position();
      p.Name = r_.ReadStr();
      if (p.Name.empty()) r_.Error("Property name expected");
      p.Value = Value();
      props.push_back(std::move(p));
    }
    r_.ReadListEnd();
  }

  TFormValue Value() {
    const auto level = Nest();
    TFormValue v;
    v.Offset = r_.Position();
    // NextValue leaves the type in the stream. Branches that read raw content consume it with
    // ReadValue; the others call a typed read that takes the type and the content together.
    v.Type = r_.NextValue();
    switch (v.Type) {
      case TValueType::vaNull:  // the value Null: only after a property name
        r_.ReadValue();
        v.Str = "Null";
        break;
      case TValueType::vaList:
        r_.ReadValue();
        while (!r_.EndOfList()) v.List.push_back(Value());
        r_.ReadListEnd();
        break;
      case TValueType::vaInt8:
      case TValueType::vaInt16:
      case TValueType::vaInt32:
      case TValueType::vaInt64:
        v.Int = r_.ReadInt64();
        break;
      case TValueType::vaExtended:
      case TValueType::vaDate:
        v.Float = r_.ReadFloat();
        break;
      case TValueType::vaSingle:
        v.Float = r_.ReadSingle();
        break;
      // Currency stays an integer scaled by 10000 and never passes through floating point, so no
      // decimals are lost.
      case TValueType::vaCurrency:
        v.Int = r_.ReadCurrency();
        break;
      case TValueType::vaString:
      case TValueType::vaLString:
        v.Str = r_.ReadString();
        break;
      case TValueType::vaUTF8String: {
        r_.ReadValue();
        uint8_t len[4];
        r_.Read(len, 4);
        int32_t n;
        std::memcpy(&n, len, 4);
        // Must come before the casts to size_t, which would turn -1 into an enormous count.
        if (n < 0) r_.Error("Negative string length");
        // Checked before anything is allocated for it.
        if (static_cast<size_t>(n) > r_.Remaining())
          r_.Error("Unexpected end of stream: " + std::to_string(n) + " more bytes expected");
        v.Str.resize(static_cast<size_t>(n));
        r_.Read(v.Str.data(), v.Str.size());
        break;
      }
      case TValueType::vaWString:
        v.Wide = r_.ReadUtf16();
        break;
      case TValueType::vaIdent:
      case TValueType::vaFalse:
      case TValueType::vaTrue:
      case TValueType::vaNil:
        v.Str = r_.ReadIdent();
        break;
      case TValueType::vaBinary:
        v.Bytes = r_.ReadBinary();
        break;
      case TValueType::vaSet:
        v.Idents = r_.ReadSetIdents();
        break;
      case TValueType::vaCollection:
        r_.ReadValue();
        while (!r_.EndOfList()) {
          TFormItem item;
          item.Offset = r_.Position();
          const TValueType t = r_.NextValue();
          // The order number is optional, and an integer type ahead of the item's list is its only
          // sign. Any other type goes straight to ReadListBegin.
          if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32) {
            item.HasOrder = true;
            item.Order.Offset = r_.Position();
            item.Order.Type = t;
            item.Order.Int = r_.ReadInteger();
          }
          r_.ReadListBegin();
          // Consumes the end mark of the item, so the loop condition then sees either the next
          // item or the end of the collection.
          Props(item.Props);
          v.Items.push_back(std::move(item));
        }
        r_.ReadListEnd();
        break;
    }
    return v;
  }

  TReader r_;
  int depth_ = 0;
};

// Mirrors TreeReader step by step: a change to the order of writes here needs the same change
// there.
class TreeWriter {
 public:
  explicit TreeWriter(std::vector<uint8_t>& out) : w_(out) {}

  void Object(const TFormObject& o) {
    w_.WritePrefix(o.Flags, o.ChildPos);
    w_.WriteClassName(o.ClassName);
    w_.WriteStr(o.Name);
    Props(o.Props);
    for (const auto& c : o.Children) Object(c);
    w_.WriteListEnd();
  }

  void Props(const std::vector<TFormProperty>& props) {
    for (const auto& p : props) {
      w_.WriteStr(p.Name);
      Value(p.Value);
    }
    w_.WriteListEnd();
  }

  void Value(const TFormValue& v) {
    switch (v.Type) {
      case TValueType::vaNull:
        w_.WriteIdent("Null");
        break;
      case TValueType::vaList:
        w_.WriteListBegin();
        for (const auto& e : v.List) Value(e);
        w_.WriteListEnd();
        break;
      case TValueType::vaInt8:
      case TValueType::vaInt16:
      case TValueType::vaInt32:
      case TValueType::vaInt64:
        // Only the number is handed over, not v.Type, so the width that was read plays no part in
        // what is written.
        w_.WriteInteger(v.Int);
        break;
      case TValueType::vaExtended:
        w_.WriteFloat(v.Float);
        break;
      case TValueType::vaSingle:
        w_.WriteSingle(static_cast<float>(v.Float));
        break;
      case TValueType::vaDate:
        w_.WriteDate(static_cast<double>(v.Float));
        break;
      case TValueType::vaCurrency:
        w_.WriteCurrency(v.Int);
        break;
      case TValueType::vaString:
      case TValueType::vaLString:
        w_.WriteString(v.Str);
        break;
      case TValueType::vaUTF8String:
        w_.WriteUtf8(v.Str);
        break;
      case TValueType::vaWString:
        w_.WriteUtf16(v.Wide);
        break;
      // The word in Str decides what is written, not v.Type, so whoever builds such a value must
      // fill Str as well, as the binary reader and the text parser do.
      case TValueType::vaIdent:
      case TValueType::vaFalse:
      case TValueType::vaTrue:
      case TValueType::vaNil:
        w_.WriteIdent(v.Str);
        break;
      case TValueType::vaBinary:
        w_.WriteBinary(v.Bytes);
        break;
      case TValueType::vaSet:
        w_.WriteSetIdents(v.Idents);
        break;
      case TValueType::vaCollection:
        w_.WriteValue(TValueType::vaCollection);
        for (const auto& item : v.Items) {
          if (item.HasOrder) w_.WriteInteger(item.Order.Int);
          w_.WriteListBegin();
          // Props writes the end mark of the item. The WriteListEnd after the loop closes the
          // collection itself.
          Props(item.Props);
        }
        w_.WriteListEnd();
        break;
    }
  }

  TWriter w_;
};

}  // namespace

bool IsBinaryForm(std::span<const uint8_t> Data) {
  // The size test comes first so that memcmp never reads past a shorter buffer. The rest of the
  // data is not examined.
  return Data.size() >= 4 && std::memcmp(Data.data(), kFormSignature, 4) == 0;
}

TFormObject ParseBinaryForm(std::span<const uint8_t> Data) {
  return TreeReader(Data).Root();
}

std::vector<uint8_t> WriteBinaryForm(const TFormObject& Root) {
  std::vector<uint8_t> out;
  TreeWriter t(out);
  // Written here and not in Object, which calls itself for children and would repeat it before
  // each one.
  t.w_.WriteSignature();
  t.Object(Root);
  return out;
}

std::string ObjectBinaryToText(std::span<const uint8_t> Data) {
  return WriteTextForm(ParseBinaryForm(Data));
}

// Integer widths are chosen anew from the text, so a form taken to text and back may differ in
// bytes while holding the same values.
std::vector<uint8_t> ObjectTextToBinary(std::string_view Text) {
  return WriteBinaryForm(ParseTextForm(Text));
}

}  // namespace mev::vcl
