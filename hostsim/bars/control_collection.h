#pragma once
// CommandBarControls: the controls of a bar (live, Add inserts into the bar) or the result
// of FindControls (a fixed list).
#include <vector>

#include "hostsim/object/host_object.h"

namespace mev::hostsim {

class CommandBar;
class Control;

class ControlCollection : public HostObject {
 public:
  // Live view of a bar's controls.
  ControlCollection(std::shared_ptr<Session> session, CommandBar* bar);
  // A fixed list (FindControls).
  ControlCollection(std::shared_ptr<Session> session, std::vector<Ref<Control>> found);

  std::string ClassName() const override { return "CommandBarControls"; }
  std::string TraceName() const override;
  size_t Count() const noexcept;
  Control* At(size_t index0) const noexcept;
  void Detach() noexcept { bar_ = nullptr; }

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;

 private:
  CommandBar* bar_ = nullptr;
  bool fixed_ = false;
  std::vector<Ref<Control>> found_;
};

}  // namespace mev::hostsim
