/*
 * Fills a data module from the form resource stored under its upper-cased class name, and creates
 * modules whose class is known only at run time. Creation finishes the constructor before ReadForm
 * runs, and a missing resource raises before a reader is made.
 */
#include "platform/vcl/data_module.h"

#include "platform/vcl/class_builder.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/form_resource.h"
#include "platform/vcl/text_util.h"

namespace mev::vcl {

const TClassInfo& TDataModule::StaticClass() {
  static const TClassInfo info = TClassBuilder<TDataModule, TComponent>("TDataModule").Build();
  return info;
}

void TDataModule::ReadForm() {
  const std::string name = UpperCase(ClassName());
  auto form = FindFormResource(name);
  if (!form) throw EResNotFound("Resource " + name + " not found");
  TReader reader(*form);
  reader.ReadRootComponent(this);
}

bool TDataModule::HasForm() const {
  return FindFormResource(UpperCase(ClassName())).has_value();
}

void TDataModule::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TComponent* c : ComponentList())
    if (c->Owner() == Root) Proc(c);
}

TDataModule* CreateDataModuleWithForm(const TClassInfo& ModuleClass, TComponent* AOwner) {
  if (!ModuleClass.InheritsFrom(TDataModule::StaticClass()))
    throw EComponentError(ModuleClass.Name() + " is not a data module class");
  // Until release, this pointer frees the module if ReadForm throws, and the base destructor then
  // takes it off AOwner's list.
  std::unique_ptr<TComponent> m(ModuleClass.CreateComponent(AOwner));
  static_cast<TDataModule*>(m.get())->ReadForm();
  return static_cast<TDataModule*>(m.release());
}

}  // namespace mev::vcl
