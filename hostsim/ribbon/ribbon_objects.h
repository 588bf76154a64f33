#pragma once
// The two objects the simulated Ribbon hands to an add-in's callbacks: IRibbonUI (given to
// onLoad; the add-in invalidates its controls through it) and IRibbonControl (the control a
// callback is about: its id, its tag and the window it is in).
#include <string>

#include "hostsim/object/host_object.h"

namespace mev::hostsim {

class RibbonHost;
struct RibbonDocument;

class RibbonUiObject : public HostObject {
 public:
  RibbonUiObject(std::shared_ptr<Session> session, RibbonHost& ribbon, RibbonDocument& document,
                 int majorVersion);
  std::string ClassName() const override { return "IRibbonUI"; }
  std::string TraceName() const override;
  // The document is gone (the add-in was disconnected): every call fails from now on.
  void Detach() noexcept;
  RibbonHost* Ribbon() const noexcept { return ribbon_; }
  RibbonDocument* Document() const noexcept { return document_; }

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;

 private:
  RibbonHost* ribbon_;
  RibbonDocument* document_;
  int version_;
};

class RibbonControlObject : public HostObject {
 public:
  RibbonControlObject(std::shared_ptr<Session> session, WString id, WString tag,
                      Ref<HostObject> context);
  std::string ClassName() const override { return "IRibbonControl"; }
  std::string TraceName() const override;

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;

 private:
  WString id_;
  WString tag_;
  Ref<HostObject> context_;  // the window; Nothing when there is none
};

}  // namespace mev::hostsim
