/*
 * Stores each line before the listener is called, so a listener that reads Lines() finds the new
 * line there.
 */
#include "hostsim/host/transcript.h"

namespace mev::hostsim {

void Transcript::Add(std::string line) {
  lines_.push_back(std::move(line));
  if (listener_) listener_(lines_.back());
}

bool Transcript::Contains(const std::string& text) const {
  for (const auto& l : lines_) {
    if (l.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace mev::hostsim
