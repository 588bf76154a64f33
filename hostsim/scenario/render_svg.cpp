/*
 * Draws a window's command bars as one SVG string: the docked rows, the floating bars, hidden
 * custom bars as faded ghosts, and open menus over them all. Paint sorts and measures the bars
 * first, then draws them through helpers that share one output stream. A popup that is open does
 * not draw its menu on the spot but queues it, and Paint works through the queue last. Menus may
 * reach past the window, so DrawMenu raises the shared extents and the final size is written after
 * it. The width functions serve both measuring and drawing, so a change to one step must be made
 * in both.
 */
#include "hostsim/scenario/render_svg.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "hostsim/scenario/svg_parts.h"
#include "platform/ole/com_ptr.h"
#include "platform/ole/strings.h"

namespace mev::hostsim {
namespace {

using namespace hostmodel;

// Office 2003's blue scheme.
using svg::kFont;
constexpr int kFontSize = 11;
constexpr int kButton = 23;       // a toolbar button's side
constexpr int kIcon = 16;         // a face
constexpr int kRow = 26;          // a docked row
constexpr int kBelowRow = 40;     // a row with captions below their faces
constexpr int kGripper = 8;       // the dots at a toolbar's start
constexpr int kChevron = 12;      // the end of a toolbar
constexpr int kMenuItem = 22;     // a line of an open menu
constexpr int kMenuStrip = 24;    // the faces' column of a menu
constexpr int kComboWidth = 100;  // a combo box too narrow to read

using svg::Color;
using svg::Face;
using svg::TextWidth;

std::string Xml(std::string_view text) {
  return svg::Escape(text);
}

// Gives nullopt for a null picture, an object without IPicture or a failed call, so callers need
// no checks of their own. The bitmap handle still belongs to the picture and is not freed here.
std::optional<os::BitmapPixels> PicturePixels(IDispatch* picture) {
  if (picture == nullptr) return std::nullopt;
  ComPtr<IPicture> p;
  if (FAILED(picture->QueryInterface(IidOf<IPicture>(), p.put_void())) || !p) return std::nullopt;
  OLE_HANDLE handle = 0;
  if (FAILED(p->get_Handle(&handle))) return std::nullopt;
  return os::ReadBitmapHandle(reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(handle)));
}

// The add-in's own glyph of a button, nullopt for a built-in face (or none).
std::optional<Face> OwnFace(const Control& control) {
  const auto* button = dynamic_cast<const ButtonControl*>(&control);
  if (button == nullptr) return std::nullopt;
  // The face's text in the control's state decides where the glyph comes from: "pasted" exactly,
  // or a word that starts with "picture". Other values leave pixels empty and end in nullopt.
  const std::string& kind = control.State().face;
  std::optional<os::BitmapPixels> pixels;
  std::optional<os::BitmapPixels> mask;
  if (kind == "pasted") {
    pixels = button->PastedFace();
  } else if (kind.rfind("picture", 0) == 0) {
    pixels = PicturePixels(button->Picture());
    // The mask is optional; without one the picture is drawn with no pixel clear.
    mask = PicturePixels(button->Mask());
  }
  if (!pixels || pixels->width <= 0 || pixels->height <= 0) return std::nullopt;
  Face face{pixels->width, pixels->height, pixels->pixels,
            std::vector<bool>(pixels->pixels.size(), false)};
  // A mask of another size is ignored, since the two are matched pixel by pixel. A white mask
  // pixel makes the glyph clear at that spot; the top byte is masked off, so 0xFFFFFFFF and
  // 0x00FFFFFF count alike.
  if (mask && mask->width == face.width && mask->height == face.height) {
    for (size_t i = 0; i < face.clear.size(); ++i)
      face.clear[i] = (mask->pixels[i] & 0xFFFFFF) == 0xFFFFFF;
  }
  return face;
}

// Hidden controls are still drawn, faded and with a dashed outline, and keep their full width in
// the row.
bool IsHiddenGhost(const ControlState& s) {
  return !s.visible;
}

// Keeps a reference to the picture's settings, which must outlive it. The queue, the extents and
// the streams are not reset, so one painter makes one picture.
class Painter {
 public:
  explicit Painter(const SvgPicture& picture) : picture_(picture) {}

