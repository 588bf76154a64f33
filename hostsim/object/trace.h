#pragma once
// The call trace: every call that an add-in (or a test acting as one) makes into a host object
// through IDispatch, with its arguments and its outcome, numbered from 1.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
  const std::vector<TraceEntry>& Entries() const noexcept { return entries_; }
  size_t Count() const noexcept { return entries_.size(); }
  // Calls of one member (letter case ignored), optionally on objects of one class or name.
  size_t CountOf(std::string_view member, std::string_view object = {}) const;
  void Clear() noexcept { entries_.clear(); }
  // Called for every new entry (mevhost --trace prints them as they happen).
  void SetListener(std::function<void(const TraceEntry&)> listener) {
    listener_ = std::move(listener);
  }

  // One line: "#12 CommandBar \"Standard\".Controls -> <CommandBarControls>".
  static std::string Format(const TraceEntry& entry);

 private:
  std::vector<TraceEntry> entries_;
  std::function<void(const TraceEntry&)> listener_;
};

}  // namespace mev::hostsim
