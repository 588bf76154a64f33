#pragma once
// mevhost sweep: every call that the add-ins of a scenario make into the host, failed one at
// a time, each run in a child process on a fresh copy of the machine folder.
namespace mev::mevhost {

// argv[1] is "sweep". Exit code 0 when every run survived, 1 when one did not (or the
// scenario fails without faults), 2 for a wrong command line or a malformed scenario.
int Sweep(int argc, char** argv);

}  // namespace mev::mevhost
