#pragma once
// The kinds of Outlook items: the word a scenario uses, the item's Class (OlObjectClass), the
// OlItemType that creates it (none for the requests and responses Outlook makes itself), its
// message class and the default folder it goes to.
#include <string_view>

namespace mev::hostsim::outlook {

struct ItemKind {
  std::string_view word;  // "mail", "meeting-request"
  int objectClass;        // OlObjectClass
  int itemType;           // OlItemType, -1 when no folder holds it by default
  std::string_view messageClass;
  int defaultFolder;  // OlDefaultFolders
};

// The kind with this scenario word, class or item type; nullptr when there is none.
const ItemKind* KindByWord(std::string_view word) noexcept;
const ItemKind* KindByClass(int objectClass) noexcept;
const ItemKind* KindByItemType(int itemType) noexcept;
// Every kind, for listings and errors.
std::string_view KindWords() noexcept;

}  // namespace mev::hostsim::outlook
