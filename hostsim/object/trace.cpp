/*
 * Records calls in one of two forms: full entries, or only counts per member and object name. Add
 * writes to the form that keep_ selects and CountOf reads from the same one, both ignoring the
 * member's letter case. KeepEntries switches between them, and the listener is told in either
 * form.
 */
#include "hostsim/object/trace.h"

#include <cstdio>

#include "hostsim/object/text.h"

namespace mev::hostsim {

namespace {

std::string MemberKey(std::string_view member) {
  std::string key(member);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

// An object filter names the object's class (the start of its trace name) or the whole name.
bool ObjectMatches(std::string_view name, std::string_view object) {
  // The space must follow the class name, so "CommandBar" matches an object named CommandBar
  // "Standard" but not one whose class is CommandBarControls. An empty filter matches everything.
  return object.empty() || EqualsNoCase(name, object) ||
         (name.size() > object.size() && name.compare(0, object.size(), object) == 0 &&
          name[object.size()] == ' ');
}

}  // namespace

void CallTrace::Add(TraceEntry entry) {
  ++count_;
  if (keep_) {
    entries_.push_back(std::move(entry));
    if (listener_) listener_(entries_.back());
    return;
  }
  counts_[MemberKey(entry.member)].Add(entry.object);
  if (listener_) listener_(entry);
}

void CallTrace::Clear() noexcept {
  entries_.clear();
  counts_.clear();
  count_ = 0;
}

void CallTrace::KeepEntries(bool keep) {
  // Without this return, asking again to keep entries would zero count_ while the entries
  // remained.
  if (keep == keep_) return;
  // What is known so far moves into the other form.
  if (!keep) {
    for (const TraceEntry& e : entries_) counts_[MemberKey(e.member)].Add(e.object);
    entries_.clear();
    // clear() alone keeps the vector's capacity, and saving memory is the point of this mode.
    entries_.shrink_to_fit();
  } else {
    // Counts cannot be turned back into entries, so recording starts again from zero.
    counts_.clear();
    count_ = 0;
  }
  keep_ = keep;
}

size_t CallTrace::CountOf(std::string_view member, std::string_view object) const {
  size_t n = 0;
  if (!keep_) {
    auto it = counts_.find(MemberKey(member));
    if (it == counts_.end()) return 0;
    it->second.ForEach([&](std::string_view name, size_t calls) {
      if (ObjectMatches(name, object)) n += calls;
    });
    return n;
  }
  for (const TraceEntry& e : entries_) {
    if (EqualsNoCase(std::string_view(e.member), member) && ObjectMatches(e.object, object)) ++n;
  }
  return n;
}

std::string CallTrace::Format(const TraceEntry& e) {
  std::string line(1, '#');
  line.append(std::to_string(e.ordinal)).append(" ").append(e.object).append(".");
  line.append(e.member).append(e.args);
  if (SUCCEEDED(e.result)) {
    if (!e.outcome.empty()) line += " -> " + e.outcome;
  } else {
    // Ten characters and the NUL fit. A type mismatch reads "failed 0x80020005", then "(injected)"
    // if a fault rule caused it, then the message.
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(e.result));
    line += std::string(" failed ") + code;
    if (e.injected) line += " (injected)";
    if (!e.outcome.empty()) line += ": " + e.outcome;
  }
  return line;
}

}  // namespace mev::hostsim
