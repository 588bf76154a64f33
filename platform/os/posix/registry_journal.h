#pragma once
// What a hive file says of itself, and the journal beside it.
//
// A hive file written here is marked: its second line names its generation and promises an end
// line, and its last line is that end line, so that a file cut short at a line end is seen as
// damaged. Files without the mark (written before it existed, or by hand) read as they are.
//
// Saving a large hive in full at every close would make each save cost as much as the hive.
// So a save of a large hive appends its changes to <hive>.journal instead: .reg statements in
// batches, each closed by an end line that is written last, after the statements. A batch
// without its end line (a writer that died while appending) is not part of the journal. The
// journal names the generation of the hive it follows; when it grows larger than the hive, a
// save folds everything into a new hive file of the next generation and the journal goes, so
// a journal left behind by a crash between the two is recognised as stale by its generation.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/posix/registry_tree.h"

namespace mev::os::posix {

// The mark of a hive file: the line after the signature, and the last line.
std::string HiveMarkLine(uint64_t generation);
inline constexpr std::string_view kHiveEndLine = "; end of hive";

// The generation a hive file's text names; 0 for an unmarked file. When the file is marked,
// its end line must be there: throws RegTextError (with the line where it was expected) when
// the file was cut short.
uint64_t CheckHiveMark(std::string_view text);

// The first line of a journal that follows the hive of the given generation.
std::string JournalHeader(uint64_t generation);
inline constexpr std::string_view kJournalBatchEnd = "; end of batch\r\n";

// The generation a journal's header names; false when the text does not start with a header
// (or not yet: a header cut short).
bool ReadJournalHeader(std::string_view text, uint64_t& generation, size_t& headerSize);

// The .reg statements of one batch of changes, with its end line.
std::string JournalBatch(const std::vector<TRegOp>& ops, std::string_view rootName);

// The changes of the complete batches in text (which starts at a batch boundary), in order.
// Returns the bytes taken: text after them is a batch still being written, or the torn end of
// one. firstLine is the line number of text's first line in the journal, for errors; throws
// RegTextError when a complete batch cannot be read.
size_t ReadJournalBatches(std::string_view text, std::string_view rootName, int firstLine,
                          const std::function<void(const TRegOp&)>& sink);

}  // namespace mev::os::posix
