// The clipboard object: bitmaps and metafile pictures assigned to and from the system
// clipboard, and its text.
#pragma once

#include <string>

#include "platform/os/win_api.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/persistent.h"

namespace mev::vcl {

class EClipboardException : public Exception {
 public:
  using Exception::Exception;
};

class TClipboard : public TPersistent {
  MEV_VCL_CLASS(TClipboard)

  // Nested: the clipboard is opened by the first Open and closed by the last Close.
  void Open();
  void Close() noexcept;
  void Clear();
  bool HasFormat(UINT Format) const;
  // CF_TEXT, empty when there is none.
  std::string AsText();
  void SetAsText(const std::string& Value);

  // Replaces the clipboard's contents by a bitmap (CF_BITMAP) or a metafile picture
  // (CF_METAFILEPICT).
  void Assign(TPersistent* Source) override;

 protected:
  // Fills a bitmap or a metafile from the clipboard.
  void AssignTo(TPersistent* Dest) override;

 private:
  void SetHandle(UINT Format, HANDLE Data);
  int opens_ = 0;
};

// The process's clipboard object.
TClipboard& Clipboard();

}  // namespace mev::vcl
