/*
 * Draws a Ribbon window as one SVG string, with the groups of a single selected tab. Paint picks
 * that tab and calls Group for its visible groups; Group has Flatten collect the controls, Columns
 * arrange them and Control draw them at the widths Columns worked out. Shapes go to one shared
 * stream and gradients to another. The groups are painted before the window around them because
 * their total width decides how wide it is, so Paint takes their text out of the stream and
 * appends it again at the end.
 */
#include "hostsim/scenario/render_ribbon_svg.h"

#include <algorithm>
#include <sstream>

#include "hostsim/ribbon/ribbon_view.h"
#include "hostsim/scenario/svg_parts.h"

namespace mev::hostsim {
namespace {

using svg::Escape;
using svg::TextWidth;

// Office 2007's blue scheme.
constexpr int kFontSize = 11;
constexpr int kTitle = 24;      // the window's title bar
constexpr int kTabRow = 24;     // the row of tab names
constexpr int kRowHeight = 22;  // a normal control; three stack in a group
constexpr int kRows = 3;
constexpr int kLabelStrip = 17;  // a group's label below its controls
// The body is 4 + 3 * 22 + 2 + 17 = 89 high.
constexpr int kBody = 4 + kRows * kRowHeight + 2 + kLabelStrip;
constexpr int kSmallIcon = 16;
constexpr int kLargeIcon = 32;
constexpr int kBoxWidth = 80;  // the field of an edit box, combo box or drop-down
constexpr const char* kInk = "#15428B";
constexpr const char* kGreyInk = "#8D8D8D";

// These kinds get a down arrow, for which SmallWidth adds 10.
bool IsMenuLike(const std::string& kind) {
  return kind == "menu" || kind == "dynamicMenu" || kind == "splitButton" || kind == "gallery";
}

bool CanBeLarge(const std::string& kind) {
  return kind == "button" || kind == "toggleButton" || IsMenuLike(kind);
}

bool HasField(const std::string& kind) {
  return kind == "editBox" || kind == "comboBox" || kind == "dropDown";
}

// What a field shows: the text typed, or the drop-down's selected item.
std::string FieldText(const ShownControl& c) {
  if (c.kind != "dropDown") return c.text;
  // An index outside the list, such as -1 for no selection, leaves the field blank.
  if (c.selected < 0 || c.selected >= static_cast<int>(c.items.size())) return {};
  const ShownItem& item = c.items[static_cast<size_t>(c.selected)];
  return item.label.empty() ? item.id : item.label;
}

// With showLabel off the result is empty, and the width and drawing code then leave out the text
// and its margin.
std::string LabelOf(const ShownControl& c) {
  return c.showLabel ? c.label : std::string();
}

// The controls of a group as it lays them out: boxes and button groups only arrange what they
// hold, so their visible controls stand in the group's flow; the launcher goes to the label.
void Flatten(const ShownControl& parent, std::vector<const ShownControl*>& out,
             const ShownControl*& launcher) {
  for (const ShownControl& c : parent.children) {
    // A hidden box is dropped here before its children are looked at, so they vanish with it even
    // if they are visible themselves.
    if (!c.visible) continue;
    if (c.kind == "dialogBoxLauncher") {
      // A later visible launcher replaces an earlier one, and it never takes a place among the
      // columns.
      launcher = &c;
    } else if (c.kind == "box" || c.kind == "buttonGroup") {
      Flatten(c, out, launcher);
    } else {
      // The list points into the caller's tree, which must stay unchanged until the group is
      // drawn.
      out.push_back(&c);
    }
  }
}

// Must reserve what Control later draws. With a label 40 wide, text is 44: a button takes 22 + 44
// = 66, a menu 76, a check box 63 and an edit box 44 + 80 + 4 = 128.
int SmallWidth(const ShownControl& c) {
  const std::string label = LabelOf(c);
  const int text = label.empty() ? 0 : TextWidth(label) + 4;
  if (c.kind == "separator") return 7;
  if (c.kind == "labelControl") return text + 4;
  if (c.kind == "checkBox") return 19 + text;
  if (HasField(c.kind)) return text + kBoxWidth + 4;
  return 22 + text + (IsMenuLike(c.kind) ? 10 : 0);
}

// A label 60 wide gives 70; a short or absent one still gives 42, the icon with 5 on either side.
int LargeWidth(const ShownControl& c) {
  return std::max(kLargeIcon + 10, TextWidth(LabelOf(c)) + 10);
}

// The large size counts only for kinds that can be drawn so; an edit box with size 1 stays a
// normal control.
bool IsLarge(const ShownControl& c) {
  return c.size == 1 && CanBeLarge(c.kind);
}

// A vertical slice of a group: either one large control, one separator, or up to three normal
// controls that share the widest one's width.
struct Column {
  std::vector<const ShownControl*> controls;
  bool large = false;
  bool separator = false;
  int width = 0;
};

// Keeps the order of the controls. Five normal controls, a large one and another normal one give
// four columns, holding 3, 2, 1 and 1.
std::vector<Column> Columns(const std::vector<const ShownControl*>& controls) {
  std::vector<Column> columns;
  bool open = false;  // the last column takes more normal controls
  for (const ShownControl* c : controls) {
    if (IsLarge(*c) || c->kind == "separator") {
      Column col;
      col.controls.push_back(c);
      col.large = IsLarge(*c);
      col.separator = c->kind == "separator";
      col.width = col.large ? LargeWidth(*c) : SmallWidth(*c);
      columns.push_back(std::move(col));
      // A normal control after a large one or a separator must start a fresh column instead of
      // joining the one before it.
      open = false;
      continue;
    }
    // The flag is tested first because back() may not be called while there are no columns yet.
    if (!open || columns.back().controls.size() == kRows) {
      columns.emplace_back();
      open = true;
    }
    columns.back().controls.push_back(c);
    columns.back().width = std::max(columns.back().width, SmallWidth(*c));
  }
  return columns;
}

// Holds the two streams of one picture. They are not cleared at the end of Paint, so a painter
// serves for one call.
class RibbonPainter {
 public:
  std::string Paint(const std::vector<ShownControl>& tabs, const RibbonSvgPicture& picture);

