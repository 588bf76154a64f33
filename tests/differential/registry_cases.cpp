// TRegistry through one scratch key: paths absolute and relative, names in any case and
// script, every value type, missing things, and deletions that must be refused.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/registry.h"
#include "tests/differential/print.h"

namespace mev::differential {
namespace {

using mev::os::TRegistry;

// The leading backslash makes the path absolute, counted from the root key, so it can be opened
// whatever key is open at the time.
const std::string kBase = "\\Software\\mevDifferential";

std::string Bool(bool b) {
  return b ? "true" : "false";
}

// Runs one operation; an exception shows as "raises" (the messages are not compared).
void Op(const std::string& what, const std::function<std::string()>& op) {
  std::string result;
  try {
    result = op();
  } catch (const std::exception&) {
    result = "raises";
  }
  // Reached after an exception as well, so each operation yields one line and the cases after it
  // still run. What the operation changed before raising stays changed.
  Line("reg " + what, result);
}

// The count comes first and each name is bracketed, so padding and empty names stay visible: an
// empty name and Text give "2: [] [Text]".
std::string Names(std::vector<std::string> names) {
  std::string out = std::to_string(names.size()) + ":";
  for (const auto& n : names) out += " [" + n + "]";
  return out;
}

std::string DataType(mev::os::TRegDataType t) {
  switch (t) {
    case mev::os::TRegDataType::rdString:
      return "string";
    case mev::os::TRegDataType::rdExpandString:
      return "expand";
    case mev::os::TRegDataType::rdInteger:
      return "integer";
    case mev::os::TRegDataType::rdBinary:
      return "binary";
    default:
      return "unknown";
  }
}

// The cases share one TRegistry and run strictly in order: the open key, the root key and the
// values left by one case are the input of the next. Moving or inserting a case can change the
// answers of those after it.
void Cases(TRegistry& reg) {
  Op("open base create", [&] { return Bool(reg.OpenKey(kBase, true)); });
  Op("current path", [&] { return reg.CurrentPath(); });
  // Makes two levels in one call. The next case prints the path to show whether creating a key
  // also moves the open one.
  Op("create relative a\\b", [&] { return Bool(reg.CreateKey("a\\b")); });
  Op("still open at base", [&] { return reg.CurrentPath(); });
  Op("exists a", [&] { return Bool(reg.KeyExists("a")); });
  Op("exists A (case)", [&] { return Bool(reg.KeyExists("A")); });
  Op("exists a\\b\\", [&] { return Bool(reg.KeyExists("a\\b\\")); });
  // After C++ escaping this path has two backslashes in a row, so it asks how an empty path
  // component is treated.
  Op("exists a\\\\b", [&] { return Bool(reg.KeyExists("a\\\\b")); });
  Op("exists absolute", [&] { return Bool(reg.KeyExists(kBase + "\\a\\b")); });
  Op("exists empty", [&] { return Bool(reg.KeyExists("")); });
  Op("exists missing", [&] { return Bool(reg.KeyExists("nope")); });
  Op("open a relative", [&] { return Bool(reg.OpenKey("a", false)); });
  Op("path after relative", [&] { return reg.CurrentPath(); });
  // Resolved against a, which the earlier case opened, so the path printed next shows whether
  // relative opens add up.
  Op("open b relative", [&] { return Bool(reg.OpenKey("b", false)); });
  Op("path after second relative", [&] { return reg.CurrentPath(); });
  // Fails on purpose while a\b is open; the next case shows which key is open after a failed open.
  Op("open missing no create", [&] { return Bool(reg.OpenKey("missing", false)); });
  Op("path after failed open", [&] { return reg.CurrentPath(); });
  // Returns to the base by its absolute path; the values below are written there.
  Op("open base again", [&] { return Bool(reg.OpenKey(kBase, false)); });

  Op("write string", [&] {
    // UTF-8 bytes. The literal is split because the e after \x9F is a hex digit and would
    // otherwise be read as part of the escape.
    reg.WriteString("Text",
                    "Gr\xC3\xBC\xC3\x9F"
                    "e \xE6\x97\xA5\xE6\x9C\xAC");
    return std::string("ok");
  });
  Op("read string", [&] { return reg.ReadString("Text"); });
  Op("read string other case", [&] { return reg.ReadString("TEXT"); });
  Op("data type string", [&] { return DataType(reg.GetDataType("Text")); });
  Op("write empty string", [&] {
    reg.WriteString("Empty", "");
    return reg.ReadString("Empty");
  });
  Op("data size empty string", [&] { return std::to_string(reg.GetDataSize("Empty")); });
  Op("write ascii string", [&] {
    reg.WriteString("Ascii", "abc");
    // The size of three plain characters shows the unit of the count and whether a terminator is
    // included.
    return std::to_string(reg.GetDataSize("Ascii"));
  });
  Op("write expand", [&] {
    reg.WriteExpandString("Path", "%TEMP%\\x");
    // Shows both the stored type and whether reading replaces %TEMP% or returns the text as
    // written.
    return DataType(reg.GetDataType("Path")) + " " + reg.ReadString("Path");
  });
  Op("write integer", [&] {
    reg.WriteInteger("Number", -5);
    return std::to_string(reg.ReadInteger("Number"));
  });
  Op("data type integer", [&] { return DataType(reg.GetDataType("Number")); });
  Op("data size integer", [&] { return std::to_string(reg.GetDataSize("Number")); });
  // This case and the next read a value as the wrong type; a refusal shows as "raises", a
  // conversion as its result.
  Op("read integer of string", [&] { return std::to_string(reg.ReadInteger("Ascii")); });
  Op("read string of integer", [&] { return reg.ReadString("Number"); });
  Op("read missing string", [&] { return "[" + reg.ReadString("Missing") + "]"; });
  Op("read missing integer", [&] { return std::to_string(reg.ReadInteger("Missing")); });
  Op("data size missing", [&] { return std::to_string(reg.GetDataSize("Missing")); });
  Op("data type missing", [&] { return DataType(reg.GetDataType("Missing")); });
  Op("write bool", [&] {
    reg.WriteBool("Flag", true);
    // Read as an integer too, to show which number stands for true.
    return std::to_string(reg.ReadInteger("Flag")) + " " + Bool(reg.ReadBool("Flag"));
  });
  Op("write binary", [&] {
    // The zero inside the data would cut it short if it were handled as text, and 255 would show a
    // sign error.
    const unsigned char bytes[] = {1, 2, 3, 0, 255};
    reg.WriteBinaryData("Blob", bytes, 5);
    return DataType(reg.GetDataType("Blob")) + " " + std::to_string(reg.GetDataSize("Blob"));
  });
  Op("read binary small buffer", [&] {
    // Three bytes of room for a value of five: the answer tells a partial read from a refusal.
    unsigned char buffer[3] = {};
    return std::to_string(reg.ReadBinaryData("Blob", buffer, 3));
  });
  Op("read binary whole", [&] {
    std::string out;
    // Two digits per byte, so the whole value reads 01020300FF.
    for (auto b : reg.ReadBinaryData("Blob")) out += Hex(b, 2);
    return out;
  });
  Op("read binary of string", [&] {
    unsigned char buffer[16] = {};
    return std::to_string(reg.ReadBinaryData("Ascii", buffer, 16));
  });
  Op("write empty binary", [&] {
    reg.WriteBinaryData("NoBytes", nullptr, 0);
    return std::to_string(reg.GetDataSize("NoBytes"));
  });
  Op("write default value", [&] {
    reg.WriteString("", "default");
    return reg.ReadString("");
  });
  Op("value exists default", [&] { return Bool(reg.ValueExists("")); });
  Op("value exists other case", [&] { return Bool(reg.ValueExists("nUMBER")); });
  Op("value names", [&] { return Names(reg.ValueNames()); });
  Op("overwrite changes type", [&] {
    // Number held an integer until now; the type read back shows whether the new write replaced
    // it.
    reg.WriteString("Number", "now text");
    return DataType(reg.GetDataType("Number"));
  });
  Op("delete value", [&] { return Bool(reg.DeleteValue("Flag")); });
  // Flag is already gone here, so this answer belongs with that for a value that never existed.
  Op("delete value again", [&] { return Bool(reg.DeleteValue("Flag")); });
  Op("delete value missing", [&] { return Bool(reg.DeleteValue("Never")); });

  // Text that a file format could trip on, and sizes at the edges.
  for (const auto& entry : std::vector<std::pair<std::string, std::string>>{
           {"Quotes", "say \"hi\""},
           {"Backslashes", "C:\\dir\\"},
           {"Lines", "one\r\ntwo\nthree"},
           {"Equals", "a=b"},
           {"Brackets", "[HKEY_CURRENT_USER\\x]"},
           {"Semicolon", ";not a comment"},
           {"At", "@"},
           {"Spaces", "  padded  "},
           {"Emoji", "\xF0\x9F\x98\x80"},
           {"Name with \\ backslash", "v"},
           {"Name=\"quoted\"", "v"},
           {"Big", std::string(70000, 'x')},
       }) {
    // Named references, not a structured binding: clang 14 cannot capture one in a lambda.
    const std::string& name = entry.first;
    const std::string& value = entry.second;
    Op("round trip " + name, [&] {
      reg.WriteString(name, value);
      const std::string back = reg.ReadString(name);
      // Only the length of a wrong answer is printed: the text may hold line breaks, which would
      // split the table's line, or run to 70000 characters.
      return back == value ? std::string("same") : "changed to " + std::to_string(back.size());
    });
  }
  Op("integer min", [&] {
    reg.WriteInteger("Min", INT32_MIN);
    return std::to_string(reg.ReadInteger("Min"));
  });
  Op("binary 4096", [&] {
    std::vector<uint8_t> bytes(4096);
    // The product is cut to a byte: index 37 gives 259, stored as 3. As 7 is odd, every 256 bytes
    // in a row contain each byte value once.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    reg.WriteBinaryData("Bytes", bytes);
    return Bool(reg.ReadBinaryData("Bytes") == bytes);
  });
  // At most four bytes of the answer are shown; substr accepts a shorter string, so an empty
  // answer is no error.
  Op("binary as string", [&] { return reg.ReadString("Bytes").substr(0, 4); });
  Op("expand as string", [&] { return reg.ReadString("Path"); });
  Op("string as expand type", [&] { return DataType(reg.GetDataType("Quotes")); });
  for (const char* key : {"trailing ", " leading", ".", "..", "dots.in.name", "\xF0\x9F\x98\x80"}) {
    Op(std::string("key [") + key + "]", [&] {
      // Kept in a variable because the operands of + have no fixed order of evaluation; in one
      // expression, KeyExists could run before CreateKey.
      const bool made = reg.CreateKey(key);
      return Bool(made) + " " + Bool(reg.KeyExists(key));
    });
  }

  // Key names keep their case; the list is sorted as the system sorts it.
  for (const char* name :
       {"Zeta", "alpha", "Beta", "\xC3\x84rger", "\xE6\x97\xA5", "10", "9", "a b"}) {
    Op(std::string("create key ") + name, [&] { return Bool(reg.CreateKey(name)); });
  }
  // Lists everything directly under the base, including a and the oddly named keys made by the
  // loop above.
  Op("key names", [&] { return Names(reg.KeyNames()); });
  Op("has subkeys", [&] { return Bool(reg.HasSubKeys()); });
  // Zeta exists already. The list printed next shows whether a second key appeared and which
  // spelling was kept.
  Op("create existing other case", [&] { return Bool(reg.CreateKey("ZETA")); });
  Op("key names after", [&] { return Names(reg.KeyNames()); });
  // Where '_' falls between letters: the system sorts upper-cased names.
  Op("key order", [&] {
    // The underscore is 0x5F, after Z (0x5A) and before a (0x61). Sorting upper-cased names gives
    // a, Z, _under; sorting lower-cased ones would give _under, a, Z.
    reg.CreateKey("order\\_under");
    reg.CreateKey("order\\a");
    reg.CreateKey("order\\Z");
    // Opened so that KeyNames lists only these three keys.
    reg.OpenKey("order", false);
    const std::string names = Names(reg.KeyNames());
    // Back to the base before returning, as the cases below use paths relative to it.
    reg.OpenKey(kBase, false);
    return names;
  });
  // The next case looks for x alone, which tells whether the slash was taken as a separator or as
  // part of the name.
  Op("create with slash", [&] { return Bool(reg.CreateKey("x/y")); });
  Op("exists slash part", [&] { return Bool(reg.KeyExists("x")); });
  // 255 characters is the longest key name Windows allows.
  Op("create 255 chars", [&] { return Bool(reg.CreateKey(std::string(255, 'k'))); });
  Op("value 16383 chars", [&] {
    // 16383 characters is the longest value name Windows allows; the data is kept small so that
    // only the name is tested.
    reg.WriteInteger(std::string(16383, 'v'), 1);
    return std::string("ok");
  });

  // Deletions: the open key is not deleted through an empty path.
  Op("delete empty path", [&] { return Bool(reg.DeleteKey("")); });
  // Asked by absolute path, so the answer does not depend on which key is open.
  Op("base after delete empty", [&] { return Bool(reg.KeyExists(kBase)); });
  Op("delete backslash", [&] { return Bool(reg.DeleteKey("\\")); });
  Op("delete missing", [&] { return Bool(reg.DeleteKey("missing")); });
  // The key still holds b; the next case shows whether the subkey went with it.
  Op("delete a (with b)", [&] { return Bool(reg.DeleteKey("a")); });
  Op("exists a\\b after", [&] { return Bool(reg.KeyExists("a\\b")); });
  // The key was created as Beta; the list printed next shows whether this spelling reached it.
  Op("delete other case", [&] { return Bool(reg.DeleteKey("BETA")); });
  Op("key names after deletes", [&] { return Names(reg.KeyNames()); });
  // Last: Wine lists no key after one whose name is too long.
  Op("create 256 chars", [&] { return Bool(reg.CreateKey(std::string(256, 'k'))); });

  // A key opened read-only refuses writes.
  Op("open read only", [&] { return Bool(reg.OpenKeyReadOnly(kBase)); });
  Op("read in read only", [&] { return reg.ReadString("Ascii"); });
  Op("write in read only", [&] {
    // Gives "raises" when the write is refused with an exception and "ok" when it returns
    // normally.
    reg.WriteString("Ascii", "x");
    return std::string("ok");
  });
  Op("read only missing", [&] { return Bool(reg.OpenKeyReadOnly(kBase + "\\missing")); });
  Op("close", [&] {
    // From here no key is open, so the following cases show what reads, writes and relative paths
    // do without one.
    reg.CloseKey();
    return Bool(reg.IsOpen()) + " [" + reg.CurrentPath() + "]";
  });
  Op("write when closed", [&] {
    reg.WriteString("x", "y");
    return std::string("ok");
  });
  Op("read when closed", [&] { return "[" + reg.ReadString("Ascii") + "]"; });
  Op("value names when closed", [&] { return Names(reg.ValueNames()); });
  Op("delete empty when closed", [&] { return Bool(reg.DeleteKey("")); });
  // Has no leading backslash, so it names the scratch key only if relative paths start at the root
  // while nothing is open.
  Op("exists relative when closed",
     [&] { return Bool(reg.KeyExists("Software\\mevDifferential")); });
  Op("open empty when closed", [&] { return Bool(reg.OpenKey("", false)); });
  Op("path of root", [&] { return "[" + reg.CurrentPath() + "]"; });
  Op("root has subkeys", [&] { return Bool(reg.HasSubKeys()); });
  reg.CloseKey();
  // A class written under the user's classes shows in HKEY_CLASSES_ROOT.
  Op("user class", [&] {
    // This key lies outside the scratch key, so the final clean-up does not cover it; the delete
    // case below has to remove it.
    const bool made = reg.OpenKey("\\Software\\Classes\\mevDifferential.Test", true);
    reg.WriteString("", "a class");
    reg.CloseKey();
    return Bool(made);
  });
  Op("class in merged view", [&] {
    // The root stays switched after this case, and the delete case relies on that.
    reg.SetRootKey(HKEY_CLASSES_ROOT);
    // Stored first because the open must come before ReadString, and one expression would not fix
    // that order.
    const bool found = reg.OpenKeyReadOnly("mevDifferential.Test");
    return Bool(found) + " " + reg.ReadString("");
  });
  Op("delete class in merged view", [&] {
    // Closes the key opened by the case before, so it is not held open while being deleted and the
    // relative path starts from the root.
    reg.CloseKey();
    return Bool(reg.DeleteKey("mevDifferential.Test"));
  });
  // Absolute paths count from the root key. Without this switch, the check below and the caller's
  // final delete would look in HKEY_CLASSES_ROOT.
  reg.SetRootKey(HKEY_CURRENT_USER);
  // Shows whether deleting through the merged view removed the key under the user's classes.
  Op("class gone from user",
     [&] { return Bool(reg.KeyExists("\\Software\\Classes\\mevDifferential.Test")); });
}

}  // namespace

void RegistryCases() {
  TRegistry reg;
  // Clears what an interrupted run may have left, since old keys and values would change the
  // answers. This call and the final clean-up are outside Op, so an exception there is not turned
  // into a table line.
  reg.DeleteKey(kBase);
  Cases(reg);
  // Closed before the delete, so the object does not hold a key in the tree being removed.
  reg.CloseKey();
  reg.DeleteKey(kBase);
}

}  // namespace mev::differential
