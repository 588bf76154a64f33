// TPersistent: objects that can be assigned to each other and streamed.
#pragma once

#include <string>

#include "platform/vcl/class_info.h"

namespace mev::vcl {

class TFiler;
class TReader;
class TWriter;

class TPersistent : public TObject {
  MEV_VCL_CLASS(TPersistent)

  // Copies Source into this object; raises EConvertError when neither side knows the other.
  virtual void Assign(TPersistent* Source);
  // The object that owns this one for naming and streaming (a collection's owner ...).
  virtual TPersistent* GetOwner() { return nullptr; }
  virtual std::string GetNamePath();

 protected:
  // Called by Assign when this object does not know Source: Source copies itself into Dest.
  virtual void AssignTo(TPersistent* Dest);
  // Declares the entries that the object writes and reads itself, beside its published
  // properties (TFiler::DefineProperty, DefineBinaryProperty).
  virtual void DefineProperties(TFiler& Filer);

  friend class TReader;
  friend class TWriter;
};

}  // namespace mev::vcl