  std::string Paint(const CommandBars& bars);

 private:
  // Compares addresses, so the open list must point to the very control objects held by the bars
  // being drawn.
  bool IsOpen(const Control& c) const {
    return std::find(picture_.open.begin(), picture_.open.end(), &c) != picture_.open.end();
  }

  // What a control shows on a toolbar.
  struct Look {
    bool icon = false;
    bool caption = false;
    bool below = false;
  };
  static Look LookOf(const ControlState& s, bool onMenuBar) {
    Look look;
    // A type that is not a button, 0, a combo box or a popup is shown as a bare icon, whatever its
    // style.
    if (s.type != msoControlButton && s.type != 0 && !IsComboBoxType(s.type) &&
        s.type != msoControlPopup) {
      look.icon = true;
      return look;
    }
    // Tested before the style, so a button on a menu bar shows its caption even if its style asks
    // for an icon.
    if (s.type == msoControlPopup || onMenuBar) {
      look.caption = true;
      return look;
    }
    switch (s.style) {
      case msoButtonIcon:
        look.icon = true;
        break;
      case msoButtonCaption:
      case msoButtonWrapCaption:
        look.caption = true;
        break;
      case msoButtonIconAndCaption:
      case msoButtonIconAndWrapCaption:
        look.icon = look.caption = true;
        break;
      case msoButtonIconAndCaptionBelow:
      case msoButtonIconAndWrapCaptionBelow:
        look.icon = look.caption = look.below = true;
        break;
      default:  // automatic: the face on a toolbar
        look.icon = true;
    }
    return look;
  }

  static std::string CaptionOf(const Control& c) {
    const std::string name = c.DisplayName();
    return name.empty() ? std::string("(no caption)") : name;
  }

  // With a caption 50 wide, a toolbar button with icon and caption takes 23 + 50 + 6 = 79, one
  // with the caption below max(23, 58) = 58, one with the caption alone 62, or 64 on a menu bar. A
  // popup on a toolbar takes 72, the last 10 for its arrow.
  int ControlWidth(const Control& c, bool onMenuBar) const {
    const ControlState& s = c.State();
    if (IsComboBoxType(s.type)) {
      // A box 60 wide is raised to 100, and one of 150 keeps its width. A label in front adds its
      // text and 8.
      const int box = std::max(s.width, kComboWidth);
      return s.comboStyle == msoComboLabel ? TextWidth(CaptionOf(c)) + 8 + box : box;
    }
    const Look look = LookOf(s, onMenuBar);
    const int text = TextWidth(CaptionOf(c));
    if (s.type == msoControlPopup && !onMenuBar) return text + 12 + 10;
    if (look.below) return std::max(kButton, text + 8);
    if (look.icon && look.caption) return kButton + text + 6;
    if (look.caption) return text + (onMenuBar ? 14 : 12);
    return kButton;
  }

  static bool HasBelow(const CommandBar& bar) {
    for (const auto& c : bar.Items()) {
      // A hidden control does not make the row taller, although it is still drawn in it.
      if (LookOf(c->State(), false).below && c->State().visible) return true;
    }
    return false;
  }

  // Must add up the same steps as DrawRowOfControls. Two icon buttons, the second starting a
  // group, give 8 + 12 + 23 + 6 + 23 = 72. An empty toolbar still gets 43, room for one button.
  int BarWidth(const CommandBar& bar, bool menuBar) const {
    int width = menuBar ? 4 : kGripper + kChevron;
    bool first = true;
    for (const auto& c : bar.Items()) {
      // The first control gets no separator even if it begins a group, as nothing stands before
      // it.
      if (c->State().beginGroup && !first) width += 6;
      width += ControlWidth(*c, menuBar);
      first = false;
    }
    return std::max(width, menuBar ? 40 : kGripper + kChevron + kButton);
  }