 private:
  // The id is what the shapes name in their url(#...) fills, so both must be changed together.
  void Gradient(const char* id, uint32_t top, uint32_t bottom) {
    defs_ << "<linearGradient id=\"" << id << "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
          << "<stop offset=\"0\" stop-color=\"" << svg::Color(top) << "\"/>"
          << "<stop offset=\"1\" stop-color=\"" << svg::Color(bottom) << "\"/></linearGradient>";
  }

  void Text(int x, int y, const std::string& text, const std::string& fill,
            const char* extra = "") {
    body_ << "<text x=\"" << x << "\" y=\"" << y << "\" font-family=\"" << svg::kFont
          << "\" font-size=\"" << kFontSize << "\" fill=\"" << fill << "\"" << extra << ">"
          << Escape(text) << "</text>";
  }

  void Image(const ShownControl& c, int x, int y, int size) {
    if (!c.showImage) return;
    body_ << "<g" << (c.enabled ? "" : " opacity=\"0.35\"") << ">";
    const os::BitmapPixels& p = c.imagePixels;
    // The pixel count must match the stated size before the pixels are drawn; an image without
    // usable pixels gets the placeholder. The face is built with no pixel marked clear.
    if (p.width > 0 && p.height > 0 &&
        p.pixels.size() == static_cast<size_t>(p.width) * static_cast<size_t>(p.height)) {
      const svg::Face face{p.width, p.height, p.pixels, std::vector<bool>(p.pixels.size(), false)};
      svg::DrawFace(body_, face, x, y, size);
    } else {
      svg::DrawPlaceholder(body_, x, y, size, "face");
    }
    body_ << "</g>";
  }

