#pragma once
// The .reg text format: "Windows Registry Editor Version 5.00", key headers in brackets and one
// line per value ("name"="text", dword:, hex:, hex(N):), read and written as UTF-8. Hive files
// and the export/import of mevreg share it.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/os/registry_value.h"

namespace mev::os {

inline constexpr std::string_view kRegFileSignature = "Windows Registry Editor Version 5.00";

// A line of a .reg text that cannot be read.
class RegTextError : public std::runtime_error {
 public:
  RegTextError(int line, const std::string& reason)
      : std::runtime_error(reason), line_(line), reason_(reason) {}
  int Line() const { return line_; }
  const std::string& Reason() const { return reason_; }

 private:
  int line_;
  std::string reason_;
};

// One statement of a .reg text, in file order.
struct TRegTextEntry {
  enum class TKind { Key, DeleteKey, Value, DeleteValue };
  TKind Kind = TKind::Key;
  std::string KeyPath;  // full path with its root, as written ("HKEY_CURRENT_USER\Software")
  std::string Name;     // value name; empty for the default value ("@")
  TRegValue Value;      // string data is UTF-8
  int Line = 0;
};

// Reads a whole .reg text (UTF-8 with or without a byte order mark, or UTF-16LE with its byte
// order mark, as regedit writes it) and hands every statement to the sink. Bytes that are not
// UTF-8 read as U+FFFD, as Windows converts them, so that what is read is what a save writes.
// Throws RegTextError with the line number when a line cannot be read; the sink may throw
// RegTextError too.
void ParseRegText(std::string_view bytes, const std::function<void(const TRegTextEntry&)>& sink);

// Builds a .reg text. Values go under the key given last.
class TRegTextWriter {
 public:
  // A text without the signature line is a fragment, to be appended to a text that has one.
  explicit TRegTextWriter(bool withSignature = true);
  void Key(std::string_view fullPath);
  void DeleteKey(std::string_view fullPath);                  // [-path]
  void Value(std::string_view name, const TRegValue& value);  // string data is UTF-8
  void DeleteValue(std::string_view name);                    // "name"=-
  const std::string& Text() const { return text_; }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace mev::os
