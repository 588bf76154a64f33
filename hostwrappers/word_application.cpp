/*
 * Gives the Word component its class information, the identity of the server it connects to, and
 * two calls made on the host object by name. The constructor chooses the connect kind and then
 * starts the server data setup, for which SetServerDescription holds the class, interface and
 * event identifiers.
 */
#include "hostwrappers/word_application.h"

namespace mev {

// The description is a function-local static: it is built on the first call, C++ guarantees that
// this happens once even with several threads, and later callers get a reference to the same
// object, valid until the program's statics are destroyed.
const vcl::TClassInfo& TWordApplication::StaticClass() {
  static const vcl::TClassInfo info = DescribeClass("TWordApplication");
  return info;
}

// InitServerData runs in this constructor's body, when the object is already a TWordApplication,
// so virtual calls made from here reach this class's overrides. In a base constructor they would
// stop at the base version.
TWordApplication::TWordApplication(vcl::TComponent* AOwner) : TOleApplicationOf(AOwner) {
  SetConnectKind(ckRunningOrNew);
  InitServerData();
}

void TWordApplication::SetServerDescription(TServerData& Data) {
  Data.ClassID = hostmodel::word::kClsidApplication;
  Data.ProgID = "Word.Application";
  // The interface identifier must name the same type as the template argument of the base class,
  // hostmodel::word::_Application; change both together.
  Data.IntfIID = IidOf<hostmodel::word::_Application>();
  // This must identify the same event interface as the kApplicationEvents2 table used in the class
  // declaration. Moving to another version of the events means changing this line, the table and
  // the event list.
  Data.EventIID = IidOf<hostmodel::word::ApplicationEvents2>();
  Data.Version = 500;
}

// Reads the property late bound, by its name, and ResultAs turns the result into a typed pointer.
// A misspelt name would compile and show up only at run time.
ComPtr<hostmodel::_CommandBars> TWordApplication::CommandBars() {
  return ResultAs<hostmodel::_CommandBars>(Late().Get("CommandBars"));
}

ComPtr<IDispatch> TWordApplication::NormalTemplate() {
  return ResultAs<IDispatch>(Late().Get("NormalTemplate"));
}

}  // namespace mev
