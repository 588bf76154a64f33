#pragma once
// The transcript of a host run: what the user would have seen (boxes, actions the host ran,
// add-ins loaded and failing) plus the host's own reports (the reference ledger).
#include <functional>
#include <string>
#include <vector>

namespace mev::hostsim {

class Transcript {
 public:
  void Add(std::string line);
  const std::vector<std::string>& Lines() const noexcept { return lines_; }
  // Every new line is also handed here (mevhost prints as the run goes).
  void SetListener(std::function<void(const std::string&)> listener) {
    listener_ = std::move(listener);
  }
  // True when some line contains `text`.
  bool Contains(const std::string& text) const;
  // Forgets the lines so far (a long run keeps only what it still looks at).
  void Clear() noexcept { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  std::function<void(const std::string&)> listener_;
};

}  // namespace mev::hostsim
