/*
 * Reads the path to a control from a scenario line into a Command, the container first and then
 * the steps. The readers for a trailing text or number share one loop, which leaves the last word
 * unread, and then take that word themselves.
 */
#include "hostsim/scenario/control_path.h"

#include "hostsim/scenario/line_parser.h"
#include "hostsim/scenario/scenario.h"

namespace mev::hostsim {

void ReadControlPath(LineParser& p, Command& c, PathEnd end, const PathWords& words) {
  const bool stopAtStates = end == PathEnd::kLine || words.stateEndsEveryPath;
  c.name = p.Word(words.container);
  while (!p.AtEnd() && !(stopAtStates && words.stateWord(p))) {
    const bool argument = end == PathEnd::kNumber || (end == PathEnd::kText && p.NextQuoted());
    // The last word is held back only once there is a step: before a number, `Bar Box 3` gives the
    // step Box and leaves 3, while `Bar 3` takes 3 as the step.
    if (argument && !c.path.empty() && p.AtLastWord()) break;
    c.path.push_back(p.Word(words.step));
  }
  if (c.path.size() < words.least) p.Fail(words.missing);
}

void ReadPathAndText(LineParser& p, Command& c, const PathWords& words) {
  ReadControlPath(p, c, PathEnd::kText, words);
  c.text = p.Quoted("the text");
}

void ReadPathAndNumber(LineParser& p, Command& c, const PathWords& words) {
  ReadControlPath(p, c, PathEnd::kNumber, words);
  c.number = static_cast<int>(p.Number("the item"));
}

}  // namespace mev::hostsim
