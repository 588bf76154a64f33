/*
 * Turns a run's report into lines of text and back. A line is a head word followed by its fields,
 * with free text last so that it may hold spaces. WriteReport puts `end` last and ReadReport takes
 * it as the sign of a whole file, so a cut file still gives the records before the cut. Lines with
 * an unknown head are passed over.
 */
#include "tools/mevhost/sweep_report.h"

#include <fstream>
#include <sstream>

namespace mev::mevhost {
namespace {

// One report line holds one text: no line breaks inside.
std::string OneLine(std::string text) {
  for (char& ch : text) {
    if (ch == '\n' || ch == '\r') ch = ' ';
  }
  return text;
}

// Drops the blanks after the field read last; the text is empty when nothing follows.
std::string RestOf(std::istringstream& in) {
  std::string rest;
  std::getline(in >> std::ws, rest);
  return rest;
}

}  // namespace

void WriteReport(const std::filesystem::path& path, const ChildReport& report) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "result " << report.result << '\n';
  out << "escapes " << report.escapes << '\n';
  // Without this line the reader leaves `ledger` unset, which stays distinct from `ledger 0`.
  if (report.ledger) out << "ledger " << *report.ledger << '\n';
  if (!report.failure.empty()) out << "failure " << OneLine(report.failure) << '\n';
  for (const SweepCall& c : report.calls) {
    out << "call " << hostsim::GateName(c.gate) << ' ' << c.ordinal << ' ' << OneLine(c.text)
        << '\n';
  }
  out << "end\n";
}

ChildReport ReadReport(const std::filesystem::path& path) {
  ChildReport report;
  std::ifstream file(path, std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string head;
    in >> head;
    if (head == "end") {
      report.complete = true;
    } else if (head == "result") {
      in >> report.result;
    } else if (head == "escapes") {
      in >> report.escapes;
    } else if (head == "ledger") {
      size_t n = 0;
      in >> n;
      report.ledger = n;
    } else if (head == "failure") {
      report.failure = RestOf(in);
    } else if (head == "call") {
      std::string gate;
      SweepCall call;
      in >> gate >> call.ordinal;
      call.gate = hostsim::GateByName(gate).value_or(hostsim::FaultGate::kInvoke);
      call.text = RestOf(in);
      report.calls.push_back(std::move(call));
    }
  }
  return report;
}

std::optional<FaultKind> FaultKindByName(const std::string& name) {
  if (name == "default") return FaultKind{name, E_FAIL, false};
  if (name == "exception") return FaultKind{name, E_FAIL, true};
  if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
    try {
      size_t used = 0;
      const unsigned long value = std::stoul(name, &used, 16);
      // `0x8007000E` passes: all 10 characters are used and the top bit, which marks a failure, is
      // set. `0x1` has that bit clear, and in `0xZZ` the number ends after the 0, so both give
      // nullopt.
      if (used == name.size() && value <= 0xFFFFFFFFul && (value & 0x80000000ul) != 0) {
        return FaultKind{name, static_cast<HRESULT>(static_cast<uint32_t>(value)), false};
      }
    } catch (const std::logic_error&) {
    }
  }
  return std::nullopt;
}

}  // namespace mev::mevhost
