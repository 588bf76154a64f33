// Keeps the user's clipboard (text, rich text, OEM text, bitmap, metafile picture) while the
// framework pastes button faces through it, and puts it back afterwards.
#pragma once

#include <optional>
#include <string>

#include "platform/os/bitmap_handle.h"
#include "platform/os/metafile.h"

namespace mev {

class TSaveClipboard {
 public:
  TSaveClipboard();
  ~TSaveClipboard() { Clear(); }
  TSaveClipboard(const TSaveClipboard&) = delete;
  TSaveClipboard& operator=(const TSaveClipboard&) = delete;

  // Forgets what was kept, then keeps the clipboard's contents of the five formats.
  void Save();
  // Puts the kept formats back (a metafile picture only when no text was kept), then forgets
  // them. With nothing kept the clipboard is left as it is.
  void Restore();
  void Clear();
  bool Empty() const;

  UINT FRtfFormat = 0;
  std::string FText;
  std::string FRtf;
  std::string FOemText;
  os::UniqueBitmap FBitmap;
  std::optional<os::MetafilePicture> FMetafile;
};

}  // namespace mev
