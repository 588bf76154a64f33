#pragma once
// Settings of the simulated machine itself, beside its registry and profiles: a text file
// <machine>/machine.txt of "NAME = VALUE" lines. The one there is: "cost per call", the
// milliseconds that each call of an add-in into a host object adds to its measured time, so
// that a scenario can ask what a slower machine would do (0 by default).
#include <optional>

namespace mev::hostsim {

double MachineCostPerCallMs();
// Raises when the file cannot be written.
void SetMachineCostPerCallMs(double ms);

}  // namespace mev::hostsim
