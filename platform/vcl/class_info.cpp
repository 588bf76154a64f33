/*
 * Describes classes at run time and keeps a registry of them by name. Lookups start at one class
 * and follow the parent links to the root, so the nearest declaration wins. The registry maps
 * names to class descriptions under one mutex, and a class must be registered before GetClass or
 * FindClass can return it. Walks along the parent chain take no lock, so a class's lists have to
 * be filled before other threads read them.
 */
#include "platform/vcl/class_info.h"

#include <map>
#include <mutex>

#include "platform/vcl/errors.h"
#include "platform/vcl/text_util.h"

// The registry is per binary: an add-in library and the program that loads it each keep
// their own classes.
#if defined(__GNUC__) && !defined(_WIN32)
#define MEV_VCL_LOCAL __attribute__((visibility("hidden")))
#else
#define MEV_VCL_LOCAL
#endif

namespace mev::vcl {
namespace {

// Names that differ only in case are equivalent keys, so "TLabel" and "TLABEL" share one registry
// entry.
struct NameLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return CompareText(a, b) < 0;
  }
};

// Holds plain pointers, so a registered TClassInfo must stay alive until it is unregistered.
struct Registry {
  std::mutex lock;
  std::map<std::string, const TClassInfo*, NameLess> classes;
};

MEV_VCL_LOCAL Registry& TheRegistry() {
  // Built on first use, so static initializers in other source files can register classes whatever
  // order they run in.
  static Registry r;
  return r;
}

}  // namespace

bool TPropInfo::Writable() const {
  switch (Kind) {
    case TPropKind::Float:
      return static_cast<bool>(SetFloat);
    case TPropKind::String:
      return static_cast<bool>(SetStr);
    case TPropKind::WString:
      return static_cast<bool>(SetWide);
    case TPropKind::Persistent:
      return true;  // read in place
    case TPropKind::Component:
      return static_cast<bool>(SetObjectValue);
    case TPropKind::Method:
      return static_cast<bool>(SetMethod);
    default:
      return static_cast<bool>(SetOrd);
  }
}

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent)
    : name_(std::move(name)), parent_(parent) {}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  // Classes are compared by address, not by name, and a class counts as inheriting from itself.
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_)
    if (c == &other) return true;
  return false;
}

std::vector<const TPropInfo*> TClassInfo::Properties() const {
  std::vector<const TClassInfo*> chain;
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_) chain.push_back(c);
  std::vector<const TPropInfo*> result;
  // The chain was collected from the derived class upwards, so walking it backwards puts the
  // root's properties first. If the parent declares X and Y and the child declares Y and Z, the
  // result is the parent's X, the child's Y, the child's Z.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const TPropInfo& p : (*it)->props_) {
      // A redeclaration in a descendant replaces the inherited property in its place.
      bool replaced = false;
      for (auto& r : result)
        if (SameText(r->Name, p.Name)) {
          r = &p;
          replaced = true;
        }
      if (!replaced) result.push_back(&p);
    }
  }
  return result;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_)
    for (const TPropInfo& p : c->props_)
      if (SameText(p.Name, name)) return &p;
  return nullptr;
}

const TMethodEntry* TClassInfo::FindMethod(std::string_view name) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_)
    for (const TMethodEntry& m : c->methods_)
      if (SameText(m.Name, name)) return &m;
  return nullptr;
}

const TFieldEntry* TClassInfo::FindField(std::string_view name) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_)
    for (const TFieldEntry& f : c->fields_)
      if (SameText(f.Name, name)) return &f;
  return nullptr;
}

TComponent* TClassInfo::CreateComponent(TComponent* owner) const {
  if (!newComponent_) throw EClassNotFound("Class " + name_ + " cannot be created as a component");
  return newComponent_(owner);
}

TCollectionItem* TClassInfo::CreateItem(TCollection* collection) const {
  if (!newItem_) throw EClassNotFound("Class " + name_ + " cannot be created as a collection item");
  return newItem_(collection);
}

const TClassInfo& TObject::StaticClass() {
  static const TClassInfo info("TObject", nullptr);
  return info;
}

void RegisterPersistentClass(const TClassInfo& info) {
  auto& r = TheRegistry();
  std::lock_guard guard(r.lock);
  // emplace leaves an existing entry alone, so registering the same class twice does nothing,
  // while a different class under an equivalent name throws.
  auto [it, inserted] = r.classes.emplace(info.Name(), &info);
  if (!inserted && it->second != &info)
    throw EFilerError("A class named " + info.Name() + " is already registered");
}

void UnregisterPersistentClass(const TClassInfo& info) {
  auto& r = TheRegistry();
  std::lock_guard guard(r.lock);
  auto it = r.classes.find(info.Name());
  // The pointer check keeps a class whose registration was refused from removing the one that
  // holds its name.
  if (it != r.classes.end() && it->second == &info) r.classes.erase(it);
}

const TClassInfo* GetClass(std::string_view name) {
  auto& r = TheRegistry();
  std::lock_guard guard(r.lock);
  auto it = r.classes.find(std::string(name));
  return it == r.classes.end() ? nullptr : it->second;
}

const TClassInfo& FindClass(std::string_view name) {
  const TClassInfo* c = GetClass(name);
  if (c == nullptr) throw EClassNotFound("Class " + std::string(name) + " not found");
  return *c;
}

namespace detail {
// Searches from the object's own class upwards and gives an empty string for a null object or when
// no entry matches.
std::string FindMethodName(const TObject* object, const std::any& member) {
  if (object == nullptr) return {};
  // Member pointers of one type compare equal exactly when they name the same function.
  for (const TClassInfo* c = &object->ClassType(); c != nullptr; c = c->Parent())
    for (const TMethodEntry& m : c->methods_)
      if (m.Matches && m.Matches(member)) return m.Name;
  return {};
}
}  // namespace detail

}  // namespace mev::vcl
