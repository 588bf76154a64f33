#pragma once
// How a scenario line names a control: its container (a bar, a Ribbon tab), then the names
// down to the control, each a word. The command bar verbs and the Ribbon verbs read it alike.
#include <cstddef>

namespace mev::hostsim {

struct Command;
class LineParser;

// What may follow the path: nothing but states, a last quoted text, or a last number.
enum class PathEnd { kLine, kText, kNumber };

// The grammar of one kind of path, and the words its errors use.
struct PathWords {
  const char* container;  // "the bar"
  const char* step;       // "a control"
  std::size_t least;      // names the path needs after its container
  const char* missing;    // the error when it has fewer
  // A word that ends the path because the control's states follow.
  bool (*stateWord)(const LineParser&);
  // Whether it ends a path that a text or a number follows too (else a control there may be
  // named like a state).
  bool stateEndsEveryPath;
};

// CONTAINER NAME... into c.name and c.path, up to the end of the line, a state word, or the
// line's last word where end says a text or number comes last; a quoted name may stand before
// that text.
void ReadControlPath(LineParser& p, Command& c, PathEnd end, const PathWords& words);
// PATH "TEXT": what the user types into the control, into c.text.
void ReadPathAndText(LineParser& p, Command& c, const PathWords& words);
// PATH N: the item the user picks in the control, into c.number.
void ReadPathAndNumber(LineParser& p, Command& c, const PathWords& words);

}  // namespace mev::hostsim
