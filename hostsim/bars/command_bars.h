#pragma once
// _CommandBars: the bars of one window context. Every window kind of a host has its own
// collection, filled from the host's catalogue (or its saved profile) when the window opens.
#include <memory>
#include <vector>

#include "hostsim/bars/bar_host.h"
#include "hostsim/bars/catalogue.h"
#include "hostsim/object/connection_point.h"
#include "hostsim/object/host_object.h"

namespace mev::hostsim {

class CommandBar;
class Control;

// What FindControl and FindControls match; an unset field matches everything.
struct ControlQuery {
  int type = -1;
  int id = -1;
  const WString* tag = nullptr;
  bool visibleOnly = false;
  bool recursive = true;
  bool Matches(const Control& control) const;
};

class CommandBars : public HostObject {
 public:
  CommandBars(std::shared_ptr<Session> session, BarHost& host, std::string hostKey,
              WindowKind kind);

  std::string ClassName() const override { return "CommandBars"; }
  std::string TraceName() const override;

  const std::vector<Ref<CommandBar>>& Bars() const noexcept { return bars_; }
  CommandBar* Find(WStringView name) const noexcept;  // letter case ignored
  // Adds a bar; a name in use raises, as Office refuses it. An empty name gives "Custom n".
  CommandBar& AddBar(WString name, int position, bool menuBar, bool temporary);
  // Adds a bar exactly as given (catalogue, profile).
  CommandBar& AdoptBar(Ref<CommandBar> bar);
  void RemoveBar(CommandBar& bar);
  // Fills the collection from the catalogue.
  void LoadCatalogue();
  // Every control at any depth, in bar and control order; stops when fn returns false.
  bool ForEachControl(const std::function<bool(Control&)>& fn) const;
  Control* FindFirst(const ControlQuery& query) const;

  BarHost& Host() const noexcept { return host_; }
  const std::string& HostKey() const noexcept { return hostKey_; }
  WindowKind Kind() const noexcept { return kind_; }
  // The window closed or the host quits: every bar and control is discarded.
  void DiscardAll() noexcept;

 protected:
  const MemberTable& Members() const override;
  std::span<const IID* const> Iids() const override;
  IUnknown* QueryExtra(const IID& iid) noexcept override;
  void OnDiscard() noexcept override;

 private:
  BarHost& host_;
  std::string hostKey_;
  WindowKind kind_;
  std::vector<Ref<CommandBar>> bars_;
  EventSource events_{*this};
};

}  // namespace mev::hostsim