  // The gradient runs from top to bottom by default; when horizontal, "top" is the colour at the
  // left and "bottom" the one at the right.
  void Gradient(const char* id, uint32_t top, uint32_t bottom, bool horizontal = false) {
    defs_ << "<linearGradient id=\"" << id << "\" x1=\"0\" y1=\"0\" x2=\"" << (horizontal ? 1 : 0)
          << "\" y2=\"" << (horizontal ? 0 : 1) << "\">"
          << "<stop offset=\"0\" stop-color=\"" << Color(top) << "\"/>"
          << "<stop offset=\"1\" stop-color=\"" << Color(bottom) << "\"/></linearGradient>";
  }

  void Text(int x, int y, const std::string& text, const std::string& fill,
            const char* extra = "") {
    body_ << "<text x=\"" << x << "\" y=\"" << y << "\" font-family=\"" << kFont
          << "\" font-size=\"" << kFontSize << "\" fill=\"" << fill << "\"" << extra << ">"
          << Xml(text) << "</text>";
  }

  void DrawFace(const Control& c, int x, int y, bool enabled) {
    const std::optional<Face> face = OwnFace(c);
    // No value means a built-in face or a picture that could not be read; both show as the
    // placeholder.
    body_ << "<g" << (enabled ? "" : " opacity=\"0.35\"") << ">";
    if (!face) {
      // A built-in face: a neutral placeholder.
      svg::DrawPlaceholder(body_, x, y, kIcon, "face");
    } else {
      // The glyph as the add-in gave it, scaled to the face's size.
      svg::DrawFace(body_, *face, x, y, kIcon);
    }
    body_ << "</g>";
  }

