// TDataModule: a non-visual container whose owned components come from its form resource.
#pragma once

#include <memory>

#include "platform/vcl/component.h"
#include "platform/vcl/errors.h"

namespace mev::vcl {

// No form resource of the asked name in this binary.
class EResNotFound : public EFilerError {
 public:
  using EFilerError::EFilerError;
};

class TDataModule : public TComponent {
  MEV_VCL_CLASS(TDataModule)

  // Without form.
  explicit TDataModule(TComponent* AOwner) : TComponent(AOwner) {}
  // Also without form (the dummy argument mirrors the platform's form-less constructor).
  TDataModule(TComponent* AOwner, int /*Dummy*/) : TComponent(AOwner) {}

  // Reads the form resource named after the class (upper-cased, TADDINMODULE) into this
  // module: its root names the module, its objects become the module's components. Call it
  // once the most derived constructor has run: CreateWithForm does.
  void ReadForm();
  // Whether this binary holds a form for the class.
  bool HasForm() const;

  // The owned components are the children of the module in its form.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
};

// Constructs a T (without form), then reads its form; on failure nothing is left behind.
// With an owner the owner frees it; without, the caller does.
template <class T>
T* CreateWithForm(TComponent* AOwner) {
  std::unique_ptr<T> m(new T(AOwner));
  m->ReadForm();
  return m.release();
}

// The same for a class known by its identity (a factory holding a registered module class).
TDataModule* CreateDataModuleWithForm(const TClassInfo& ModuleClass, TComponent* AOwner);

}  // namespace mev::vcl
