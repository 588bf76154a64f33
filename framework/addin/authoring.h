// The short way to write an add-in. One declaration publishes a module class, one declares
// the add-in's COM class; the factory, the class registrations and the library's four entry
// points follow from them:
//
//   class TGreetingModule : public mev::TmevCOMAddInModule {
//     MEV_MODULE(TGreetingModule, GreetingBar, SayHelloClick)
//
//    public:
//     mev::TmevCommandBar* GreetingBar = nullptr;             // a component of the form
//     void SayHelloClick(mev::vcl::TObject*) { ... }           // a handler the form names
//   };
//
//   MEV_ADDIN(TGreetingModule, "mevGreeting.Connect", "{93E1D479-E4C1-4C40-9D70-EA033A7A0A00}",
//             "mevGreeting Excel add-in")
//
// MEV_MODULE lists the names that the form refers to: component fields (pointers to the
// components the form creates) and handlers (methods its events are bound to); each is
// published by its kind. The module inherits the framework module's constructor; the
// declaration leaves the access public.
// MEV_ADDIN (once per library, at global scope) names the module class, the ProgID
// ("Library.Class"), the class ID and the description that the hosts show.
#pragma once

#include <string_view>
#include <type_traits>

#include "framework/addin/addin.h"
#include "framework/addin/factory.h"
#include "framework/addin/module.h"
#include "framework/bars/builtin_control.h"
#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_button.h"
#include "framework/bars/command_bar_combo.h"
#include "framework/bars/command_bar_popup.h"
#include "platform/comserver/com_server.h"
#include "platform/vcl/class_builder.h"

namespace mev {

// A message box with the add-in's name as its caption.
void ShowMessage(const TmevCOMAddInModule& Module, std::string_view Text);

namespace authoring {

// The class builder of a module whose names are published by their kind.
template <class T, class Base>
class TModuleClassBuilder : public vcl::TClassBuilder<T, Base> {
 public:
  using vcl::TClassBuilder<T, Base>::TClassBuilder;

  template <class M>
  TModuleClassBuilder& Publish(std::string name, M member) {
    if constexpr (std::is_member_function_pointer_v<M>) {
      this->Method(std::move(name), member);
    } else {
      static_assert(std::is_pointer_v<std::remove_cvref_t<decltype(std::declval<T&>().*member)>>,
                    "a published field is a pointer to a component of the form");
      this->Field(std::move(name), member);
    }
    return *this;
  }
};

// "Library.Class": two non-empty parts of letters, digits and underscores.
constexpr bool IsValidProgId(std::string_view progId) {
  const size_t dot = progId.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == progId.size()) return false;
  if (progId.find('.', dot + 1) != std::string_view::npos) return false;
  for (char c : progId) {
    const bool ok = c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                    (c >= 'A' && c <= 'Z');
    if (!ok) return false;
  }
  return true;
}

// Names the server (the first part of the ProgID) and hands out the class part.
std::string_view NameServer(std::string_view progId);

// The add-in's COM class with its factory, alive as long as the library is loaded.
template <class Module, class AddIn = TmevAddin>
class TAddInDeclaration {
  static_assert(std::is_base_of_v<TmevCOMAddInModule, Module>,
                "the module class derives from TmevCOMAddInModule");
  static_assert(std::is_base_of_v<TmevAddin, AddIn>, "the add-in class derives from TmevAddin");

 public:
  // A class whose default interface is IDispatch.
  TAddInDeclaration(std::string_view progId, const CLSID& classId, std::string_view description)
      : FClass{NameServer(progId), description, classId, IID_IDispatch, {}},
        FFactory(TComServer::Instance(), FClass, &Create,
                 ModuleClassOf<Module>(Module::StaticClass().Name())) {}
  // A class described elsewhere (a type library's class with its own default interface).
  TAddInDeclaration(std::string_view serverName, const TAutoClass& autoClass)
      : FClass(autoClass),
        FFactory(
            (TComServer::Instance().SetServerName(std::string(serverName)), TComServer::Instance()),
            FClass, &Create, ModuleClassOf<Module>(Module::StaticClass().Name())) {}

  const TmevFactory& Factory() const { return FFactory; }

 private:
  static TAutoObject* Create() { return new AddIn; }

