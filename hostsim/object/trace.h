#pragma once
// The call trace: every call that an add-in (or a test acting as one) makes into a host object
// through IDispatch, with its arguments and its outcome, numbered from 1.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "hostsim/object/trace_counts.h"
#include "platform/com/com.h"

namespace mev::hostsim {

enum class CallKind { kGet, kPut, kMethod };

struct TraceEntry {
  uint64_t ordinal = 0;
  std::string object;  // the object's trace name: CommandBar "Standard"
  std::string member;
  CallKind kind = CallKind::kMethod;
  std::string args;  // "(1, missing)" or " = \"text\""
  HRESULT result = S_OK;
  std::string outcome;    // the value returned, or the failure's message
  bool injected = false;  // failed by fault injection
};

class CallTrace {
 public:
  void Add(TraceEntry entry);
  // Every call as it was made; empty while entries are not kept.
  const std::vector<TraceEntry>& Entries() const noexcept { return entries_; }
  size_t Count() const noexcept { return count_; }
  // Calls of one member (letter case ignored), optionally on objects of one class or name.
  size_t CountOf(std::string_view member, std::string_view object = {}) const;
  void Clear() noexcept;
  // Without entries kept (a long run of mevhost), memory holds only the counts that CountOf
  // answers, per member and object name; the listener still hears of every call.
  void KeepEntries(bool keep);
  bool KeepsEntries() const noexcept { return keep_; }
  // Called for every new entry (mevhost --trace prints them as they happen).
  void SetListener(std::function<void(const TraceEntry&)> listener) {
    listener_ = std::move(listener);
  }

  // One line: "#12 CommandBar \"Standard\".Controls -> <CommandBarControls>".
  static std::string Format(const TraceEntry& entry);

 private:
  std::vector<TraceEntry> entries_;
  bool keep_ = true;
  size_t count_ = 0;
  // Upper-cased member, then object name: the calls made.
  std::map<std::string, TraceCounts, std::less<>> counts_;
  std::function<void(const TraceEntry&)> listener_;
};

}  // namespace mev::hostsim
