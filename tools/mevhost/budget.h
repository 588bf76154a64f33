#pragma once
// mevhost budget FILE [--machine DIR]: runs a scenario five times, each from a copy of the
// same simulated machine, and prints for every add-in and every event that Outlook times the
// median time and host calls against Outlook's limits, and the handler that took the time.
// Exit code: 0 within the limits, 1 when Outlook would disable an add-in (or a run failed),
// 2 for a malformed scenario or a wrong command line.
namespace mev::tools {

int Budget(int argc, char** argv);

}  // namespace mev::tools
