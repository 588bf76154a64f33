#pragma once
// Lines of the differential table: "<case>\t<result>", the case naming what was done and the
// result what the runtime answered, both in plain ASCII so that two runs compare as text.
#include <string>

#include "platform/com/com.h"

namespace mev::differential {

std::string Hex(unsigned long long value, int width = 8);
std::string HrName(HRESULT hr);
// UTF-16 text quoted, with everything outside printable ASCII as \uXXXX.
std::string Quote(const OLECHAR* text, std::size_t length);
std::string Quote(BSTR text);
std::string VtName(VARTYPE vt);
std::string Show(const VARIANT& v);  // type and value
std::string ShowDecimal(const DECIMAL& d);

void Line(const std::string& what, const std::string& result);

}  // namespace mev::differential
