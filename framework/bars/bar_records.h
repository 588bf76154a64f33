// The revisions recorded at the last push of persistent bars ("\CommandBars") and controls
// ("\Controls") under the add-in's key in the current user's hive.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ole/strings.h"

namespace mev::bar_records {

enum class TRecordFolder { kCommandBars, kControls };

struct TRecordRead {
  bool opened = false;                // the key could be opened
  std::optional<std::int32_t> value;  // the record, when the key holds an integer of that name
};

// Reads the record of a name. An empty add-in key, a key that cannot be opened and a damaged
// hive all read as not opened; a value that is not an integer reads as missing.
TRecordRead Read(const std::string& addInKey, TRecordFolder folder, std::string_view name,
                 bool canCreate);
// The same for the record of a control, named by its tag in 8-bit text: while writes are
// deferred, a tag of ASCII letters is looked up as it is, without a conversion.
TRecordRead Read(const std::string& addInKey, TRecordFolder folder, WideStringView tag,
                 bool canCreate);

// Calls fn with the name of every value in the folder, records or not; false when the folder
// does not exist, and a damaged hive raises. While writes are deferred the names are the ones
// read once for the build, and fn must not change the folder.
bool ForEachName(const std::string& addInKey, TRecordFolder folder,
                 const std::function<void(std::string_view)>& fn);

// Records a revision, creating the key when missing. Nothing is written when the key cannot be
// opened; a failing write raises.
void Write(const std::string& addInKey, TRecordFolder folder, std::string_view name,
           std::int32_t revision);
// The same for the record of a control, named by its tag (as Read takes it).
void Write(const std::string& addInKey, TRecordFolder folder, WideStringView tag,
           std::int32_t revision);

// Whether a registry object of the framework saves when it closes: not while writes are deferred.
bool SavesOnClose();

// While writes are deferred, records are read once per folder; a change made to them other
// than through Write (a value deleted) makes them read again.
void ForgetCached();

// While one lives, the records written stay in the process's registry and reach the disk
// together when the outermost one ends: a build writes a record per control, and each
// separate save would write out the whole hive again. Each folder's key is opened once, at its
// first write, and closed when the outermost one ends (or the records are forgotten); a write
// that fails leaves it closed, and the next write opens it again.
class TDeferredWrites {
 public:
  TDeferredWrites();
  ~TDeferredWrites();
  TDeferredWrites(const TDeferredWrites&) = delete;
  TDeferredWrites& operator=(const TDeferredWrites&) = delete;
};

}  // namespace mev::bar_records
