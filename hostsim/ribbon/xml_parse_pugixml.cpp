// Natively the document is parsed by pugixml; namespaces are resolved here from the xmlns
// declarations in scope, which pugixml leaves as attributes.
#include <algorithm>
#include <map>
#include <pugixml.hpp>
#include <string>

#include "hostsim/ribbon/xml_tree.h"

namespace mev::hostsim {
namespace {

// Line and column of byte offsets, from the starts of the lines.
class Positions {
 public:
  // Entry 0 is offset 0 and each newline adds the offset just after it, so the list is never empty
  // and rises strictly, as the binary search in At needs. The text "a\nbc" gives the starts 0 and
  // 2.
  explicit Positions(std::string_view text) {
    starts_.push_back(0);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') starts_.push_back(i + 1);
    }
  }
  std::pair<int, int> At(ptrdiff_t offset) const {
    const auto at = static_cast<size_t>(std::max<ptrdiff_t>(offset, 0));
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), at);
    const size_t line = static_cast<size_t>(next - starts_.begin());
    return {static_cast<int>(line), static_cast<int>(at - starts_[line - 1] + 1)};
  }

 private:
  std::vector<size_t> starts_;
};

using Scope = std::map<std::string, std::string>;  // prefix ("" the default) to URI

std::pair<std::string, std::string> Split(std::string_view qname) {
  const size_t colon = qname.find(':');
  if (colon == std::string_view::npos) return {{}, std::string(qname)};
  return {std::string(qname.substr(0, colon)), std::string(qname.substr(colon + 1))};
}

// The scope is passed by value, so what an element declares reaches its descendants but not its
// siblings. On false, `error` is set and `out` may be half filled.
bool Convert(const pugi::xml_node& node, Scope scope, const Positions& positions, XmlElement& out,
             XmlError& error, size_t depth) {
  // Declarations are gathered before the name is resolved, because an element may use a prefix
  // that it declares itself.
  for (const pugi::xml_attribute& a : node.attributes()) {
    const std::string_view name = a.name();
    if (name == "xmlns") scope[""] = a.value();
    if (name.rfind("xmlns:", 0) == 0) scope[std::string(name.substr(6))] = a.value();
  }
  // The element starts at its '<'; pugixml points just past it.
  const auto [line, column] = positions.At(node.offset_debug() - 1);
  out.line = line;
  out.column = column;
  // The root has depth 1, so 64 nested levels pass and the 65th is refused before the recursion
  // goes further.
  if (depth > kMaxXmlDepth) {
    error = {line, column, "elements nested deeper than " + std::to_string(kMaxXmlDepth)};
    return false;
  }
  auto [prefix, local] = Split(node.name());
  const auto ns = scope.find(prefix);
  // A name without a prefix and without a default namespace is legal and gets an empty URI; only
  // an undeclared prefix is an error.
  if (ns == scope.end() && !prefix.empty()) {
    error = {line, column, "the prefix \"" + prefix + "\" is not declared"};
    return false;
  }
  out.ns = ns != scope.end() ? ns->second : std::string();
  out.name = std::move(local);
  for (const pugi::xml_attribute& a : node.attributes()) {
    const std::string_view name = a.name();
    if (name == "xmlns" || name.rfind("xmlns:", 0) == 0) continue;
    out.attributes.emplace_back(std::string(name), a.value());
  }
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    // The reference to the new child stays valid during the recursion, which adds only to that
    // child's own vectors.
    out.children.emplace_back();
    if (!Convert(child, scope, positions, out.children.back(), error, depth + 1)) return false;
  }
  return true;
}

}  // namespace

XmlParsed ParseXml(std::string_view utf8) {
  XmlParsed parsed;
  pugi::xml_document doc;
  const Positions positions(utf8);
  const pugi::xml_parse_result result = doc.load_buffer(
      utf8.data(), utf8.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
  if (!result) {
    const auto [line, column] = positions.At(result.offset);
    parsed.error = {line, column, result.description()};
    return parsed;
  }
  const pugi::xml_node root = doc.document_element();
  if (!root) {
    parsed.error = {1, 1, "the document has no element"};
    return parsed;
  }
  XmlElement element;
  // The root is set only after the whole tree was converted, so a caller never sees part of a
  // document.
  if (Convert(root, {}, positions, element, parsed.error, 1)) parsed.root = std::move(element);
  return parsed;
}

}  // namespace mev::hostsim
