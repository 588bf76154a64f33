// Binary forms compiled into a binary, registered by name (the upper-cased class name of
// their root) when the binary starts. The table is per binary: a library finds its own forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace mev::vcl {

// The sources that mev_add_form generates hold one of these per form.
class FormResourceRegistration {
 public:
  FormResourceRegistration(const char* Name, const unsigned char* Data, size_t Size);
  ~FormResourceRegistration();
  FormResourceRegistration(const FormResourceRegistration&) = delete;
  FormResourceRegistration& operator=(const FormResourceRegistration&) = delete;

 private:
  const char* name_;
};

// The bytes of the form resource of that name (compared without regard to ASCII case).
std::optional<std::span<const uint8_t>> FindFormResource(std::string_view Name);

}  // namespace mev::vcl
