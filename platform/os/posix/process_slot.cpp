// Process-wide pointers: this library is loaded once per process, so a table suffices.
#include <map>
#include <mutex>
#include <string>

#include "platform/os/process_slot.h"

namespace mev::os::detail {
namespace {

struct Slots {
  std::mutex mutex;
  std::map<std::string, void*> values;
};

Slots& slots() {
  static Slots* s = new Slots;
  return *s;
}

}  // namespace

void* ReadProcessSlot(const char* name) {
  Slots& s = slots();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(name);
  return it == s.values.end() ? nullptr : it->second;
}

void WriteProcessSlot(const char* name, void* value) {
  Slots& s = slots();
  std::lock_guard lock(s.mutex);
  s.values[name] = value;
}

}  // namespace mev::os::detail
