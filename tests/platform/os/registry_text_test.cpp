// The .reg text format as regedit writes and reads it: what every kind of line means, and
// that what the writer produces reads back the same.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/os/reg_text.h"

namespace mev::os {
namespace {

// One entry as text: "key PATH", "delete-key PATH", "value NAME TYPE HEX", "delete-value NAME".
std::string Describe(const TRegTextEntry& e) {
  switch (e.Kind) {
    case TRegTextEntry::TKind::Key:
      return "key " + e.KeyPath;
    case TRegTextEntry::TKind::DeleteKey:
      return "delete-key " + e.KeyPath;
    case TRegTextEntry::TKind::DeleteValue:
      return "delete-value " + e.Name;
    case TRegTextEntry::TKind::Value: {
      // The type goes out in decimal and each data byte as two hex digits, so "x" stored under s
      // reads "value s 1 78". An empty name leaves two spaces in a row, as in "value  1 64".
      std::string out = "value " + e.Name + " " + std::to_string(e.Value.Type) + " ";
      // Two hex digits and the terminating zero take three bytes, so four are enough for a
      // uint8_t.
      char buffer[4];
      for (uint8_t b : e.Value.Data) {
        std::snprintf(buffer, sizeof buffer, "%02x", b);
        out += buffer;
      }
      return out;
    }
  }
  return "?";
}

// Entries are collected in the order the callback gets them. A RegTextError passes through to the
// caller, and the entries gathered before it are lost with the local vector.
std::vector<std::string> Parse(const std::string& text) {
  std::vector<std::string> out;
  ParseRegText(text, [&](const TRegTextEntry& e) { out.push_back(Describe(e)); });
  return out;
}

struct TextCase {
  const char* what;
  std::string text;
  std::vector<std::string> entries;
};

TEST(RegText, ReadsEveryKindOfLine) {
  // The head ends inside an open key, because a value line needs one. That is why the cases built
  // on it expect the key entry first; the signature and blank lines yield no entry.
  const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n";
  // Strings come out as UTF-8 without their terminator: 25,00,fc,00,00,00 is "%", U+00FC and a
  // zero, giving 25 c3 bc. In a list each item keeps its own zero and only the closing one goes,
  // giving 61 00 62 00. A dword is stored low byte first, and the type in hex(b) is hexadecimal,
  // so it shows as 11.
  const std::vector<TextCase> cases = {
      {"string", head + "\"s\"=\"x\"\r\n", {"key HKEY_CURRENT_USER\\A", "value s 1 78"}},
      {"escapes",
       head + "\"a\\\"b\"=\"c:\\\\d\\\"\"\r\n",
       {"key HKEY_CURRENT_USER\\A", "value a\"b 1 633a5c6422"}},
      {"default value", head + "@=\"d\"\r\n", {"key HKEY_CURRENT_USER\\A", "value  1 64"}},
      {"dword",
       head + "\"n\"=dword:0000002A\r\n",
       {"key HKEY_CURRENT_USER\\A", "value n 4 2a000000"}},
      {"binary over lines",
       head + "\"b\"=hex:01,02,\\\r\n  03,04\r\n",
       {"key HKEY_CURRENT_USER\\A", "value b 3 01020304"}},
      {"empty binary", head + "\"b\"=hex:\r\n", {"key HKEY_CURRENT_USER\\A", "value b 3 "}},
      {"expand string from UTF-16",
       head + "\"e\"=hex(2):25,00,fc,00,00,00\r\n",
       {"key HKEY_CURRENT_USER\\A", "value e 2 25c3bc"}},
      {"list from UTF-16",
       head + "\"m\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n",
       {"key HKEY_CURRENT_USER\\A", "value m 7 61006200"}},
      {"other type",
       head + "\"q\"=hex(b):01,00,00,00,00,00,00,00\r\n",
       {"key HKEY_CURRENT_USER\\A", "value q 11 0100000000000000"}},
      {"deletions",
       head + "\"gone\"=-\r\n[-HKEY_CURRENT_USER\\B]\r\n",
       {"key HKEY_CURRENT_USER\\A", "delete-value gone", "delete-key HKEY_CURRENT_USER\\B"}},
      {"comments, blanks and LF line ends",
       "Windows Registry Editor Version 5.00\n; a comment\n\n[HKEY_CURRENT_USER\\A]\n  \"s\" = "
       "\"x\"  \n",
       {"key HKEY_CURRENT_USER\\A", "value s 1 78"}},
      {"old signature", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\n", {"key HKEY_LOCAL_MACHINE\\X"}},
      {"UTF-8 byte order mark",
       "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n[HKCU\\\xC3\xA4]\n",
       {"key HKCU\\\xC3\xA4"}},
      {"key name with a bracket",
       head + "[HKEY_CURRENT_USER\\a]b]\r\n",
       {"key HKEY_CURRENT_USER\\A", "key HKEY_CURRENT_USER\\a]b"}},
  };
  for (const TextCase& c : cases) {
    // Catching inside the loop lets one unreadable case fail under its own name while the later
    // ones still run.
    try {
      EXPECT_EQ(Parse(c.text), c.entries) << c.what;
    } catch (const RegTextError& e) {
      ADD_FAILURE() << c.what << ": line " << e.Line() << ": " << e.Reason();
    }
  }
}

TEST(RegText, ReadsTheUtf16TextThatRegeditWrites) {
  const std::string text =
      "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\\xC3\xA4]\r\n";
  std::string utf16 = "\xFF\xFE";
  // The length is given because a plain literal would end at its first zero byte.
  utf16 += std::string("W\0", 2);
  // ASCII characters become UTF-16LE by adding a zero high byte; the one character outside ASCII
  // is appended by hand below.
  for (char c : std::string("indows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\")) {
    utf16 += std::string{c, '\0'};
  }
  utf16 += std::string("\xE4\0]\0\r\0\n\0", 8);  // U+00E4 then "]\r\n"
  EXPECT_EQ(Parse(utf16), std::vector<std::string>{"key HKEY_CURRENT_USER\\\xC3\xA4"});
  EXPECT_EQ(Parse(text), Parse(utf16));
}

TEST(RegText, WhatIsWrittenReadsBackTheSame) {
  // The entries aim at what text handles badly: quotes and a final backslash, a line break inside
  // a string, a character beyond 16 bits, zeros inside a list, a DWORD of two bytes that the
  // eight-digit form cannot express, and data of length zero.
  const std::vector<std::pair<std::string, TRegValue>> values = {
      {"s", TRegValue::String("with \"quotes\" and \\ backslash\\")},
      {"", TRegValue::String("default")},
      {"lines", TRegValue::String("a\r\nb")},
      {"utf8 \xC3\xA4", TRegValue::String("\xE2\x82\xAC \xF0\x9F\x98\x80")},
      {"n", TRegValue::Dword(0x80000000u)},
      {"long", TRegValue::Binary(std::string(200, '\x11').data(), 200)},
      {"e", TRegValue::String("%x%", kRegExpandSz)},
      {"m", TRegValue::String(std::string("a\0b\0", 4), kRegMultiSz)},
      {"odd dword", TRegValue::Binary("\x01\x02", 2, kRegDword)},
      {"none", TRegValue::Binary(nullptr, 0, kRegNone)},
  };
  TRegTextWriter writer;
  // The key has to be written first, since the reader rejects a value that stands before any key.
  writer.Key("HKEY_CURRENT_USER\\K");
  for (const auto& [name, value] : values) writer.Value(name, value);
  std::vector<std::pair<std::string, TRegValue>> read;
  ParseRegText(writer.Text(), [&](const TRegTextEntry& e) {
    if (e.Kind == TRegTextEntry::TKind::Value) read.emplace_back(e.Name, e.Value);
  });
  // Vectors compare element by element, so the order of the values must survive as well as name,
  // type and data.
  EXPECT_EQ(read, values);
  // Lines stay short enough to read: long data wraps as regedit wraps it.
  size_t longest = 0;
  size_t start = 0;
  const std::string& text = writer.Text();
  // Each step skips the two bytes of CR LF, so the measured length leaves the line end out.
  // Unwrapped, the 200-byte value would need about 600 characters.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    longest = std::max(longest, end - start);
  }
  EXPECT_LE(longest, 80u);
}

TEST(RegText, ReportsTheLineThatCannotBeRead) {
  const std::vector<std::pair<std::string, int>> broken = {
      {"", 1},
      {"Windows Registry Editor Version 4.00\n", 1},
      {"Windows Registry Editor Version 5.00\n\n\n\"v\"=\"x\"\n", 4},
      {"Windows Registry Editor Version 5.00\n[A]\n\"v\"=dword:123456789\n", 3},
      {"Windows Registry Editor Version 5.00\n[A]\n\"v\"=hex(zz):00\n", 3},
      {"Windows Registry Editor Version 5.00\n[A]\n\"v\"=\"x\" trailing\n", 3},
      {"Windows Registry Editor Version 5.00\n[A]\n\"v\"\n", 3},
      {"Windows Registry Editor Version 5.00\n[A]\n\"v\"=hex:01,\\\n 02 03\n", 3},
      {"Windows Registry Editor Version 5.00\n[]\n", 2},
  };
  for (const auto& [text, line] : broken) {
    try {
      Parse(text);
      // Reached only when Parse did not throw, which means the broken text was accepted.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const RegTextError& e) {
      EXPECT_EQ(e.Line(), line) << text << e.Reason();
    }
  }
}

}  // namespace
}  // namespace mev::os
