/*
 * Keeps a table from form names to byte spans, which registration objects fill and empty and
 * FindFormResource searches. Names are upper-cased on both sides, and one mutex guards each
 * access. The spans refer to the registered bytes without copying them, so those bytes must
 * outlive their entry.
 */
#include "platform/vcl/form_resource.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/vcl/text_util.h"

#if defined(__GNUC__) && !defined(_WIN32)
#define MEV_VCL_LOCAL __attribute__((visibility("hidden")))
#else
#define MEV_VCL_LOCAL
#endif

namespace mev::vcl {
namespace {

struct Table {
  std::mutex lock;
  std::map<std::string, std::span<const uint8_t>> forms;  // by upper-cased name
};

// Built on the first call, so registration objects constructed during start-up find it ready
// whatever their order.
MEV_VCL_LOCAL Table& TheTable() {
  static Table t;
  return t;
}

}  // namespace

FormResourceRegistration::FormResourceRegistration(const char* Name, const unsigned char* Data,
                                                   size_t Size)
    : name_(Name) {
  auto& t = TheTable();
  std::lock_guard guard(t.lock);
  t.forms[UpperCase(Name)] = std::span<const uint8_t>(Data, Size);
}

FormResourceRegistration::~FormResourceRegistration() {
  auto& t = TheTable();
  std::lock_guard guard(t.lock);
  t.forms.erase(UpperCase(name_));
}

std::optional<std::span<const uint8_t>> FindFormResource(std::string_view Name) {
  auto& t = TheTable();
  std::lock_guard guard(t.lock);
  auto it = t.forms.find(UpperCase(Name));
  if (it == t.forms.end()) return std::nullopt;
  return it->second;
}

}  // namespace mev::vcl
