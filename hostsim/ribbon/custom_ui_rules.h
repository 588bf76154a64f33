#pragma once
// The customUI schemas' rules (2006/01 for Office 2007, 2009/07 for 2010 and later) that
// Office holds a document to before it shows any of it: the root and its namespace, the
// elements allowed where they stand, their attributes, exactly one of id, idMso and idQ, ids
// unique in the document, a static attribute and its callback not both, one placement.
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/ribbon/xml_tree.h"

namespace mev::hostsim {

inline constexpr std::string_view kCustomUi2006 =
    "http://schemas.microsoft.com/office/2006/01/customui";
inline constexpr std::string_view kCustomUi2009 =
    "http://schemas.microsoft.com/office/2009/07/customui";

struct CustomUiProblem {
  int line = 0;
  int column = 0;
  std::string message;
};

// Every rule the document breaks, in document order; none for a valid one. A host of
// `majorVersion` 12 knows only the 2006/01 schema.
std::vector<CustomUiProblem> CheckCustomUi(const XmlElement& root, int majorVersion);

// A dynamic menu's content: a <menu> of the document's namespace `ns` holding menu controls.
std::vector<CustomUiProblem> CheckMenuContent(const XmlElement& menu, std::string_view ns);

}  // namespace mev::hostsim
