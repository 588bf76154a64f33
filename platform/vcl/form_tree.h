// A form as a tree of objects, properties and values, independent of any class: what the
// binary and text form formats both express, and what the converters go through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/filer.h"

namespace mev::vcl {

struct TFormItem;

struct TFormValue {
  TValueType Type = TValueType::vaNull;
  size_t Offset = 0;
  int64_t Int = 0;                  // integers; currency (times 10000)
  long double Float = 0;            // extended, single, date
  std::string Str;                  // 8-bit and UTF-8 strings (bytes), identifiers
  std::u16string Wide;              // wide strings
  std::vector<uint8_t> Bytes;       // binary
  std::vector<std::string> Idents;  // set
  std::vector<TFormValue> List;     // list
  std::vector<TFormItem> Items;     // collection
};

struct TFormProperty {
  std::string Name;
  TFormValue Value;
  size_t Offset = 0;
};

struct TFormItem {
  bool HasOrder = false;
  TFormValue Order;  // an integer in front of the item
  std::vector<TFormProperty> Props;
  size_t Offset = 0;
};

struct TFormObject {
  uint8_t Flags = 0;  // TFilerFlag
  int32_t ChildPos = 0;
  std::string ClassName;
  std::string Name;
  std::vector<TFormProperty> Props;
  std::vector<TFormObject> Children;
  size_t Offset = 0;
};

bool IsBinaryForm(std::span<const uint8_t> Data);

// Binary form format (EReadError on damaged input).
TFormObject ParseBinaryForm(std::span<const uint8_t> Data);
std::vector<uint8_t> WriteBinaryForm(const TFormObject& Root);

// Text form syntax (EParserError with the line on malformed input).
TFormObject ParseTextForm(std::string_view Text);
std::string WriteTextForm(const TFormObject& Root);

// Conversions both ways; converter-written text and writer-made streams survive a round trip
// unchanged.
std::string ObjectBinaryToText(std::span<const uint8_t> Data);
std::vector<uint8_t> ObjectTextToBinary(std::string_view Text);

// The tree of objects, properties and values with the offset of each in the stream.
std::string DumpBinaryForm(std::span<const uint8_t> Data);

}  // namespace mev::vcl
