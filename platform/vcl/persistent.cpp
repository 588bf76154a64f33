/*
 * Copies one object into another from either side: the base Assign hands the work to the source's
 * AssignTo with this object as the target, and the base AssignTo, reached when the source
 * overrides nothing, raises EConvertError.
 */
#include "platform/vcl/persistent.h"

#include "platform/vcl/class_builder.h"
#include "platform/vcl/errors.h"

namespace mev::vcl {

const TClassInfo& TPersistent::StaticClass() {
  static const TClassInfo info = TClassBuilder<TPersistent, TObject>("TPersistent").Build();
  return info;
}

void TPersistent::Assign(TPersistent* Source) {
  if (Source != nullptr) {
    Source->AssignTo(this);
    return;
  }
  throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " +
                      (Dest != nullptr ? Dest->ClassName() : std::string("nil")));
}

void TPersistent::DefineProperties(TFiler&) {}

std::string TPersistent::GetNamePath() {
  return ClassName();
}

}  // namespace mev::vcl