  TAutoClass FClass;
  TmevFactory FFactory;
};

}  // namespace authoring
}  // namespace mev

// Applies a macro to each argument: rescanned enough times for some hundreds of arguments.
#define MEV_AUTHORING_EXPAND(...) \
  MEV_AUTHORING_EXPAND3(MEV_AUTHORING_EXPAND3(MEV_AUTHORING_EXPAND3(__VA_ARGS__)))
#define MEV_AUTHORING_EXPAND3(...) \
  MEV_AUTHORING_EXPAND2(MEV_AUTHORING_EXPAND2(MEV_AUTHORING_EXPAND2(__VA_ARGS__)))
#define MEV_AUTHORING_EXPAND2(...) \
  MEV_AUTHORING_EXPAND1(MEV_AUTHORING_EXPAND1(MEV_AUTHORING_EXPAND1(__VA_ARGS__)))
#define MEV_AUTHORING_EXPAND1(...) \
  MEV_AUTHORING_EXPAND0(MEV_AUTHORING_EXPAND0(MEV_AUTHORING_EXPAND0(__VA_ARGS__)))
#define MEV_AUTHORING_EXPAND0(...) __VA_ARGS__
#define MEV_AUTHORING_EMPTY()
#define MEV_AUTHORING_FOR_EACH(macro, ...) \
  __VA_OPT__(MEV_AUTHORING_EXPAND(MEV_AUTHORING_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define MEV_AUTHORING_FOR_EACH_STEP(macro, first, ...) \
  macro(first) __VA_OPT__(MEV_AUTHORING_FOR_EACH_NEXT MEV_AUTHORING_EMPTY()()(macro, __VA_ARGS__))
#define MEV_AUTHORING_FOR_EACH_NEXT() MEV_AUTHORING_FOR_EACH_STEP

#define MEV_AUTHORING_PUBLISH(name) .Publish(#name, &MevPublishedClass::name)

// Publishes a module class derived from Base with the names listed.
#define MEV_MODULE_OF(T, Base, ...)                                                  \
 public:                                                                             \
  using MevModuleBase = Base;                                                        \
  using MevModuleBase::MevModuleBase;                                                \
  static const ::mev::vcl::TClassInfo& StaticClass() {                               \
    using MevPublishedClass [[maybe_unused]] = T;                                    \
    static const ::mev::vcl::TClassInfo info =                                       \
        ::mev::authoring::TModuleClassBuilder<T, Base>(#T)                           \
            MEV_AUTHORING_FOR_EACH(MEV_AUTHORING_PUBLISH __VA_OPT__(, ) __VA_ARGS__) \
                .Build();                                                            \
    return info;                                                                     \
  }                                                                                  \
  const ::mev::vcl::TClassInfo& ClassType() const override {                         \
    return StaticClass();                                                            \
  }

// Publishes a module class derived from the framework's module with the names listed.
#define MEV_MODULE(T, ...) MEV_MODULE_OF(T, ::mev::TmevCOMAddInModule __VA_OPT__(, ) __VA_ARGS__)

// The add-in's COM class of the framework's add-in object, its factory and the entry points.
#define MEV_ADDIN(Module, ProgId, ClassId, Description)                                           \
  static_assert(::mev::authoring::IsValidProgId(ProgId),                                          \
                "a ProgID is Library.Class, letters, digits and underscores");                    \
  namespace {                                                                                     \
  constexpr ::CLSID kMevAddInClassId = ::mev::ParseGuid(ClassId);                                 \
  const ::mev::authoring::TAddInDeclaration<Module> mevAddInDeclaration(ProgId, kMevAddInClassId, \
                                                                        Description);             \
  }                                                                                               \
  MEV_COM_SERVER_ENTRY_POINTS()

// The same for an add-in class of one's own (derived from TmevAddin, with a default interface
// of its own) described by a TAutoClass, in the server ServerName.
#define MEV_ADDIN_CLASS(Module, AddIn, ServerName, AutoClass)                              \
  namespace {                                                                              \
  const ::mev::authoring::TAddInDeclaration<Module, AddIn> mevAddInDeclaration(ServerName, \
                                                                               AutoClass); \
  }                                                                                        \
  MEV_COM_SERVER_ENTRY_POINTS()
