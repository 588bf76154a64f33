/*
 * Writes the pieces that SVG pictures share: measured and escaped text, hex colours, and faces
 * built from rectangles. No state is kept between calls, and the drawing functions append elements
 * to the caller's stream, so opening and closing the document is the caller's part. DrawFace
 * formats each painted run with Color.
 */
#include "hostsim/scenario/svg_parts.h"

#include <cstdio>

namespace mev::hostsim::svg {

int TextWidth(std::string_view utf8) {
  int width = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x80) {
      // Continuation bytes add nothing, so a character of several bytes counts once: "é" (C3 A9)
      // adds 7, an ideograph led by E4 adds 11.
      if ((c & 0xC0) == 0x80) continue;  // a continuation byte
      width += c >= 0xE3 ? 11 : 7;       // CJK wide, other letters like capitals
    } else if (std::string_view("il.,:;!|'").find(static_cast<char>(c)) != std::string::npos) {
      width += 3;
    } else if (std::string_view("ftrjI()[] ").find(static_cast<char>(c)) != std::string::npos) {
      width += 4;
    } else if (std::string_view("mwMW").find(static_cast<char>(c)) != std::string::npos) {
      width += 9;
    } else {
      width += c >= 'A' && c <= 'Z' ? 7 : 6;
    }
  }
  return width;
}

std::string Escape(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          out += hex;
        } else {
          out += ch;
        }
    }
  }
  return out;
}

std::string Color(uint32_t rgb) {
  char text[8];
  // The mask drops the top byte, so at most six digits are printed and text[8] holds them with the
  // # and the terminator.
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
  return text;
}

void DrawFace(std::ostream& out, const Face& face, int x, int y, int size) {
  // A face 16 pixels wide drawn at size 32 has sx 2, so a run of 3 from column 4 becomes a
  // rectangle 6 wide at x + 8.
  const double sx = static_cast<double>(size) / face.width;
  const double sy = static_cast<double>(size) / face.height;
  for (int row = 0; row < face.height; ++row) {
    int col = 0;
    while (col < face.width) {
      // Pixels lie row by row, so pixels and clear both need width * height entries.
      const size_t at = static_cast<size_t>(row) * face.width + col;
      int run = 1;
      while (col + run < face.width && face.clear[at + run] == face.clear[at] &&
             face.pixels[at + run] == face.pixels[at]) {
        ++run;
      }
      if (!face.clear[at]) {
        out << "<rect x=\"" << x + col * sx << "\" y=\"" << y + row * sy << "\" width=\""
            << run * sx << "\" height=\"" << sy << "\" fill=\"" << Color(face.pixels[at]) << "\"/>";
      }
      col += run;
    }
  }
}

void DrawPlaceholder(std::ostream& out, int x, int y, int size, const char* fill) {
  const int inner = size / 2;
  out << "<rect x=\"" << x + 1.5 << "\" y=\"" << y + 1.5 << "\" width=\"" << size - 3
      << "\" height=\"" << size - 3 << "\" rx=\"2\" fill=\"url(#" << fill
      << ")\" stroke=\"#6F7F99\"/>"
      << "<rect x=\"" << x + (size - inner) / 2 << "\" y=\"" << y + (size - inner) / 2
      << "\" width=\"" << inner << "\" height=\"" << inner
      << "\" fill=\"#FFFFFF\" opacity=\"0.6\"/>";
}

}  // namespace mev::hostsim::svg
