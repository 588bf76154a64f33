// A running simulated Excel without add-ins in a machine folder of its own, and the module of
// a benchmark add-in connected to its bars as the start-up leaves it.
#pragma once

#include <filesystem>
#include <memory>

#include "framework/addin/factory.h"
#include "framework/addin/module.h"
#include "hostsim/host/office_host.h"

namespace mev::bench {

// The add-in's factory: only its registry key is used.
TmevFactory& BenchFactory();

class BenchHost {
 public:
  BenchHost();
  ~BenchHost();
  BenchHost(const BenchHost&) = delete;
  BenchHost& operator=(const BenchHost&) = delete;

  // The host as at its next start: temporary bars and controls gone, persistent ones kept.
  void Restart();
  hostsim::OfficeHost& Host() { return *host_; }
  IDispatch* CommandBars();
  // A module connected to the host's bars, with no bars yet.
  std::unique_ptr<TmevCOMAddInModule> NewModule();

 private:
  std::filesystem::path dir_;
  std::unique_ptr<hostsim::OfficeHost> host_;
};

}  // namespace mev::bench
