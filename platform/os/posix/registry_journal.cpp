/*
 * Turns changes to a hive into journal text and back, and writes and checks the marks that tie a
 * journal to one generation of its hive. On a save, a new journal gets its header and then a
 * batch; a current one gets just the batch. On a read, the caller compares the generation in the
 * journal's header with the one CheckHiveMark returned, and hands the batches to
 * ReadJournalBatches only when they match. Nothing here opens a file or keeps state between calls:
 * the caller keeps the bytes and lines taken so far.
 */
#include "platform/os/posix/registry_journal.h"

#include <charconv>

#include "platform/os/reg_names.h"
#include "platform/os/reg_text.h"

namespace mev::os::posix {
namespace {

// Writing and reading share these texts. If one of the prefixes changes, hives already on disk
// read as unmarked, with generation 0, or their journals are no longer recognised. The leading
// semicolon makes each line a comment in .reg text.
constexpr std::string_view kHiveMarkPrefix = "; mevAddIn hive, generation ";
constexpr std::string_view kHiveMarkSuffix = ": its last line is \"; end of hive\"";
constexpr std::string_view kJournalPrefix = "; mevAddIn journal of hive generation ";

// The lines of text, without their line breaks.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  size_t pos = 0;
  int line = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a break is still visited, but a break at the very end adds no empty
    // line: "a\r\nb" gives two lines, "a\r\n" one.
    if (end == std::string_view::npos) end = text.size();
    std::string_view content = text.substr(pos, end - pos);
    if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
    if (!visit(++line, content)) return;
    pos = end + 1;
  }
}

// Reads the digits at the front and ignores what follows, so "12x" gives 12. No digits, a minus
// sign or a number beyond 64 bits give false and leave value as it was.
bool ParseNumber(std::string_view digits, uint64_t& value) {
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return ec == std::errc() && end != digits.data();
}

// Counts line breaks, so an unfinished last line does not count: "a\nb" gives 1.
int CountLines(std::string_view text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// An empty path gives the root's name alone.
std::string FullPath(std::string_view rootName, const std::vector<std::string>& path) {
  std::string full(rootName);
  for (const std::string& part : path) full.append("\\").append(part);
  return full;
}

}  // namespace

std::string HiveMarkLine(uint64_t generation) {
  return std::string(kHiveMarkPrefix) + std::to_string(generation) + std::string(kHiveMarkSuffix);
}

uint64_t CheckHiveMark(std::string_view text) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // The mark is the first line after the signature, before any key.
  uint64_t generation = 0;
  bool marked = false;
  ForEachLine(text, [&](int line, std::string_view content) {
    if (line == 1) return true;
    if (content.substr(0, kHiveMarkPrefix.size()) == kHiveMarkPrefix) {
      std::string_view rest = content.substr(kHiveMarkPrefix.size());
      // Cuts "7: its last line..." down to "7"; without a colon the whole rest stays.
      rest = rest.substr(0, rest.find(':'));
      marked = ParseNumber(rest, generation);
    }
    return false;
  });
  // A mark whose number cannot be read also counts as none, and then no end line is asked for.
  if (!marked) return 0;
  // The end line must be the last line that is not empty.
  int lastLine = 0;
  int lines = 0;
  std::string_view last;
  ForEachLine(text, [&](int line, std::string_view content) {
    lines = line;
    if (!content.empty()) {
      lastLine = line;
      last = content;
    }
    return true;
  });
  if (last != kHiveEndLine) {
    throw RegTextError(lines + 1, "the file is cut short: its last line \"" +
                                      std::string(kHiveEndLine) +
                                      "\" is missing (the last "
                                      "line found is line " +
                                      std::to_string(lastLine) + ")");
  }
  return generation;
}

std::string JournalHeader(uint64_t generation) {
  return std::string(kRegFileSignature) + "\r\n" + std::string(kJournalPrefix) +
         std::to_string(generation) + "\r\n";
}

// Both line breaks must be there as "\r\n", so a header cut off before its second break gives
// false. The two outputs are set only when the result is true.
bool ReadJournalHeader(std::string_view text, uint64_t& generation, size_t& headerSize) {
  const std::string signature = std::string(kRegFileSignature) + "\r\n";
  if (text.substr(0, signature.size()) != signature) return false;
  const std::string_view rest = text.substr(signature.size());
  const size_t end = rest.find("\r\n");
  if (end == std::string_view::npos) return false;
  const std::string_view line = rest.substr(0, end);
  if (line.substr(0, kJournalPrefix.size()) != kJournalPrefix) return false;
  if (!ParseNumber(line.substr(kJournalPrefix.size()), generation)) return false;
  headerSize = signature.size() + end + 2;
  return true;
}