  // One control of a toolbar or menu bar at (x, y), `height` high; its width.
  int DrawToolbarControl(const Control& c, int x, int y, int height, bool menuBar) {
    const ControlState& s = c.State();
    const int width = ControlWidth(c, menuBar);
    const std::string ink = s.enabled ? "#000000" : "#8D8D8D";
    // This outer group fades the whole control and is closed by the second closing tag at the end,
    // under the same test.
    if (IsHiddenGhost(s)) body_ << "<g opacity=\"0.4\">";
    body_ << "<g><title>" << Xml(CaptionOf(c)) << "</title>";
    if (IsHiddenGhost(s)) {
      body_ << "<rect x=\"" << x + 0.5 << "\" y=\"" << y + 1.5 << "\" width=\"" << width - 1
            << "\" height=\"" << height - 3
            << "\" fill=\"none\" stroke=\"#3B619C\" stroke-dasharray=\"2,2\"/>";
    }
    // The state counts for buttons alone and the open list for popups alone, so the two highlights
    // never meet on one control. The fill goes down before the icon and text so that it lies
    // behind them.
    const bool down = s.type == msoControlButton && s.state == msoButtonDown;
    const bool open = s.type == msoControlPopup && IsOpen(c);
    if (down || open) {
      body_ << "<rect x=\"" << x + 0.5 << "\" y=\"" << y + 1.5 << "\" width=\"" << width - 1
            << "\" height=\"" << height - 3 << "\" fill=\""
            << (open ? "url(#menu-open)" : "url(#down)") << "\" stroke=\"#000080\"/>";
    }
    const int middle = y + height / 2;
    if (IsComboBoxType(s.type)) {
      int bx = x;
      if (s.comboStyle == msoComboLabel) {
        Text(x + 2, middle + 4, CaptionOf(c), ink);
        bx += TextWidth(CaptionOf(c)) + 8;
      }
      // What is left after the label. For a box of 100 the field is 98 wide, its arrow part starts
      // at 86, and the text gets 82.
      const int bw = width - (bx - x);
      body_ << "<rect x=\"" << bx + 0.5 << "\" y=\"" << middle - 8.5 << "\" width=\"" << bw - 2
            << "\" height=\"17\" fill=\"#FFFFFF\" stroke=\"#7F9DB9\"/>"
            << "<rect x=\"" << bx + bw - 14 << "\" y=\"" << middle - 8
            << "\" width=\"12\" height=\"16\" fill=\"url(#toolbar)\"/>"
            << "<path d=\"M" << bx + bw - 11 << " " << middle - 1 << " h6 l-3 3 z\" fill=\"" << ink
            << "\"/>";
      // The nested svg cuts off text that would run into the arrow; coordinates inside it start at
      // its own corner.
      body_ << "<svg x=\"" << bx + 2 << "\" y=\"" << middle - 8 << "\" width=\"" << bw - 18
            << "\" height=\"16\">";
      Text(1, 12, Narrow(s.text), ink);
      body_ << "</svg>";
    } else {
      const Look look = LookOf(s, menuBar);
      int tx = x + 6;
      if (look.icon) {
        // With the caption below, the icon is centred in the control's width; otherwise it sits 3
        // in, the margin of a 16 icon in a 23 button.
        const int fx = look.below ? x + (width - kIcon) / 2 : x + (kButton - kIcon) / 2;
        DrawFace(c, fx, look.below ? y + 4 : middle - kIcon / 2, s.enabled);
        // The caption starts after the button's square when there is an icon, and 6 in when there
        // is none.
        tx = x + kButton;
      }
      if (look.caption) {
        if (look.below) {
          Text(x + width / 2, y + height - 6, CaptionOf(c), ink, " text-anchor=\"middle\"");
        } else {
          Text(menuBar ? x + 7 : tx, middle + 4, CaptionOf(c), ink);
        }
      }
      if (s.type == msoControlPopup && !menuBar) {
        body_ << "<path d=\"M" << x + width - 9 << " " << middle - 1 << " h5 l-2.5 3 z\" fill=\""
              << ink << "\"/>";
      }
    }
    body_ << "</g>";
    if (IsHiddenGhost(s)) body_ << "</g>";
    if (open) {
      if (const auto* popup = dynamic_cast<const PopupControl*>(&c)) {
        // The menu is only noted here, with its top one pixel above the control's lower edge so
        // the borders meet. Drawn now, it would be covered by the bars that follow.
        menus_.push_back({&popup->Menu(), x, y + height - 1});
      }
    }
    return width;
  }

  // The controls of a bar in one row from x; the x after them.
  int DrawRowOfControls(const CommandBar& bar, int x, int y, int height, bool menuBar) {
    bool first = true;
    for (const auto& c : bar.Items()) {
      // A dark line with a light one beside it gives the separator its groove; it takes the 6 that
      // BarWidth counted.
      if (c->State().beginGroup && !first) {
        body_ << "<line x1=\"" << x + 2.5 << "\" y1=\"" << y + 4 << "\" x2=\"" << x + 2.5
              << "\" y2=\"" << y + height - 4 << "\" stroke=\"#6A8CCB\"/>"
              << "<line x1=\"" << x + 3.5 << "\" y1=\"" << y + 5 << "\" x2=\"" << x + 3.5
              << "\" y2=\"" << y + height - 3 << "\" stroke=\"#FFFFFF\"/>";
        x += 6;
      }
      x += DrawToolbarControl(*c, x, y, height, menuBar);
      first = false;
    }
    return x;
  }

