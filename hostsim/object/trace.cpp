#include "hostsim/object/trace.h"

#include <cstdio>

#include "hostsim/object/text.h"

namespace mev::hostsim {

void CallTrace::Add(TraceEntry entry) {
  entries_.push_back(std::move(entry));
  if (listener_) listener_(entries_.back());
}

size_t CallTrace::CountOf(std::string_view member, std::string_view object) const {
  size_t n = 0;
  for (const TraceEntry& e : entries_) {
    if (!EqualsNoCase(std::string_view(e.member), member)) continue;
    if (!object.empty() && !EqualsNoCase(std::string_view(e.object), object) &&
        !(e.object.size() > object.size() && e.object.compare(0, object.size(), object) == 0 &&
          e.object[object.size()] == ' ')) {
      continue;
    }
    ++n;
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
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(e.result));
    line += std::string(" failed ") + code;
    if (e.injected) line += " (injected)";
    if (!e.outcome.empty()) line += ": " + e.outcome;
  }
  return line;
}

}  // namespace mev::hostsim