// A value line does not name its key, so the key is given to the writer before each value. Reading
// back turns key lines into CreateKey changes of their own, ahead of the values.
std::string JournalBatch(const std::vector<TRegOp>& ops, std::string_view rootName) {
  TRegTextWriter writer(false);
  for (const TRegOp& op : ops) {
    const std::string path = FullPath(rootName, op.Path);
    switch (op.Kind) {
      case TRegOp::TKind::CreateKey:
        writer.Key(path);
        break;
      case TRegOp::TKind::DeleteKey:
        writer.DeleteKey(path);
        break;
      case TRegOp::TKind::SetValue:
        writer.Key(path);
        writer.Value(op.Name, op.Value);
        break;
      case TRegOp::TKind::DeleteValue:
        writer.Key(path);
        writer.DeleteValue(op.Name);
        break;
    }
  }
  std::string text = writer.Take();
  // The end line must be the last bytes of the batch: THive::Append splits them off by their
  // length to have them written after the statements. The text before them must end in a line
  // break, or the reader will not accept the end line.
  text.append(kJournalBatchEnd);
  return text;
}

// Changes go to the sink while a batch is being parsed, so some may have been applied before a
// later line throws. A caller that catches the error must not go on with that tree; the store
// reads everything again.
size_t ReadJournalBatches(std::string_view text, std::string_view rootName, int firstLine,
                          const std::function<void(const TRegOp&)>& sink) {
  const std::string foldedRoot = FoldName(rootName);
  const std::string signature = std::string(kRegFileSignature) + "\r\n";
  size_t taken = 0;
  int line = firstLine;
  while (taken < text.size()) {
    // A batch ends at its end line, which always starts a line of its own.
    size_t end = text.find(kJournalBatchEnd, taken);
    // The same words inside a line, such as in a comment, do not end a batch. The test against
    // taken accepts an end line at the very start and keeps text[end - 1] within the text.
    while (end != std::string_view::npos && end != taken && text[end - 1] != '\n') {
      end = text.find(kJournalBatchEnd, end + 1);
    }
    if (end == std::string_view::npos) break;  // still being written, or torn
    const std::string_view batch = text.substr(taken, end - taken);
    std::vector<std::string> current;
    bool inKey = false;
    // The signature line stands before the batch: lines are counted from it, and put right
    // for the journal where an error is reported.
    try {
      ParseRegText(signature + std::string(batch), [&](const TRegTextEntry& entry) {
        const int at = entry.Line;
        switch (entry.Kind) {
          case TRegTextEntry::TKind::Key:
          case TRegTextEntry::TKind::DeleteKey: {
            // The path in the text starts with the root's name, which is compared without regard
            // to case and then dropped, since the changes carry paths below the root.
            std::vector<std::string> parts = SplitKeyPath(entry.KeyPath);
            if (parts.empty() || FoldName(parts.front()) != foldedRoot) {
              throw RegTextError(
                  at, "key \"" + entry.KeyPath + "\" does not belong to " + std::string(rootName));
            }
            parts.erase(parts.begin());
            CheckKeyNames(parts, at);
            // A deleted key is not open for values: a value line straight after it is an error,
            // not a change to the key before.
            inKey = entry.Kind == TRegTextEntry::TKind::Key;
            if (inKey) {
              current = parts;
              sink({TRegOp::TKind::CreateKey, current, {}, {}});
            } else {
              sink({TRegOp::TKind::DeleteKey, std::move(parts), {}, {}});
            }
            break;
          }
          case TRegTextEntry::TKind::Value:
            if (!inKey) throw RegTextError(at, "value outside of a key");
            sink({TRegOp::TKind::SetValue, current, entry.Name, entry.Value});
            break;
          case TRegTextEntry::TKind::DeleteValue:
            if (!inKey) throw RegTextError(at, "value outside of a key");
            sink({TRegOp::TKind::DeleteValue, current, entry.Name, {}});
            break;
        }
      });
    } catch (const RegTextError& e) {
      throw RegTextError(line + e.Line() - 2, e.Reason());
    }
    line += CountLines(batch) + 1;
    taken = end + kJournalBatchEnd.size();
  }
  // Stops short of an unfinished batch, so the caller can read on from here later, or append here
  // and have the torn rest cut off.
  return taken;
}

}  // namespace mev::os::posix