  void DrawToolbar(const CommandBar& bar, int x, int y, int height) {
    const BarState& s = bar.State();
    const int width = BarWidth(bar, false);
    body_ << "<g" << (s.enabled ? "" : " opacity=\"0.6\"") << "><title>" << Xml(Narrow(s.name))
          << "</title>";
    body_ << "<rect x=\"" << x + 0.5 << "\" y=\"" << y + 1.5 << "\" width=\"" << width
          << "\" height=\"" << height - 2 << "\" rx=\"3\" fill=\"url(#toolbar)\" stroke=\"#3B619C\""
          << " stroke-opacity=\"0.5\"/>";
    // The dots stand 4 apart: (26 - 8) / 4 gives 4 in a plain row, (40 - 8) / 4 gives 8 in a tall
    // one.
    for (int dot = 0; dot < (height - 8) / 4; ++dot) {
      body_ << "<rect x=\"" << x + 3 << "\" y=\"" << y + 5 + dot * 4
            << "\" width=\"2\" height=\"2\" fill=\"#27418F\"/>";
    }
    body_ << "<rect x=\"" << x + width - kChevron + 0.5 << "\" y=\"" << y + 1.5 << "\" width=\""
          << kChevron << "\" height=\"" << height - 2 << "\" rx=\"3\" fill=\"url(#chevron)\"/>"
          << "<path d=\"M" << x + width - 8 << " " << y + height - 9 << " h5 l-2.5 3 z\""
          << " fill=\"#FFFFFF\"/>";
    // The controls start after the gripper, and BarWidth has kept the chevron's 12 free behind
    // them.
    DrawRowOfControls(bar, x + kGripper, y, height, false);
    body_ << "</g>";
  }

  // A menu drawn open below (or beside) its popup; the menus it opens follow.
  void DrawMenu(const CommandBar& menu, int x, int y) {
    // The text column fits the longest caption but is at least 60, so a menu is never narrower
    // than 24 + 8 + 60 + 36 = 128. The 36 leaves room for the submenu arrow.
    int textWidth = 60;
    for (const auto& c : menu.Items()) textWidth = std::max(textWidth, TextWidth(CaptionOf(*c)));
    const int width = kMenuStrip + 8 + textWidth + 36;
    int height = 4;
    // The height is needed before the items are drawn, because the background has to come first.
    for (const auto& c : menu.Items()) height += kMenuItem + (c->State().beginGroup ? 3 : 0);
    body_ << "<g><rect x=\"" << x + 0.5 << "\" y=\"" << y + 0.5 << "\" width=\"" << width
          << "\" height=\"" << height << "\" fill=\"#FCFCF9\" stroke=\"#002D96\"/>"
          << "<rect x=\"" << x + 1 << "\" y=\"" << y + 1 << "\" width=\"" << kMenuStrip
          << "\" height=\"" << height - 1 << "\" fill=\"url(#strip)\"/>";
    int row = y + 2;
    bool first = true;
    for (const auto& c : menu.Items()) {
      const ControlState& s = c->State();
      if (s.beginGroup && !first) {
        body_ << "<line x1=\"" << x + kMenuStrip + 8 << "\" y1=\"" << row + 1.5 << "\" x2=\""
              << x + width - 2 << "\" y2=\"" << row + 1.5 << "\" stroke=\"#6A8CCB\"/>";
        row += 3;
      }
      first = false;
      const std::string ink = s.enabled ? "#000000" : "#8D8D8D";
      body_ << "<g" << (s.visible ? "" : " opacity=\"0.4\"") << "><title>" << Xml(CaptionOf(*c))
            << "</title>";
      const bool open = s.type == msoControlPopup && IsOpen(*c);
      if (!s.visible) {
        body_ << "<rect x=\"" << x + 2.5 << "\" y=\"" << row + 0.5 << "\" width=\"" << width - 4
              << "\" height=\"" << kMenuItem - 1
              << "\" fill=\"none\" stroke=\"#3B619C\" stroke-dasharray=\"2,2\"/>";
      }
      // An open submenu and a pressed button get the same highlight, drawn before the text so that
      // the text stays readable.
      if (open || (s.type == msoControlButton && s.state == msoButtonDown)) {
        body_ << "<rect x=\"" << x + 2.5 << "\" y=\"" << row + 0.5 << "\" width=\"" << width - 4
              << "\" height=\"" << kMenuItem - 1 << "\" fill=\"#FFEEC2\" stroke=\"#000080\"/>";
      }
      // A combo box in a menu is written as "caption: text" on one line, without a field.
      if (IsComboBoxType(s.type)) {
        Text(x + kMenuStrip + 8, row + 15, CaptionOf(*c) + ": " + Narrow(s.text), ink);
      } else {
        // OwnFace is asked first for custom controls, so an item without a glyph leaves the strip
        // blank instead of showing a placeholder. Built-in items get one in any case.
        if (s.type != msoControlPopup && (s.builtIn || OwnFace(*c))) {
          DrawFace(*c, x + 5, row + 3, s.enabled);
        }
        Text(x + kMenuStrip + 8, row + 15, CaptionOf(*c), ink);
        if (!s.shortcutText.empty()) {
          Text(x + width - 8, row + 15, Narrow(s.shortcutText), ink, " text-anchor=\"end\"");
        }
      }
      if (s.type == msoControlPopup) {
        body_ << "<path d=\"M" << x + width - 12 << " " << row + 7 << " v8 l4 -4 z\" fill=\"" << ink
              << "\"/>";
        if (open) {
          if (const auto* popup = dynamic_cast<const PopupControl*>(c.get())) {
            // The submenu overlaps its parent by 3 and starts level with this item. The queue
            // grows while Paint is going through it, so that loop must use an index: an iterator
            // could be left dangling. Here x and y are copies and the menu is not stored in the
            // queue, so the growth does not touch them.
            menus_.push_back({&popup->Menu(), x + width - 3, row});
          }
        }
      }
      body_ << "</g>";
      row += kMenuItem;
    }
    body_ << "</g>";
    // The extents only grow, so the picture ends up holding the lowest and the rightmost menu with
    // a margin of 4.
    bottom_ = std::max(bottom_, y + height + 4);
    right_ = std::max(right_, x + width + 4);
  }

