#pragma once
// A parsed XML document as the Ribbon needs it: elements with their namespace, local name,
// attributes and the line and column where each starts. The parsing is the system's XML
// library's (pugixml natively, MSXML through COM on Windows); this is only its result.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mev::hostsim {

struct XmlElement {
  std::string ns;                                               // the namespace URI
  std::string name;                                             // the local name
  int line = 0;                                                 // from 1
  int column = 0;                                               // from 1
  std::vector<std::pair<std::string, std::string>> attributes;  // no xmlns declarations
  std::vector<XmlElement> children;

  const std::string* Attribute(std::string_view attribute) const noexcept {
    for (const auto& [n, v] : attributes) {
      if (n == attribute) return &v;
    }
    return nullptr;
  }
  std::string AttributeOr(std::string_view attribute, std::string fallback = {}) const {
    const std::string* v = Attribute(attribute);
    return v != nullptr ? *v : std::move(fallback);
  }
};

struct XmlError {
  int line = 0;
  int column = 0;
  std::string message;
};

struct XmlParsed {
  std::optional<XmlElement> root;  // set when the document is well-formed
  XmlError error;                  // otherwise
};

// Deeper documents are refused (the customUI schema nests far less), so that nothing an
// add-in answers can exhaust the host's stack.
inline constexpr size_t kMaxXmlDepth = 64;

// Parses a UTF-8 document. Never raises for a malformed one: the error says where it broke.
XmlParsed ParseXml(std::string_view utf8);

}  // namespace mev::hostsim
