#pragma once
// What the SVG pictures of the bars and of the Ribbon draw alike: text, colours, and a face
// (an add-in's own pixels, or a neutral placeholder for one of Office's own).
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace mev::hostsim::svg {

constexpr const char* kFont = "Tahoma, 'DejaVu Sans', sans-serif";

// Pixels of the text at 11 px, near enough for laying out controls.
int TextWidth(std::string_view utf8);

// Text for an SVG text node or attribute: markup escaped, control characters (not allowed in
// XML) shown as \xHH.
std::string Escape(std::string_view text);

// #RRGGBB of 0x00RRGGBB.
std::string Color(uint32_t rgb);

// A face's pixels (0x00RRGGBB, top-down) and which of them are transparent.
struct Face {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  std::vector<bool> clear;
};

// The face scaled to size x size at (x, y), in runs of one colour.
void DrawFace(std::ostream& out, const Face& face, int x, int y, int size);

// Office's own face, which the simulated host has no pixels of: a square of the size.
// It fills with the gradient `fill` (an id of the picture's defs).
void DrawPlaceholder(std::ostream& out, int x, int y, int size, const char* fill);

}  // namespace mev::hostsim::svg