  void DownArrow(int x, int y, const std::string& ink) {
    body_ << "<path d=\"M" << x << " " << y << " h5 l-2.5 3 z\" fill=\"" << ink << "\"/>";
  }

  void Control(const ShownControl& c, int x, int y, int width, bool large);
  int Group(const ShownControl& g, int x, int y);

  std::ostringstream defs_;
  std::ostringstream body_;
};

// One control at (x, y) in a column `width` wide.
void RibbonPainter::Control(const ShownControl& c, int x, int y, int width, bool large) {
  const std::string ink = c.enabled ? kInk : kGreyInk;
  const std::string label = LabelOf(c);
  // The title takes the label even when showLabel is off, and the id when there is no label, so an
  // icon alone can still be identified.
  body_ << "<g" << (c.enabled ? "" : " class=\"disabled\"") << "><title>"
        << Escape(c.label.empty() ? c.id : c.label) << "</title>";
  const int height = large ? kRows * kRowHeight : kRowHeight;
  // Drawn before the icon and label, since SVG paints later shapes over earlier ones.
  if (c.kind == "toggleButton" && c.pressed) {
    body_ << "<rect class=\"pressed\" x=\"" << x + 0.5 << "\" y=\"" << y + 0.5 << "\" width=\""
          << width - 1 << "\" height=\"" << height - 1
          << "\" rx=\"2\" fill=\"url(#pressed)\" stroke=\"#C2A36B\"/>";
  }
  const int middle = y + kRowHeight / 2;
  // A separator stands alone in its column, so its line runs down all three rows, from y + 2 to y
  // + 64.
  if (c.kind == "separator") {
    body_ << "<line x1=\"" << x + 3.5 << "\" y1=\"" << y + 2 << "\" x2=\"" << x + 3.5 << "\" y2=\""
          << y + kRows * kRowHeight - 2 << "\" stroke=\"#AAC1DE\"/>";
  } else if (large) {
    Image(c, x + (width - kLargeIcon) / 2, y + 3, kLargeIcon);
    if (!label.empty()) Text(x + width / 2, y + 50, label, ink, " text-anchor=\"middle\"");
    if (IsMenuLike(c.kind)) DownArrow(x + width / 2 - 2, y + 56, ink);
  } else if (c.kind == "labelControl") {
    Text(x + 2, middle + 4, label, ink);
  } else if (c.kind == "checkBox") {
    body_ << "<rect x=\"" << x + 2.5 << "\" y=\"" << middle - 6.5
          << "\" width=\"12\" height=\"12\" fill=\"#FFFFFF\" stroke=\"" << ink << "\"/>";
    if (c.pressed) {
      body_ << "<path class=\"ticked\" d=\"M" << x + 5 << " " << middle << " l3 3 l5 -6\""
            << " fill=\"none\" stroke=\"" << ink << "\" stroke-width=\"2\"/>";
    }
    if (!label.empty()) Text(x + 19, middle + 4, label, ink);
  } else if (HasField(c.kind)) {
    int bx = x + 2;
    if (!label.empty()) {
      Text(x + 2, middle + 4, label, ink);
      bx += TextWidth(label) + 4;
    }
    // The field takes what the label leaves of the column, so it stretches when a wider control
    // shares the column. For width 128 and a label 40 wide, bx is x + 46 and bw is 128 - 46 - 2 =
    // 80.
    const int bw = x + width - bx - 2;
    body_ << "<rect x=\"" << bx + 0.5 << "\" y=\"" << middle - 9.5 << "\" width=\"" << bw
          << "\" height=\"19\" fill=\"" << (c.enabled ? "#FFFFFF" : "#F4F4F4")
          << "\" stroke=\"#ABC1DE\"/>";
    const bool arrow = c.kind != "editBox";
    // The nested svg clips text that is too long for the field. It has its own origin, which is
    // why the text inside is placed at (1, 12) and not relative to x and y.
    body_ << "<svg x=\"" << bx + 2 << "\" y=\"" << middle - 8 << "\" width=\""
          << bw - (arrow ? 16 : 4) << "\" height=\"16\">";
    Text(1, 12, FieldText(c), c.enabled ? "#000000" : kGreyInk);
    body_ << "</svg>";
    if (arrow) DownArrow(bx + bw - 10, middle - 1, ink);
  } else {
    Image(c, x + 3, middle - kSmallIcon / 2, kSmallIcon);
    // Without an image the label moves left to 4, though SmallWidth reserves the 22 in both cases.
    if (!label.empty()) Text(x + (c.showImage ? 22 : 4), middle + 4, label, ink);
    if (IsMenuLike(c.kind)) DownArrow(x + width - 9, middle - 1, ink);
  }
  body_ << "</g>";
}

// A group at (x, y); its width.
int RibbonPainter::Group(const ShownControl& g, int x, int y) {
  std::vector<const ShownControl*> controls;
  const ShownControl* launcher = nullptr;
  Flatten(g, controls, launcher);
  const std::vector<Column> columns = Columns(controls);
  int inner = 0;
  // Each column is followed by a gap of 2, the same step as cx takes below. Columns of 66 and 42
  // make 68 + 44 = 112, so the group is 120 wide unless its label needs more.
  for (const Column& col : columns) inner += col.width + 2;
  const int labelWidth = TextWidth(g.label) + 12 + (launcher ? 14 : 0);
  const int width = std::max({inner + 8, labelWidth, 40});
  body_ << "<g><title>" << Escape(g.label.empty() ? g.id : g.label) << "</title>"
        << "<rect x=\"" << x + 0.5 << "\" y=\"" << y + 0.5 << "\" width=\"" << width
        << "\" height=\"" << kBody - 6 << "\" rx=\"3\" fill=\"url(#group)\" stroke=\"#C5D2DF\"/>"
        << "<rect x=\"" << x + 1 << "\" y=\"" << y + kBody - 6 - kLabelStrip << "\" width=\""
        << width - 1 << "\" height=\"" << kLabelStrip << "\" fill=\"url(#label)\"/>";
  // The 14 kept for the launcher is taken off first, so the label is centred in the space to its
  // left.
  Text(x + (width - (launcher ? 14 : 0)) / 2, y + kBody - 11, g.label, kInk,
       " text-anchor=\"middle\"");
  if (launcher) {
    const int lx = x + width - 14;
    const int ly = y + kBody - 6 - kLabelStrip + 3;
    // The title comes from the launcher's first child if it has one, otherwise from its own id.
    body_ << "<g class=\"launcher\"><title>"
          << Escape(launcher->children.empty() ? launcher->id : launcher->children.front().label)
          << "</title><rect x=\"" << lx + 0.5 << "\" y=\"" << ly + 0.5
          << "\" width=\"10\" height=\"10\" fill=\"none\" stroke=\"" << kInk << "\"/>"
          << "<path d=\"M" << lx + 3 << " " << ly + 3 << " l5 5 m0 -3 v3 h-3\" fill=\"none\""
          << " stroke=\"" << kInk << "\"/></g>";
  }
  int cx = x + 4;
  for (const Column& col : columns) {
    int cy = y + 3;
    for (const ShownControl* c : col.controls) {
      // Controls get the column's width and not their own, which lines up the right edges of
      // stacked fields and arrows.
      Control(*c, cx, cy, col.width, col.large);
      cy += kRowHeight;
    }
    cx += col.width + 2;
  }
  body_ << "</g>";
  return width;
}

bool Names(const ShownControl& tab, const std::string& name) {
  return tab.id == name || tab.label == name;
}

std::string RibbonPainter::Paint(const std::vector<ShownControl>& tabs,
                                 const RibbonSvgPicture& picture) {
  Gradient("title", 0xE4EBF6, 0xC9D9ED);
  Gradient("tabs", 0xBFDBFF, 0xB1CDF1);
  Gradient("body", 0xDBE6F4, 0xC1D8F0);
  Gradient("group", 0xDFE9F5, 0xD1E0F2);
  Gradient("label", 0xC2D9F1, 0xB5CCE8);
  Gradient("selected", 0xFFFFFF, 0xDBE6F4);
  Gradient("pressed", 0xFFD98B, 0xFFB452);
  Gradient("face", 0xDCE6F4, 0xA9B8CF);

  std::vector<const ShownControl*> shown;
  for (const ShownControl& t : tabs) {
    if (t.visible) shown.push_back(&t);
  }
  // The first visible tab is the default. A name that matches no visible tab leaves it in place,
  // and if several match, the last one is taken.
  const ShownControl* selected = shown.empty() ? nullptr : shown.front();
  for (const ShownControl* t : shown) {
    if (!picture.selectedTab.empty() && Names(*t, picture.selectedTab)) selected = t;
  }

  // The groups first, to know how wide the window is.
  const int bodyY = kTitle + kTabRow;
  int x = 4;
  if (selected != nullptr) {
    for (const ShownControl& g : selected->children) {
      // Group draws and returns its width in one step, so x ends up just past the last group.
      if (g.visible) x += Group(g, x, bodyY + 3) + 3;
    }
  }
  const std::string groups = body_.str();
  // Without this reset the groups would be painted twice, the first time beneath the window's
  // background.
  body_.str({});
  int tabsWidth = 8;
  // The 20 is the 16 of padding and the 4 of gap used when the tabs are drawn below; the two
  // places must agree.
  for (const ShownControl* t : shown) tabsWidth += TextWidth(t->label) + 20;
  const int width = std::max({480, x + 4, tabsWidth + 4});
  // The height is fixed at 48 + 89 + 1 = 138, whatever the tab holds.
  const int height = bodyY + kBody + 1;

  body_ << "<rect x=\"0.5\" y=\"0.5\" width=\"" << width - 1 << "\" height=\"" << height - 1
        << "\" fill=\"url(#tabs)\" stroke=\"#6593CF\"/>"
        << "<rect x=\"1\" y=\"1\" width=\"" << width - 2 << "\" height=\"" << kTitle - 1
        << "\" fill=\"url(#title)\"/>";
  Text(width / 2, 16, picture.title, "#3E6AAA", " text-anchor=\"middle\"");
  body_ << "<rect x=\"1.5\" y=\"" << bodyY + 0.5 << "\" width=\"" << width - 3 << "\" height=\""
        << kBody - 2 << "\" rx=\"3\" fill=\"url(#body)\" stroke=\"#8DB2E3\"/>";
  int tx = 8;
  for (const ShownControl* t : shown) {
    const int tw = TextWidth(t->label) + 16;
    const bool open = t == selected;
    body_ << "<g" << (open ? " class=\"selected\"" : "") << "><title>" << Escape(t->label)
          << "</title>";
    if (open) {
      // The outline is not closed at its foot, and its fill covers the body's top border there, so
      // the open tab runs into the body.
      body_ << "<path d=\"M" << tx + 0.5 << " " << bodyY + 1 << " v-18 q0 -3 3 -3 h" << tw - 6
            << " q3 0 3 3 v18\" fill=\"url(#selected)\" stroke=\"#8DB2E3\"/>";
    }
    Text(tx + tw / 2, bodyY - 7, t->label, open ? "#15428B" : "#2A4D7D", " text-anchor=\"middle\"");
    body_ << "</g>";
    tx += tw + 4;
  }
  if (shown.empty()) Text(12, bodyY + 40, "(no ribbon in the active window)", kGreyInk);

  std::ostringstream out;
  // The groups come last so that they lie over the body's rectangle.
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height << "\">"
      << "<defs>" << defs_.str() << "</defs>" << body_.str() << groups << "</svg>\n";
  return out.str();
}

}  // namespace

std::string RenderRibbonSvg(const std::vector<ShownControl>& tabs,
                            const RibbonSvgPicture& picture) {
  return RibbonPainter().Paint(tabs, picture);
}

}  // namespace mev::hostsim