  // A menu waiting to be drawn, with its top left corner. The pointer does not own the bar, which
  // must live until Paint is done.
  struct OpenMenu {
    const CommandBar* menu;
    int x;
    int y;
  };

  const SvgPicture& picture_;
  std::ostringstream defs_;
  std::ostringstream body_;
  // Filled by the toolbar controls first and by the menus themselves later, so a submenu lies over
  // the menu that opened it.
  std::vector<OpenMenu> menus_;
  // The lowest point of the picture. Paint sets it from the bars before any menu is drawn, and
  // DrawMenu may raise it afterwards.
  int bottom_ = 0;
  int right_ = 0;
};

// Sorts the bars into rows, adds up their sizes, draws window, rows, floating bars and menus in
// that order, then fills in the final height. The order matters, as later shapes cover earlier
// ones.
std::string Painter::Paint(const CommandBars& bars) {
  Gradient("dock", 0x9EBEF5, 0xC4DAFA, true);
  Gradient("toolbar", 0xE3EFFF, 0x7BA4E0);
  Gradient("chevron", 0x7BA4E0, 0x27418F);
  Gradient("down", 0xFFD58D, 0xFFAE4F);
  Gradient("menu-open", 0xE3EFFF, 0x9EBEF5);
  Gradient("strip", 0xE3EFFF, 0x87ADE4, true);
  Gradient("face", 0xDCE6F4, 0xA9B8CF);
  Gradient("title", 0x3A6EE0, 0x1B44B4);

  // The bars that show, by where they are: the docked rows in their order, then the floating
  // ones; the hidden bars of an add-in's own as ghosts after them.
  struct Placed {
    const CommandBar* bar;
    bool menuBar;
  };
  std::vector<std::vector<Placed>> rows;
  std::vector<const CommandBar*> floating;
  std::vector<const CommandBar*> ghosts;
  std::vector<const CommandBar*> docked;
  for (const auto& bar : bars.Bars()) {
    const BarState& s = bar->State();
    // Popup bars have no place of their own in the window and are left out even when visible.
    if (s.type == kPopupBar || s.position == msoBarPopup) continue;
    if (!s.visible) {
      // A hidden built-in bar leaves no trace; a hidden custom one is kept as a ghost.
      if (!s.builtIn) ghosts.push_back(bar.get());
      continue;
    }
    if (s.position == msoBarFloating) {
      floating.push_back(bar.get());
    } else {
      docked.push_back(bar.get());
    }
  }
  // Top rows first, then the other docks; in a dock by row, then from the left.
  const auto dockOrder = [](const CommandBar* b) {
    const int p = b->State().position;
    return p == msoBarMenuBar ? 0
           : p == msoBarTop   ? 1
           : p == msoBarLeft  ? 2
           : p == msoBarRight ? 3
                              : 4;
  };
  // The sort is stable, so bars with the same dock, row and left edge keep the order of the
  // collection. Grouping into rows below relies on bars of one row being neighbours.
  std::stable_sort(docked.begin(), docked.end(), [&](const CommandBar* a, const CommandBar* b) {
    if (dockOrder(a) != dockOrder(b)) return dockOrder(a) < dockOrder(b);
    if (a->State().rowIndex != b->State().rowIndex)
      return a->State().rowIndex < b->State().rowIndex;
    return a->State().left < b->State().left;
  });
  for (const CommandBar* bar : docked) {
    const bool menuBar = bar->State().type == kMenuBar || bar->State().position == msoBarMenuBar;
    // A bar joins the last row if it has the same dock and row index as that row's first bar. A
    // menu bar always gets a row to itself. Top bars with row indexes 1, 1 and 2 make two rows.
    // The test for an empty list must come first, because back() needs a row.
    const bool sameRow = !rows.empty() && !menuBar && !rows.back().front().menuBar &&
                         dockOrder(rows.back().front().bar) == dockOrder(bar) &&
                         rows.back().front().bar->State().rowIndex == bar->State().rowIndex;
    if (!sameRow) rows.emplace_back();
    rows.back().push_back({bar, menuBar});
  }

  constexpr int kTitle = 24;
  int y = kTitle;
  int width = 480;
  std::ostringstream rowsOut;
  std::vector<std::pair<int, int>> rowSpans;  // y and height of each row
  for (const auto& row : rows) {
    int rowWidth = 4;
    bool below = false;
    for (const Placed& p : row) {
      rowWidth += BarWidth(*p.bar, p.menuBar) + 2;
      below = below || HasBelow(*p.bar);
    }
    width = std::max(width, rowWidth + 4);
    // One visible control with its caption below makes the whole row tall. With a menu bar and a
    // plain row, y goes from 24 to 46 to 72, which becomes dockBottom.
    const int height = row.front().menuBar ? 22 : below ? kBelowRow : kRow;
    rowSpans.emplace_back(y, height);
    y += height;
  }
  const int dockBottom = y;
  // The floating bars, one below the other on the window's document area.
  int floatY = dockBottom + 12;
  for (const CommandBar* bar : floating) {
    width = std::max(width, BarWidth(*bar, false) + 40);
    // A floating bar takes 20 for its caption, its own height and a gap of 10, so 56 for a plain
    // one. The drawing below advances fy by the same sum.
    floatY += 20 + (HasBelow(*bar) ? kBelowRow : kRow) + 10;
  }
  for (const CommandBar* bar : ghosts) {
    width = std::max(width, BarWidth(*bar, false) + 40);
    floatY += 20 + (HasBelow(*bar) ? kBelowRow : kRow) + 10;
  }
  // With nothing floating and dockBottom at 72, floatY + 10 is 94 and the other limit 96, so some
  // document area stays visible under the docks.
  bottom_ = std::max(floatY + 10, dockBottom + 24);

  // The window and its docks.
  body_ << "<rect x=\"0.5\" y=\"0.5\" width=\"" << width - 1 << "\" height=\"HEIGHT\""
        << " fill=\"#FFFFFF\" stroke=\"#0A246A\"/>"
        << "<rect x=\"1\" y=\"1\" width=\"" << width - 2 << "\" height=\"" << kTitle - 1
        << "\" fill=\"url(#title)\"/>";
  Text(8, 16, picture_.title, "#FFFFFF", " font-weight=\"bold\"");
  body_ << "<rect x=\"1\" y=\"" << kTitle << "\" width=\"" << width - 2 << "\" height=\""
        << dockBottom - kTitle << "\" fill=\"url(#dock)\"/>";
  for (size_t r = 0; r < rows.size(); ++r) {
    int x = 3;
    // Takes the row's place as measured above, so the bars land on the dock background already
    // drawn for them.
    const auto [rowY, height] = rowSpans[r];
    for (const Placed& p : rows[r]) {
      if (p.menuBar) {
        body_ << "<g><title>" << Xml(Narrow(p.bar->State().name)) << "</title>";
        DrawRowOfControls(*p.bar, x + 4, rowY, height, true);
        body_ << "</g>";
      } else {
        DrawToolbar(*p.bar, x, rowY, height);
      }
      // Must advance by the same width and gap of 2 as the measuring loop, or the bars would run
      // past the window's edge.
      x += BarWidth(*p.bar, p.menuBar) + 2;
    }
  }
  int fy = dockBottom + 12;
  // Draws one bar in a small frame with its name, then moves fy to the next place. A ghost differs
  // by its fading, dashed frame and "(hidden)" after the name.
  const auto drawFloating = [&](const CommandBar* bar, bool ghost) {
    const int barWidth = BarWidth(*bar, false);
    const int height = HasBelow(*bar) ? kBelowRow : kRow;
    const std::string caption = Narrow(bar->State().name) + (ghost ? " (hidden)" : "");
    body_ << "<g" << (ghost ? " opacity=\"0.4\"" : "") << ">"
          << "<rect x=\"20.5\" y=\"" << fy + 0.5 << "\" width=\"" << barWidth + 4 << "\" height=\""
          << height + 22 << "\" fill=\"#FFFFFF\" stroke=\"#2A4C9F\""
          << (ghost ? " stroke-dasharray=\"3,2\"" : "") << "/>"
          << "<rect x=\"21\" y=\"" << fy + 1 << "\" width=\"" << barWidth + 3
          << "\" height=\"18\" fill=\"#3F5FBF\"/>";
    Text(25, fy + 14, caption, "#FFFFFF", " font-weight=\"bold\"");
    body_ << "</g>";
    // The toolbar is outside the frame's group, so a ghost needs a second faded group around it.
    if (ghost) body_ << "<g opacity=\"0.4\">";
    DrawToolbar(*bar, 22, fy + 20, height);
    if (ghost) body_ << "</g>";
    fy += 20 + height + 10;
  };
  for (const CommandBar* bar : floating) drawFloating(bar, false);
  for (const CommandBar* bar : ghosts) drawFloating(bar, true);
  // The open menus, over everything else.
  for (size_t i = 0; i < menus_.size(); ++i) DrawMenu(*menus_[i].menu, menus_[i].x, menus_[i].y);
  // Only the canvas widens for a menu that sticks out; the window's frame was written with the
  // earlier width.
  width = std::max(width, right_);

  std::string body = body_.str();
  const std::string height = std::to_string(bottom_ - 1);
  // The frame is the first thing in the body, so the first match is its placeholder and not a
  // title or caption that contains the same word. It can be filled only now, as the menus may have
  // raised bottom_.
  body.replace(body.find("HEIGHT"), 6, height);
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << bottom_
      << "\" viewBox=\"0 0 " << width << " " << bottom_ << "\">"
      << "<defs>" << defs_.str() << "</defs>" << body << "</svg>\n";
  return svg.str();
}

}  // namespace

// A fresh painter for each call, so no menus or extents carry over from one picture to the next.
std::string RenderBarsSvg(const CommandBars& bars, const SvgPicture& picture) {
  return Painter(picture).Paint(bars);
}

}  // namespace mev::hostsim
