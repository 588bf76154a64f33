// The clipboard: one per process (the host and its add-ins share the process). As on
// Windows, a thread opens it (another thread cannot open it until it is closed), the data
// handed to SetClipboardData belongs to the clipboard, which frees it when it is emptied,
// and the three text formats are synthesised from each other when the clipboard is closed
// after a change. The ANSI and OEM code pages are both UTF-8 here, so CF_TEXT and
// CF_OEMTEXT carry the same bytes.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ole/strings.h"
#include "platform/os/metafile.h"
#include "platform/os/win_api.h"

namespace {

// A registered format's id is this base plus its index in Clipboard::names, so the range has room
// for 0x4000 = 16384 names.
constexpr UINT kFirstRegisteredFormat = 0xC000;
constexpr UINT kLastRegisteredFormat = 0xFFFF;
constexpr size_t kMaxFormatName = 255;
constexpr DWORD kClipboardLocale = 0x0409;

// Null data has two meanings: a synthesised entry that nobody has asked for yet, which
// GetClipboardData renders, or a real entry that was set with a null handle, which it returns
// unchanged.
struct Entry {
  UINT format = 0;
  HANDLE data = nullptr;
  bool synthesized = false;  // made at CloseClipboard; data rendered on first request
};

// Two kinds of exclusion meet here. The mutex guards the fields for the length of one call, while
// openThread keeps other threads out from OpenClipboard to CloseClipboard. The helpers that take a
// Clipboard& expect the mutex to be held already and must not lock it again, as it is not
// recursive.
struct Clipboard {
  std::mutex mutex;
  DWORD openThread = 0;  // 0: closed
  HWND openWindow = nullptr;
  HWND owner = nullptr;
  bool changed = false;
  std::vector<Entry> entries;         // in the order they were set
  std::vector<std::u16string> names;  // registered format 0xC000 + i
};

Clipboard& clipboard() {
  static Clipboard* c = new Clipboard;  // never destroyed, like the process's clipboard
  return *c;
}

bool isText(UINT format) {
  return format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT;
}

// Frees what the clipboard owns, by the kind of handle the format carries.
void release(const Entry& entry) {
  if (!entry.data) return;
  const UINT f = entry.format;
  if (f == CF_BITMAP || f == CF_PALETTE || (f >= 0x300 && f <= 0x3FF)) {
    DeleteObject(entry.data);
  } else if (f == CF_METAFILEPICT || f == 0x83 /* CF_DSPMETAFILEPICT */) {
    // The block contains a second handle, the metafile, which a plain GlobalFree would leave
    // alive.
    mev::os::FreeMetafilePictBlock(entry.data);
  } else if (f == CF_ENHMETAFILE || f == 0x8E /* CF_DSPENHMETAFILE */ ||
             (f >= 0x200 && f <= 0x2FF)) {
    // Enhanced metafiles are not made by this runtime; private formats are the owner's.
  } else {
    GlobalFree(entry.data);
  }
}

// The pointer leads into the vector, so it must not be used after an entry has been added or
// erased.
Entry* findEntry(Clipboard& c, UINT format) {
  auto it = std::find_if(c.entries.begin(), c.entries.end(),
                         [format](const Entry& e) { return e.format == format; });
  return it == c.entries.end() ? nullptr : &*it;
}

bool openedByCaller(const Clipboard& c) {
  return c.openThread != 0 && c.openThread == GetCurrentThreadId();
}

HGLOBAL blockOf(const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (!block) return nullptr;
  void* p = GlobalLock(block);
  std::memcpy(p, bytes, size);
  GlobalUnlock(block);
  return block;
}

// The text of a text-format block, up to its first terminating zero or its end.
std::string readNarrow(HANDLE data) {
  const size_t size = GlobalSize(data);
  const char* p = static_cast<const char*>(GlobalLock(data));
  if (!p) return {};
  // The search stops at the block's size, so text without a terminating zero is read whole and
  // never past its end.
  std::string text(p, std::find(p, p + size, '\0'));
  GlobalUnlock(data);
  return text;
}

std::u16string readWide(HANDLE data) {
  // Whole UTF-16 units only: a block of 7 bytes gives 3 units, and the odd byte is ignored.
  const size_t size = GlobalSize(data) / sizeof(char16_t);
  const void* raw = GlobalLock(data);
  if (!raw) return {};
  std::u16string text(size, u'\0');
  std::memcpy(text.data(), raw, size * sizeof(char16_t));
  GlobalUnlock(data);
  // Without a zero, find returns npos and the minimum keeps the full length; for the units a, b,
  // 0, x it returns 2 and the text is "ab".
  text.resize(std::min(text.find(u'\0'), text.size()));
  return text;
}

// A real (not synthesised) entry from which `format` can be made.
const Entry* textSource(Clipboard& c, UINT format) {
  static constexpr UINT kPreference[3][2] = {
      {CF_UNICODETEXT, CF_OEMTEXT},  // for CF_TEXT
      {CF_UNICODETEXT, CF_TEXT},     // for CF_OEMTEXT
      {CF_TEXT, CF_OEMTEXT},         // for CF_UNICODETEXT
  };
  const int row = format == CF_TEXT ? 0 : format == CF_OEMTEXT ? 1 : 2;
  for (UINT candidate : kPreference[row]) {
    const Entry* e = findEntry(c, candidate);
    // Synthesised entries are passed over, so text is converted from what a program set and not
    // from an earlier conversion.
    if (e && !e->synthesized && e->data) return e;
  }
  return nullptr;
}

// Makes the data of a synthesised format in a new block that the clipboard then owns. The
// terminating zero is part of the size: "abc" takes (3 + 1) * 2 = 8 bytes as CF_UNICODETEXT and 4
// as CF_TEXT. Null when no real text entry has data, except for CF_LOCALE, which needs no source.
HANDLE render(Clipboard& c, UINT format) {
  if (format == CF_LOCALE) return blockOf(&kClipboardLocale, sizeof kClipboardLocale);
  const Entry* source = textSource(c, format);
  if (!source) return nullptr;
  if (format == CF_UNICODETEXT) {
    const std::u16string wide = mev::Utf8ToWide(readNarrow(source->data));
    return blockOf(wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
  }
  const std::string narrow = source->format == CF_UNICODETEXT
                                 ? mev::WideToUtf8(readWide(source->data))
                                 : readNarrow(source->data);
  return blockOf(narrow.c_str(), narrow.size() + 1);
}

void dropSynthesized(Clipboard& c) {
  std::erase_if(c.entries, [](const Entry& e) {
    if (e.synthesized) release(e);
    return e.synthesized;
  });
}

// Old conversions go first, since the text they were made from may have been replaced. Then each
// missing text format and CF_LOCALE is added without data: after only CF_UNICODETEXT was set, the
// entries are CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT, CF_LOCALE. Formats that a program set itself
// are left alone.
void synthesize(Clipboard& c) {
  dropSynthesized(c);
  const bool hasText = std::any_of(c.entries.begin(), c.entries.end(),
                                   [](const Entry& e) { return isText(e.format); });
  if (!hasText) return;
  for (UINT format : {UINT{CF_TEXT}, UINT{CF_OEMTEXT}, UINT{CF_UNICODETEXT}, UINT{CF_LOCALE}})
    if (!findEntry(c, format)) c.entries.push_back(Entry{format, nullptr, true});
}

// Folds ASCII letters only; names that differ in the case of other letters count as different
// formats.
std::u16string foldCase(std::u16string name) {
  for (auto& ch : name)
    if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
  return name;
}

UINT registerFormat(const std::u16string& name) {
  if (name.empty() || name.size() > kMaxFormatName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Clipboard& c = clipboard();
  // Held over both the search and the insertion, so that two threads registering the same name get
  // one id.
  std::lock_guard lock(c.mutex);
  const std::u16string key = foldCase(name);
  for (size_t i = 0; i < c.names.size(); ++i)
    if (foldCase(c.names[i]) == key) return kFirstRegisteredFormat + static_cast<UINT>(i);
  // The sum is the id that the new name would get; after 16384 names it is 0x10000 and is refused.
  // Names are never removed, so an id that was given out stays valid.
  if (kFirstRegisteredFormat + c.names.size() > kLastRegisteredFormat) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  c.names.push_back(name);
  return kFirstRegisteredFormat + static_cast<UINT>(c.names.size() - 1);
}

// The registered name of a format, or nullptr (standard formats have none).
const std::u16string* formatName(Clipboard& c, UINT format) {
  // The first test must come first: below 0xC000 the unsigned subtraction would wrap round.
  if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= c.names.size())
    return nullptr;
  return &c.names[format - kFirstRegisteredFormat];
}

template <typename Char>
int copyName(const std::basic_string<Char>& name, Char* out, int maxCount) {
  if (!out || maxCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // One place is kept for the terminator: with maxCount 4, "HTML Format" becomes "HTM" and the
  // result is 3.
  const size_t n = std::min(name.size(), static_cast<size_t>(maxCount - 1));
  std::copy_n(name.begin(), n, out);
  out[n] = Char{};
  return static_cast<int>(n);
}

}  // namespace

BOOL OpenClipboard(HWND newOwner) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  // The thread that has it open may open it again, which just replaces the window. Nothing counts
  // the opens, so a single CloseClipboard ends them all.
  if (c.openThread != 0 && c.openThread != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  c.openThread = GetCurrentThreadId();
  c.openWindow = newOwner;
  return TRUE;
}

BOOL CloseClipboard(void) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  if (!openedByCaller(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  // A session that only read skips this, so handles already rendered stay valid across it.
  if (c.changed) synthesize(c);
  c.changed = false;
  c.openThread = 0;
  c.openWindow = nullptr;
  return TRUE;
}

BOOL EmptyClipboard(void) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  if (!openedByCaller(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  for (const Entry& e : c.entries) release(e);
  c.entries.clear();
  // Ownership comes with emptying, not with opening: the window given to OpenClipboard becomes the
  // owner here, or nobody does if it was null.
  c.owner = c.openWindow;
  c.changed = true;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  if (!openedByCaller(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (format == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (Entry* existing = findEntry(c, format)) {
    // Setting the same handle again must not free it, since it stays in the entry.
    if (existing->data != data) release(*existing);
    existing->data = data;
    // Data set by a program turns a synthesised entry into a real one, which dropSynthesized keeps
    // and textSource may convert from.
    existing->synthesized = false;
  } else {
    c.entries.push_back(Entry{format, data, false});
  }
  c.changed = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  if (!openedByCaller(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  Entry* entry = findEntry(c, format);
  if (!entry) return nullptr;
  // Rendered once and kept in the entry, so later requests get the same handle. It belongs to the
  // clipboard and is freed by release, not by the caller.
  if (entry->synthesized && !entry->data) entry->data = render(c, format);
  return entry->data;
}

// Needs no open clipboard, and a synthesised format counts as available before it has been
// rendered.
BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  return findEntry(c, format) ? TRUE : FALSE;
}

int CountClipboardFormats(void) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  return static_cast<int>(c.entries.size());
}

UINT EnumClipboardFormats(UINT format) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  if (!openedByCaller(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  // A result of 0 means the end as well as a failure; the cleared error code lets the caller tell
  // them apart.
  SetLastError(ERROR_SUCCESS);
  size_t next = 0;
  if (format != 0) {
    auto it = std::find_if(c.entries.begin(), c.entries.end(),
                           [format](const Entry& e) { return e.format == format; });
    if (it == c.entries.end()) return 0;
    // Continues after the given format: with the entries CF_UNICODETEXT, CF_TEXT, passing 0 gives
    // CF_UNICODETEXT, passing that gives CF_TEXT, and passing CF_TEXT gives 0.
    next = static_cast<size_t>(it - c.entries.begin()) + 1;
  }
  return next < c.entries.size() ? c.entries[next].format : 0;
}

UINT RegisterClipboardFormatA(const char* name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Both variants end in the same table of UTF-16 names, so one name gets the same id through
  // either.
  return registerFormat(mev::Utf8ToWide(name));
}

UINT RegisterClipboardFormatW(const OLECHAR* name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return registerFormat(name);
}

int GetClipboardFormatNameA(UINT format, char* name, int maxCount) {
  Clipboard& c = clipboard();
  // Held until the name is copied out: registered points into the names vector, which a
  // registration on another thread could reallocate.
  std::lock_guard lock(c.mutex);
  const std::u16string* registered = formatName(c, format);
  if (!registered) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return copyName(mev::WideToUtf8(*registered), name, maxCount);
}

int GetClipboardFormatNameW(UINT format, OLECHAR* name, int maxCount) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  const std::u16string* registered = formatName(c, format);
  if (!registered) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return copyName(*registered, name, maxCount);
}

HWND GetClipboardOwner(void) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  return c.owner;
}

// Null has two causes: the clipboard is closed, or it was opened without a window.
HWND GetOpenClipboardWindow(void) {
  Clipboard& c = clipboard();
  std::lock_guard lock(c.mutex);
  return c.openThread != 0 ? c.openWindow : nullptr;
}
