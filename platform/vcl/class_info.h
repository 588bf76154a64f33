// Class identity: a class's name, its parent, its published properties, named methods and
// published component fields, and the virtual constructors that streaming needs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/vcl/events.h"
#include "platform/vcl/prop_info.h"

namespace mev::vcl {

class TComponent;
enum class TOperation;
class TCollection;
class TCollectionItem;

// A published field of a root class that the reader points at the component of its name.
struct TFieldEntry {
  std::string Name;
  // Sets the field of the owner to the component; false when the types differ. Null clears.
  std::function<bool(TObject& owner, TComponent* value)> Set;
};

class TClassInfo {
 public:
  TClassInfo(std::string name, const TClassInfo* parent);

  const std::string& Name() const { return name_; }
  const TClassInfo* Parent() const { return parent_; }
  bool InheritsFrom(const TClassInfo& other) const;

  // Published properties of this class alone, in declaration order.
  const std::vector<TPropInfo>& OwnProperties() const { return props_; }
  // All published properties, the root class's first.
  std::vector<const TPropInfo*> Properties() const;
  // Case-insensitive; the most derived declaration wins.
  const TPropInfo* FindProperty(std::string_view name) const;
  const TMethodEntry* FindMethod(std::string_view name) const;
  const TFieldEntry* FindField(std::string_view name) const;

  bool CanCreateComponent() const { return static_cast<bool>(newComponent_); }
  bool CanCreateItem() const { return static_cast<bool>(newItem_); }
  // Virtual constructors; EClassNotFound-like errors when the class cannot be created so.
  TComponent* CreateComponent(TComponent* owner) const;
  TCollectionItem* CreateItem(TCollection* collection) const;

  // Filled by TClassBuilder.
  std::vector<TPropInfo> props_;
  std::vector<TMethodEntry> methods_;
  std::vector<TFieldEntry> fields_;
  std::function<TComponent*(TComponent*)> newComponent_;
  std::function<TCollectionItem*(TCollection*)> newItem_;

 private:
  std::string name_;
  const TClassInfo* parent_;
};

// The root of every class that has a class identity.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static const TClassInfo& StaticClass();
  virtual const TClassInfo& ClassType() const { return StaticClass(); }
  const std::string& ClassName() const { return ClassType().Name(); }
  // Answered by MEV_VCL_CLASS for each class: whether it (or a class above it) overrides
  // TComponent::Notification, and which class it is, so that an owner tells only the
  // components that listen (a class without the macro is its own and counts as listening).
  virtual bool OverridesNotification() const { return false; }
  virtual const std::type_info& DeclaredClass() const { return typeid(TObject); }
  bool InheritsFrom(const TClassInfo& c) const { return ClassType().InheritsFrom(c); }
  template <class T>
  bool Is() const {
    return InheritsFrom(T::StaticClass());
  }
};

// The class registry that readers create components and items from.
void RegisterPersistentClass(const TClassInfo& info);
void UnregisterPersistentClass(const TClassInfo& info);
template <class T>
void RegisterPersistentClass() {
  RegisterPersistentClass(T::StaticClass());
}
// Null when unknown.
const TClassInfo* GetClass(std::string_view name);
// Raises EClassNotFound when unknown.
const TClassInfo& FindClass(std::string_view name);

}  // namespace mev::vcl

// Declares a class's identity inside its class body (leaves the access public).
#define MEV_VCL_CLASS(T)                                                                  \
 public:                                                                                  \
  static const ::mev::vcl::TClassInfo& StaticClass();                                     \
  const ::mev::vcl::TClassInfo& ClassType() const override {                              \
    return StaticClass();                                                                 \
  }                                                                                       \
  bool OverridesNotification() const override {                                           \
    /* The lambda has this class's access, and its test of U fails softly. */             \
    return []<class U>() {                                                                \
      if constexpr (requires { &U::Notification; }) {                                     \
        return !std::is_same_v<decltype(&U::Notification),                                \
                               void (::mev::vcl::TComponent::*)(::mev::vcl::TComponent*,  \
                                                                ::mev::vcl::TOperation)>; \
      } else {                                                                            \
        /* A component whose Notification is out of reach may override it. */             \
        return std::is_base_of_v<::mev::vcl::TComponent, U>;                              \
      }                                                                                   \
    }.template operator()<T>();                                                           \
  }                                                                                       \
  const std::type_info& DeclaredClass() const override {                                  \
    return typeid(T);                                                                     \
  }
