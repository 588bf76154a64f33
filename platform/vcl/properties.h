// Published properties by name, through the class's property table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vcl/class_info.h"

namespace mev::vcl {

// EPropertyError when the class has no such property.
const TPropInfo& GetPropInfo(const TObject& Instance, std::string_view Name);
bool IsPublishedProp(const TObject& Instance, std::string_view Name);

// Ordinal kinds: integers, enumerations, sets (masks), booleans (1 / 0), 16-bit booleans
// (-1 / 0). Other kinds raise EPropertyError.
int64_t GetOrdProp(TObject& Instance, std::string_view Name);
void SetOrdProp(TObject& Instance, std::string_view Name, int64_t Value);
// Enumerations by identifier; sets as "[a,b]".
std::string GetEnumProp(TObject& Instance, std::string_view Name);
void SetEnumProp(TObject& Instance, std::string_view Name, std::string_view Ident);
std::string GetSetProp(TObject& Instance, std::string_view Name);
void SetSetProp(TObject& Instance, std::string_view Name, std::string_view Value);
double GetFloatProp(TObject& Instance, std::string_view Name);
void SetFloatProp(TObject& Instance, std::string_view Name, double Value);
// 8-bit and wide string properties, either way converted.
AnsiString GetStrProp(TObject& Instance, std::string_view Name);
void SetStrProp(TObject& Instance, std::string_view Name, const AnsiString& Value);
WideString GetWideStrProp(TObject& Instance, std::string_view Name);
void SetWideStrProp(TObject& Instance, std::string_view Name, const WideString& Value);
TObject* GetObjectProp(TObject& Instance, std::string_view Name);
void SetObjectProp(TObject& Instance, std::string_view Name, TObject* Value);
TMethodRef GetMethodProp(TObject& Instance, std::string_view Name);
void SetMethodProp(TObject& Instance, std::string_view Name, const TMethodRef& Value);
// Whether the writer would leave the property out (equal to its declared default).
bool IsDefaultPropValue(TObject& Instance, const TPropInfo& Prop);

}  // namespace mev::vcl
