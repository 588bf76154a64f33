// The text side of the form tree: the text form syntax, written and parsed.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/ole/scope_exit.h"
#include "platform/ole/strings.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/form_tree.h"
#include "platform/vcl/text_util.h"

namespace mev::vcl {
namespace {

constexpr size_t kStringChunk = 64;  // characters per line of a long string
constexpr size_t kBinaryChunk = 32;  // bytes per line of a binary value
// Objects and values share this limit, which equals the one of the binary reader, so nesting
// accepted by one parser is accepted by the other.
constexpr int kMaxDepth = 64;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// ---- writing ----

template <class Unit>
std::string QuotePiece(const std::basic_string<Unit>& s, size_t from, size_t to, bool wide) {
  // Alternates between quoted runs and #nnn codes, with quoted telling whether an apostrophe is
  // still open. The characters it's, a line feed and x come out as 'it''s'#10'x'.
  std::string out;
  bool quoted = false;
  for (size_t i = from; i < to; ++i) {
    // Made unsigned before widening: where char is signed, the byte 0xE9 would otherwise become
    // 0xFFFFFFE9 instead of 233.
    const auto c = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Unit>>(s[i]));
    // Printable ASCII is quoted; 8-bit strings keep their other bytes as they are (the code
    // page), wide strings give each code unit above ASCII as #nnn.
    const bool plain = (c >= 32 && c < 127) || (!wide && c >= 128);
    if (plain) {
      if (!quoted) {
        out += '\'';
        quoted = true;
      }
      if (c == '\'') out += '\'';
      out += static_cast<char>(c);
    } else {
      if (quoted) {
        out += '\'';
        quoted = false;
      }
      out += '#';
      out += std::to_string(c);
    }
  }
  if (quoted) out += '\'';
  // An empty string still needs a token, or the parser would find no value after the equals sign.
  if (out.empty()) out = "''";
  return out;
}

// Splits by characters of the value, before quoting, so a line full of codes can be much longer
// than 64. A string of 130 characters gives pieces of 64, 64 and 2, joined by plus signs that the
// parser accepts between strings.
template <class Unit>
std::string QuoteString(const std::basic_string<Unit>& s, bool wide, const std::string& indent) {
  if (s.size() <= kStringChunk) return QuotePiece(s, 0, s.size(), wide);
  std::string out;
  for (size_t i = 0; i < s.size(); i += kStringChunk) {
    if (i != 0) out += " +\n" + indent;
    out += QuotePiece(s, i, std::min(s.size(), i + kStringChunk), wide);
  }
  return out;
}

// Gives the shortest text that reads back as the same F, so the type passed in matters: 0.1 held
// as a float prints as 0.1, but the same value widened to double would print as
// 0.10000000149011612.
template <class F>
std::string FloatText(F v) {
  if (!std::isfinite(v))
    throw EConvertError("A floating-point value that is not finite has no text form");
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  // Without a point or an exponent the parser would take the number for an integer: 3 is written
  // as 3.0.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// Takes an amount scaled by 10000 and drops trailing zeros down to one decimal: 15000 gives 1.5c,
// 20000 gives 2.0c and -5 gives -0.0005c.
std::string CurrencyText(int64_t scaled) {
  const bool neg = scaled < 0;
  // Negated as unsigned, because the smallest int64_t has no positive counterpart and negating it
  // directly would overflow.
  const uint64_t a =
      neg ? uint64_t(0) - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  std::string frac = std::to_string(a % 10000);
  // Leading zeros must be restored first: a remainder of 5 means 0005, not 5 tenths.
  frac = std::string(4 - frac.size(), '0') + frac;
  while (frac.size() > 1 && frac.back() == '0') frac.pop_back();
  return (neg ? "-" : "") + std::to_string(a / 10000) + "." + frac + "c";
}

// Appends everything to out, two spaces per level. Value neither indents its first line nor ends
// its last one; the caller does both, so a value can follow a property name or stand on its own
// line in a list.
class TextWriter {
 public:
  std::string out;

  void Object(const TFormObject& o, int level) {
    const std::string ind(static_cast<size_t>(level) * 2, ' ');
    out += ind;
    if ((o.Flags & ffInherited) != 0)
      out += "inherited ";
    else if ((o.Flags & ffInline) != 0)
      out += "inline ";
    else
      out += "object ";
    // Without a name the colon is left out too, since the parser takes a lone symbol for the class
    // name.
    if (!o.Name.empty()) out += o.Name + ": ";
    out += o.ClassName;
    if ((o.Flags & ffChildPos) != 0) out += " [" + std::to_string(o.ChildPos) + "]";
    out += "\n";
    Props(o.Props, level + 1);
    for (const auto& c : o.Children) Object(c, level + 1);
    out += ind + "end\n";
  }

  void Props(const std::vector<TFormProperty>& props, int level) {
    const std::string ind(static_cast<size_t>(level) * 2, ' ');
    for (const auto& p : props) {
      out += ind + p.Name + " = ";
      Value(p.Value, level);
      out += "\n";
    }
  }

  void Value(const TFormValue& v, int level) {
    const std::string ind(static_cast<size_t>(level) * 2, ' ');
    // Continuation lines of a value stand one level deeper than the property they belong to.
    const std::string inner = ind + "  ";
    switch (v.Type) {
      case TValueType::vaNull:
        out += "Null";
        break;
      case TValueType::vaList:
        out += "(";
        for (const auto& e : v.List) {
          out += "\n" + inner;
          Value(e, level + 1);
        }
        out += ")";
        break;
      case TValueType::vaInt8:
      case TValueType::vaInt16:
      case TValueType::vaInt32:
      case TValueType::vaInt64:
        out += std::to_string(v.Int);
        break;
      case TValueType::vaExtended:
        out += FloatText(v.Float);
        break;
      case TValueType::vaSingle:
        // Narrowed first so that the shortest float text is produced. The suffix letter is what
        // tells the parser to make a single again, just as d marks a date and c a currency.
        out += FloatText(static_cast<float>(v.Float)) + "s";
        break;
      case TValueType::vaDate:
        out += FloatText(static_cast<double>(v.Float)) + "d";
        break;
      case TValueType::vaCurrency:
        out += CurrencyText(v.Int);
        break;
      case TValueType::vaString:
      case TValueType::vaLString:
      case TValueType::vaUTF8String:
        out += QuoteString(v.Str, false, inner);
        break;
      case TValueType::vaWString:
        out += QuoteString(v.Wide, true, inner);
        break;
      case TValueType::vaIdent:
      case TValueType::vaFalse:
      case TValueType::vaTrue:
      case TValueType::vaNil:
        out += v.Str;
        break;
      case TValueType::vaBinary: {
        static const char* hex = "0123456789ABCDEF";
        out += "{";
        for (size_t i = 0; i < v.Bytes.size(); ++i) {
          // True for the first byte as well, so the digits start on a line of their own. The
          // parser skips white space between the braces.
          if (i % kBinaryChunk == 0) out += "\n" + inner;
          out += hex[v.Bytes[i] >> 4];
          out += hex[v.Bytes[i] & 15];
        }
        out += "}";
        break;
      }
      case TValueType::vaSet:
        out += "[";
        for (size_t i = 0; i < v.Idents.size(); ++i) {
          if (i != 0) out += ", ";
          out += v.Idents[i];
        }
        out += "]";
        break;
      case TValueType::vaCollection:
        out += "<";
        for (size_t i = 0; i < v.Items.size(); ++i) {
          const auto& item = v.Items[i];
          out += "\n" + inner + "item";
          if (item.HasOrder) out += " [" + std::to_string(item.Order.Int) + "]";
          out += "\n";
          // The item line is already one level in, so its properties go two levels below the
          // collection.
          Props(item.Props, level + 2);
          out += inner + "end";
        }
        out += ">";
        break;
    }
  }
};

// ---- parsing ----

enum class Tok { End, Symbol, Integer, Float, String, Char };

// Recursive descent with one token of lookahead. tok_ and the fields beside it describe a token
// not yet consumed; each parsing method starts on its first token and leaves the one after its
// last. Next overwrites those fields, so anything still needed must be copied before it is called.
class Parser {
 public:
  explicit Parser(std::string_view text) : s_(WithoutByteOrderMark(text, utf8_)) { Next(); }

  TFormObject Root() {
    TFormObject o = Object();
    // Text after the closing end of the root is an error and is not silently ignored.
    if (tok_ != Tok::End) Fail("End of text expected after the root object");
    return o;
  }

 private:
  // Editors save text with a UTF-8 byte order mark; the text after it is UTF-8, also where the
  // system code page is another.
  static std::string_view WithoutByteOrderMark(std::string_view text, bool& utf8) {
    utf8 = text.starts_with(kUtf8ByteOrderMark);
    return utf8 ? text.substr(kUtf8ByteOrderMark.size()) : text;
  }

  // One level deeper until the returned scope ends; raises beyond the nesting limit.
  [[nodiscard]] auto Nest() {
    if (depth_ >= kMaxDepth) Fail("Form nested too deeply");
    ++depth_;
    return MakeScopeExit([this]() noexcept { --depth_; });
  }

  [[noreturn]] void Fail(const std::string& what) const {
    // Uses the line where the current token starts, so an error inside a binary value of many
    // lines names the line of its opening brace.
    throw EParserError(what + " on line " + std::to_string(tokLine_));
  }

  bool IsSymbol(std::string_view word) const {
    // Keywords match in any letter case, while text_ keeps the spelling of the source for names.
    return tok_ == Tok::Symbol && SameText(text_, word);
  }
  // The token kind is tested first because text_ is empty at the end of the text. A Char token
  // holds exactly one character.
  bool IsChar(char c) const { return tok_ == Tok::Char && text_[0] == c; }
  void Expect(char c) {
    if (!IsChar(c)) Fail(std::string("'") + c + "' expected");
    Next();
  }
  std::string Symbol(const char* what) {
    if (tok_ != Tok::Symbol) Fail(std::string(what) + " expected");
    // Copied before Next replaces text_.
    std::string s = text_;
    Next();
    return s;
  }

  TFormObject Object() {
    const auto level = Nest();
    TFormObject o;
    if (IsSymbol("inherited"))
      o.Flags = ffInherited;
    else if (IsSymbol("inline"))
      o.Flags = ffInline;
    else if (!IsSymbol("object"))
      Fail("'object' expected");
    Next();
    // Whether this is the name or the class shows only at the next token: "Button1: TButton" has
    // both, "TButton" only the class.
    std::string first = Symbol("Object name or class name");
    if (IsChar(':')) {
      Next();
      o.Name = first;
      o.ClassName = Symbol("Class name");
    } else {
      o.ClassName = first;
    }
    if (IsChar('[')) {
      Next();
      if (tok_ != Tok::Integer) Fail("Child position expected");
      o.ChildPos = static_cast<int32_t>(int_);
      o.Flags |= ffChildPos;
      Next();
      Expect(']');
    }
    // Cannot run on at the end of the text: Property then finds no name and raises.
    for (;;) {
      if (IsSymbol("end")) {
        Next();
        break;
      }
      if (IsSymbol("object") || IsSymbol("inherited") || IsSymbol("inline")) {
        // The keyword is left unconsumed, because the nested call reads its flags from it.
        o.Children.push_back(Object());
        continue;
      }
      // Properties come before children, as in the binary form, where the property list is closed
      // before the first child. After a child only another object or the end may follow.
      if (!o.Children.empty()) Fail("'end' expected");
      o.Props.push_back(Property());
    }
    return o;
  }

  TFormProperty Property() {
    TFormProperty p;
    p.Name = Symbol("Property name");
    Expect('=');
    p.Value = Value();
    return p;
  }

  TFormValue Value() {
    const auto level = Nest();
    TFormValue v;
    switch (tok_) {
      case Tok::Integer:
        v.Type = TValueType::vaInt32;
        // The text does not record a width, so the smaller type is taken when it fits: 2147483647
        // becomes vaInt32 and 2147483648 becomes vaInt64.
        if (int_ < INT32_MIN || int_ > INT32_MAX) v.Type = TValueType::vaInt64;
        v.Int = int_;
        Next();
        return v;
      case Tok::Float:
        v.Type = floatType_;
        v.Float = float_;
        // For a currency token int_ holds the amount scaled by 10000.
        v.Int = int_;
        Next();
        return v;
      case Tok::String: {
        bool wide = wide_;
        std::u16string w = wstr_;
        Next();
        while (IsChar('+')) {
          Next();
          if (tok_ != Tok::String) Fail("String expected after '+'");
          // One wide piece makes the whole joined string wide, whatever the other pieces are.
          wide = wide || wide_;
          w += wstr_;
          Next();
        }
        if (wide) {
          v.Type = TValueType::vaWString;
          v.Wide = std::move(w);
        } else {
          v.Str.assign(w.begin(), w.end());  // every unit is one byte here
          // A vaString has a one-byte length, so 255 bytes still fit and 256 need vaLString.
          v.Type = v.Str.size() <= 255 ? TValueType::vaString : TValueType::vaLString;
        }
        return v;
      }
      case Tok::Symbol:
        v.Str = text_;
        // The known words are stored in one fixed spelling, so TRUE becomes "True". The writers
        // output Str and not the type, which is why the spelling must be settled here.
        if (SameText(text_, "False")) {
          v.Type = TValueType::vaFalse;
          v.Str = "False";
        } else if (SameText(text_, "True")) {
          v.Type = TValueType::vaTrue;
          v.Str = "True";
        } else if (SameText(text_, "nil")) {
          v.Type = TValueType::vaNil;
          v.Str = "nil";
        } else if (SameText(text_, "Null")) {
          v.Type = TValueType::vaNull;
          v.Str = "Null";
        } else {
          v.Type = TValueType::vaIdent;
          if (v.Str.size() > 255) Fail("Identifier too long");
        }
        Next();
        return v;
      case Tok::Char:
        break;
      default:
        Fail("Value expected");
    }
    // Only a Char token gets this far; the other kinds have returned or raised.
    const char c = text_[0];
    if (c == '[') {
      v.Type = TValueType::vaSet;
      Next();
      // Lets an empty set through. Inside the loop each comma must be followed by an element, so
      // "[akLeft, ]" raises.
      if (!IsChar(']')) {
        for (;;) {
          v.Idents.push_back(Symbol("Set element"));
          if (v.Idents.back().size() > 255) Fail("Identifier too long");
          if (IsChar(']')) break;
          Expect(',');
        }
      }
      Next();
      return v;
    }
    if (c == '(') {
      v.Type = TValueType::vaList;
      Next();
      while (!IsChar(')')) {
        // Value would raise here too, but this message names the missing bracket.
        if (tok_ == Tok::End) Fail("')' expected");
        v.List.push_back(Value());
      }
      Next();
      return v;
    }
    if (c == '<') {
      v.Type = TValueType::vaCollection;
      Next();
      while (!IsChar('>')) {
        if (!IsSymbol("item")) Fail("'item' expected");
        Next();
        TFormItem item;
        if (IsChar('[')) {
          Next();
          // The order is stored as vaInt32, so a number outside that range is refused and not cut
          // down.
          if (tok_ != Tok::Integer || int_ < INT32_MIN || int_ > INT32_MAX)
            Fail("Item order number expected");
          item.HasOrder = true;
          item.Order.Type = TValueType::vaInt32;
          item.Order.Int = int_;
          Next();
          Expect(']');
        }
        while (!IsSymbol("end")) {
          if (tok_ == Tok::End) Fail("'end' expected");
          item.Props.push_back(Property());
        }
        Next();
        v.Items.push_back(std::move(item));
      }
      Next();
      return v;
    }
    if (c == '{') {
      v.Type = TValueType::vaBinary;
      // The tokenizer has already read up to the closing brace, so there is nothing further to
      // expect here. The bytes are taken before Next, which may fill binary_ again.
      v.Bytes = std::move(binary_);
      Next();
      return v;
    }
    Fail(std::string("Value expected but found '") + c + "'");
  }

  // ---- tokens ----

  static bool IdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  }
  // The point belongs to names, so a dotted property path such as Font.Name is a single symbol.
  static bool IdentChar(char c) { return IdentStart(c) || (c >= '0' && c <= '9') || c == '.'; }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Loads the next token. The first character decides its kind, and one that starts no other token
  // becomes a Char for the parser to accept or reject.
  void Next() {
    while (p_ < s_.size() &&
           (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r' || s_[p_] == '\n')) {
      if (s_[p_] == '\n') ++line_;
      ++p_;
    }
    // Set after the white space is skipped, so that it names the line of the token and not the
    // line where the previous one ended.
    tokLine_ = line_;
    // The position stays put, so further calls keep giving End.
    if (p_ >= s_.size()) {
      tok_ = Tok::End;
      text_.clear();
      return;
    }
    const char c = s_[p_];
    if (IdentStart(c)) {
      const size_t b = p_;
      while (p_ < s_.size() && IdentChar(s_[p_])) ++p_;
      tok_ = Tok::Symbol;
      text_.assign(s_.substr(b, p_ - b));
      return;
    }
    if (c == '\'' || c == '#') return StringToken();
    if (Digit(c) || c == '-' || c == '$') return NumberToken();
    if (c == '{') return BinaryToken();
    tok_ = Tok::Char;
    text_.assign(1, c);
    ++p_;
  }

  // Quoted runs and # codes that touch form one token, such as 'a'#13#10'b'. White space ends it,
  // and a further piece then needs a plus sign.
  void StringToken() {
    tok_ = Tok::String;
    wstr_.clear();
    wide_ = false;
    while (p_ < s_.size()) {
      if (s_[p_] == '\'') {
        ++p_;
        std::string quoted;
        for (;;) {
          // A quoted run may not cross a line break, so a forgotten apostrophe is reported on its
          // own line and does not swallow the text below.
          if (p_ >= s_.size() || s_[p_] == '\n' || s_[p_] == '\r') Fail("Unterminated string");
          if (s_[p_] == '\'') {
            // Two apostrophes in a row stand for one in the text; a single one closes the run.
            if (p_ + 1 < s_.size() && s_[p_ + 1] == '\'') {
              quoted += '\'';
              p_ += 2;
              continue;
            }
            ++p_;
            break;
          }
          quoted += s_[p_];
          ++p_;
        }
        AppendQuoted(quoted);
      } else if (s_[p_] == '#') {
        ++p_;
        uint32_t code = 0;
        size_t digits = 0;
        if (p_ < s_.size() && s_[p_] == '$') {
          ++p_;
          // Stopping once code passes 0xFFFF keeps the arithmetic from wrapping: the largest
          // result is 0xFFFF * 16 + 15, well within 32 bits. The check below then rejects it.
          while (p_ < s_.size() && HexValue(s_[p_]) >= 0 && code <= 0xFFFF) {
            code = code * 16 + static_cast<uint32_t>(HexValue(s_[p_++]));
            ++digits;
          }
        } else {
          while (p_ < s_.size() && Digit(s_[p_]) && code <= 0xFFFF) {
            code = code * 10 + static_cast<uint32_t>(s_[p_++] - '0');
            ++digits;
          }
        }
        if (digits == 0 || code > 0xFFFF) Fail("Invalid character code in a string");
        // A code above ASCII names a UTF-16 unit and makes the string a wide one.
        if (code >= 128) wide_ = true;
        wstr_ += static_cast<char16_t>(code);
      } else {
        break;
      }
    }
  }

  // Quoted text keeps its 8-bit bytes as they are, unless the text is UTF-8: then what is
  // beyond ASCII is decoded and makes the string a wide one.
  void AppendQuoted(const std::string& quoted) {
    // The cast is needed where char is signed, as bytes beyond ASCII are negative there.
    const bool beyondAscii = std::any_of(
        quoted.begin(), quoted.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; });
    if (utf8_ && beyondAscii) {
      const WideString decoded = Utf8ToWide(quoted);
      wstr_.append(decoded.begin(), decoded.end());
      wide_ = true;
      return;
    }
    // Each byte is zero-extended to one unit, which lets Value turn the units back into the same
    // bytes if the string stays narrow.
    for (char c : quoted) wstr_ += static_cast<char16_t>(static_cast<unsigned char>(c));
  }

  // Finds the extent of the number first, then converts it according to its suffix. Hexadecimal
  // numbers are handled apart and are integers only.
  void NumberToken() {
    const size_t b = p_;
    if (s_[p_] == '$') {
      ++p_;
      uint64_t v = 0;
      size_t digits = 0;
      while (p_ < s_.size() && HexValue(s_[p_]) >= 0) {
        // Sixteen digits fill all 64 bits, leading zeros included. The pattern is taken as two's
        // complement, so $FFFFFFFFFFFFFFFF is -1.
        if (digits == 16) Fail("Hexadecimal number too large");
        v = v * 16 + static_cast<uint64_t>(HexValue(s_[p_++]));
        ++digits;
      }
      if (digits == 0) Fail("Hexadecimal digits expected");
      tok_ = Tok::Integer;
      int_ = static_cast<int64_t>(v);
      return;
    }
    if (s_[p_] == '-') ++p_;
    if (p_ >= s_.size() || !Digit(s_[p_])) {
      tok_ = Tok::Char;
      text_ = "-";
      p_ = b + 1;
      Fail("Number expected after '-'");
    }
    bool isFloat = false;
    while (p_ < s_.size() && Digit(s_[p_])) ++p_;
    if (p_ < s_.size() && s_[p_] == '.') {
      isFloat = true;
      ++p_;
      while (p_ < s_.size() && Digit(s_[p_])) ++p_;
    }
    if (p_ < s_.size() && (s_[p_] == 'e' || s_[p_] == 'E')) {
      isFloat = true;
      ++p_;
      if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
      if (p_ >= s_.size() || !Digit(s_[p_])) Fail("Exponent expected");
      while (p_ < s_.size() && Digit(s_[p_])) ++p_;
    }
    const std::string_view num = s_.substr(b, p_ - b);
    char suffix = 0;
    // A suffix makes the number a Float token even without a point: 2c is a currency of 20000
    // scaled, while 2 is an integer.
    if (p_ < s_.size() && (s_[p_] == 's' || s_[p_] == 'S' || s_[p_] == 'c' || s_[p_] == 'C' ||
                           s_[p_] == 'd' || s_[p_] == 'D')) {
      // Setting this bit turns an ASCII capital into its small letter, so the tests below need
      // only one case.
      suffix = static_cast<char>(s_[p_] | 0x20);
      ++p_;
      isFloat = true;
    }
    // Catches letters or a second point stuck to the number, such as 12ab or 1.2.3, which would
    // otherwise start a new token.
    if (p_ < s_.size() && IdentChar(s_[p_])) Fail("Invalid number");
    if (!isFloat) {
      int64_t v = 0;
      // The sign is part of num, so the smallest int64_t converts without a separate negation.
      auto r = std::from_chars(num.data(), num.data() + num.size(), v);
      if (r.ec != std::errc() || r.ptr != num.data() + num.size()) Fail("Integer out of range");
      tok_ = Tok::Integer;
      int_ = v;
      return;
    }
    tok_ = Tok::Float;
    if (suffix == 'c') {
      floatType_ = TValueType::vaCurrency;
      int_ = ParseCurrency(num);
      return;
    }
    if (suffix == 's') {
      // Converted directly to float: going through a wider type could round twice.
      float f = 0;
      auto r = std::from_chars(num.data(), num.data() + num.size(), f);
      if (r.ec != std::errc() || r.ptr != num.data() + num.size()) Fail("Invalid single value");
      floatType_ = TValueType::vaSingle;
      float_ = f;
      return;
    }
    if (suffix == 'd') {
      double d = 0;
      auto r = std::from_chars(num.data(), num.data() + num.size(), d);
      if (r.ec != std::errc() || r.ptr != num.data() + num.size()) Fail("Invalid date value");
      floatType_ = TValueType::vaDate;
      float_ = d;
      return;
    }
    // strtold rounds to the full extended precision on every target (from_chars does not on
    // all of them); the number's syntax was checked above.
    const std::string copy(num);
    // strtold needs a terminated string, which the view does not promise, hence the copy.
    char* end = nullptr;
    const long double e = std::strtold(copy.c_str(), &end);
    // The finite test rejects numbers too large for the type, which strtold returns as infinity.
    if (end != copy.c_str() + copy.size() || !std::isfinite(e))
      Fail("Invalid floating-point value");
    floatType_ = TValueType::vaExtended;
    float_ = e;
  }

  // Works on the digits with integers only, so no decimal is rounded: "-1.25" splits into 1 and
  // "25", which is padded to 2500, and gives -12500.
  int64_t ParseCurrency(std::string_view num) {
    bool neg = false;
    if (!num.empty() && num[0] == '-') {
      neg = true;
      num.remove_prefix(1);
    }
    if (num.find_first_of("eE") != std::string_view::npos) Fail("Invalid currency value");
    const size_t dot = num.find('.');
    const std::string_view whole = num.substr(0, dot);
    std::string frac(dot == std::string_view::npos ? std::string_view() : num.substr(dot + 1));
    if (frac.size() > 4) Fail("A currency value has at most four decimals");
    // Padded on the right because the digits are decimals: "5" means 5000 ten-thousandths.
    frac.resize(4, '0');
    uint64_t w = 0;
    auto r = std::from_chars(whole.data(), whole.data() + whole.size(), w);
    // Checked by division, before the product could overflow. A whole part at the limit,
    // 922337203685477, leaves room for a fraction up to 5807, which the test on v enforces.
    if (r.ec != std::errc() || w > static_cast<uint64_t>(INT64_MAX) / 10000)
      Fail("Currency value out of range");
    const uint64_t v = w * 10000 + static_cast<uint64_t>(std::stoi(frac));
    if (v > static_cast<uint64_t>(INT64_MAX)) Fail("Currency value out of range");
    return neg ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  }

  // Pairs of digits make bytes, the high half first: 1F gives 31. White space is allowed anywhere,
  // even between the two halves.
  void BinaryToken() {
    ++p_;
    binary_.clear();
    // -1 means that the next digit starts a new byte.
    int high = -1;
    for (;;) {
      if (p_ >= s_.size()) Fail("'}' expected");
      const char c = s_[p_++];
      if (c == '}') break;
      // Next does not see the line breaks in here, so they are counted to keep later error lines
      // right.
      if (c == '\n') ++line_;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
      const int h = HexValue(c);
      if (h < 0) Fail("Invalid binary value");
      if (high < 0) {
        high = h;
      } else {
        binary_.push_back(static_cast<uint8_t>(high * 16 + h));
        high = -1;
      }
    }
    if (high >= 0) Fail("Odd number of hexadecimal digits in a binary value");
    // Presented as a single brace so that Value can choose by character, with the bytes waiting in
    // binary_.
    tok_ = Tok::Char;
    text_ = "{";
  }

  bool utf8_ = false;  // initialised before s_, which the constructor sets from it
  std::string_view s_;
  size_t p_ = 0;
  int line_ = 1;
  int tokLine_ = 1;
  int depth_ = 0;
  Tok tok_ = Tok::End;
  std::string text_;
  // Holds either a plain integer or a scaled currency amount, depending on the token kind and
  // floatType_.
  int64_t int_ = 0;
  long double float_ = 0;
  TValueType floatType_ = TValueType::vaExtended;
  std::u16string wstr_;
  bool wide_ = false;
  std::vector<uint8_t> binary_;
};

// ---- dump ----

std::string Hex(size_t offset) {
  // At least eight digits keep the columns aligned: 16 prints as 00000010.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08zX", offset);
  return buf;
}

// Prints one line per object, property, list element and collection item, each led by its offset
// in the binary data. It relies on the offsets that the binary reader stores; the text parser sets
// none.
class Dumper {
 public:
  std::string out;

