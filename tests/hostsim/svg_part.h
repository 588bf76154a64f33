#pragma once
// The part of an SVG picture that draws one control: from the <g> that holds its <title> to the
// </g> that ends it; empty when no group has that title.
#include <string>

namespace mev::hostsim::testing {

inline std::string SvgPartTitled(const std::string& svg, const std::string& title) {
  const size_t at = svg.find("<title>" + title + "</title>");
  if (at == std::string::npos) return {};
  const size_t start = svg.rfind("<g", at);
  int depth = 0;
  for (size_t i = start; i < svg.size(); ++i) {
    if (svg.compare(i, 2, "<g") == 0) ++depth;
    if (svg.compare(i, 4, "</g>") == 0 && --depth == 0) return svg.substr(start, i + 4 - start);
  }
  return {};
}

}  // namespace mev::hostsim::testing