  void Object(const TFormObject& o, int level) {
    Line(o.Offset, level,
         "object " + (o.Name.empty() ? std::string() : o.Name + ": ") + o.ClassName +
             ((o.Flags & ffInherited) ? " (inherited)" : "") +
             ((o.Flags & ffInline) ? " (inline)" : "") +
             ((o.Flags & ffChildPos) ? " [" + std::to_string(o.ChildPos) + "]" : ""));
    for (const auto& p : o.Props) Property(p, level + 1);
    for (const auto& c : o.Children) Object(c, level + 1);
  }

  void Property(const TFormProperty& p, int level) {
    // Passes the offset of the property, where its name starts, in place of the offset of the
    // value.
    Value(p.Value, level, p.Name + " = ", p.Offset);
  }

  void Value(const TFormValue& v, int level, const std::string& lead) {
    Value(v, level, lead, v.Offset);
  }

  void Value(const TFormValue& v, int level, const std::string& lead, size_t at) {
    const std::string kind = std::string(" (") + ValueTypeName(v.Type) + ")";
    switch (v.Type) {
      case TValueType::vaList:
        Line(at, level, lead + "(" + std::to_string(v.List.size()) + " values)" + kind);
        for (const auto& e : v.List) Value(e, level + 1, "");
        break;
      case TValueType::vaCollection:
        Line(at, level, lead + "<" + std::to_string(v.Items.size()) + " items>" + kind);
        for (const auto& item : v.Items) {
          Line(item.Offset, level + 1,
               "item" + (item.HasOrder ? " [" + std::to_string(item.Order.Int) + "]" : ""));
          for (const auto& p : item.Props) Property(p, level + 2);
        }
        break;
      case TValueType::vaBinary:
        // Only the size is shown, so that large binary data does not flood the dump.
        Line(at, level, lead + std::to_string(v.Bytes.size()) + " bytes" + kind);
        break;
      default: {
        // Simple values reuse the text form, so a floating-point value that is not finite raises
        // here as well.
        TextWriter w;
        w.Value(v, 0);
        std::string text = w.out;
        // A long string comes back in several lines; they are joined to keep one line per entry.
        for (auto& ch : text)
          if (ch == '\n') ch = ' ';
        Line(at, level, lead + text + kind);
      }
    }
  }

  void Line(size_t offset, int level, const std::string& text) {
    out += Hex(offset) + "  " + std::string(static_cast<size_t>(level) * 2, ' ') + text + "\n";
  }
};

}  // namespace

std::string WriteTextForm(const TFormObject& Root) {
  TextWriter w;
  w.Object(Root, 0);
  return w.out;
}

TFormObject ParseTextForm(std::string_view Text) {
  return Parser(Text).Root();
}

std::string DumpBinaryForm(std::span<const uint8_t> Data) {
  TFormObject root = ParseBinaryForm(Data);
  Dumper d;
  // The signature gets its own line, as the offset of the root object starts after it.
  d.out = Hex(0) + "  TPF0\n";
  d.Object(root, 0);
  return d.out;
}

}  // namespace mev::vcl
