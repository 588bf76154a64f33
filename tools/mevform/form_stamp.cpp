#include "tools/mevform/form_stamp.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "platform/ole/strings.h"
#include "platform/vcl/text_util.h"

namespace mev::mevform {
namespace {

using vcl::TFormItem;
using vcl::TFormObject;
using vcl::TFormProperty;
using vcl::TFormValue;
using vcl::TValueType;

constexpr char kRevision[] = "PropertyChanged";
constexpr char kTag[] = "OfficeTag";

// The entries that are no property of the component itself: its revision, its items and
// their kinds (each item has a revision of its own), and its place on the design surface.
bool IsOwnProperty(const std::string& name) {
  for (const char* other : {kRevision, "Buttons", "ButtonTypes", "Left", "Top"}) {
    if (vcl::SameText(name, other)) return false;
  }
  return true;
}

bool SameValue(const TFormValue& a, const TFormValue& b);

bool SameProperties(const std::vector<TFormProperty>& a, const std::vector<TFormProperty>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!vcl::SameText(a[i].Name, b[i].Name) || !SameValue(a[i].Value, b[i].Value)) return false;
  }
  return true;
}

bool SameValue(const TFormValue& a, const TFormValue& b) {
  if (a.Type != b.Type || a.Int != b.Int || a.Float != b.Float || a.Str != b.Str ||
      a.Wide != b.Wide || a.Bytes != b.Bytes || a.Idents != b.Idents ||
      a.List.size() != b.List.size() || a.Items.size() != b.Items.size())
    return false;
  for (size_t i = 0; i < a.List.size(); ++i) {
    if (!SameValue(a.List[i], b.List[i])) return false;
  }
  for (size_t i = 0; i < a.Items.size(); ++i) {
    if (!SameProperties(a.Items[i].Props, b.Items[i].Props)) return false;
  }
  return true;
}

// The own properties by name, so that their order does not count.
std::map<std::string, const TFormValue*> OwnProperties(const std::vector<TFormProperty>& props) {
  std::map<std::string, const TFormValue*> own;
  for (const TFormProperty& p : props) {
    if (IsOwnProperty(p.Name)) own[vcl::UpperCase(p.Name)] = &p.Value;
  }
  return own;
}

bool OwnPropertiesChanged(const std::vector<TFormProperty>& now,
                          const std::vector<TFormProperty>& released) {
  const auto a = OwnProperties(now);
  const auto b = OwnProperties(released);
  if (a.size() != b.size()) return true;
  for (const auto& [name, value] : a) {
    auto it = b.find(name);
    if (it == b.end() || !SameValue(*value, *it->second)) return true;
  }
  return false;
}

TFormProperty* Find(std::vector<TFormProperty>& props, const char* name) {
  auto it = std::find_if(props.begin(), props.end(),
                         [name](const TFormProperty& p) { return vcl::SameText(p.Name, name); });
  return it == props.end() ? nullptr : &*it;
}

const TFormProperty* Find(const std::vector<TFormProperty>& props, const char* name) {
  return Find(const_cast<std::vector<TFormProperty>&>(props), name);
}

int64_t RevisionOf(const std::vector<TFormProperty>& props) {
  const TFormProperty* p = Find(props, kRevision);
  return p != nullptr ? p->Value.Int : 0;
}

std::string TextOf(const TFormValue& v) {
  if (v.Type == TValueType::vaWString) return WideToUtf8(WideString(v.Wide.begin(), v.Wide.end()));
  // Narrow strings are the system code page, as the text syntax reads them.
  return v.Str;
}

// What the released form held: bars by their path of names, controls by their tag,
// and the order of the tags in each collection, by its owner (a bar's path, a popup's tag).
struct Released {
  std::map<std::string, const std::vector<TFormProperty>*> bars;
  std::map<std::string, const std::vector<TFormProperty>*> controls;
  std::map<std::string, std::vector<std::string>> orders;
};

const TFormProperty* ButtonsOf(const std::vector<TFormProperty>& props) {
  const TFormProperty* p = Find(props, "Buttons");
  return p != nullptr && p->Value.Type == TValueType::vaCollection ? p : nullptr;
}

std::string TagOf(const std::vector<TFormProperty>& props) {
  const TFormProperty* tag = Find(props, kTag);
  return tag != nullptr ? vcl::UpperCase(TextOf(tag->Value)) : std::string();
}

void CollectItems(const std::vector<TFormItem>& items, const std::string& owner, Released& out) {
  std::vector<std::string>& order = out.orders[owner];
  for (const TFormItem& item : items) {
    const std::string tag = TagOf(item.Props);
    if (!tag.empty()) {
      out.controls[tag] = &item.Props;
      order.push_back(tag);
    }
    if (const TFormProperty* nested = ButtonsOf(item.Props))
      CollectItems(nested->Value.Items, "tag:" + tag, out);
  }
}

void Collect(const TFormObject& object, const std::string& path, Released& out) {
  if (const TFormProperty* buttons = ButtonsOf(object.Props)) {
    out.bars[vcl::UpperCase(path)] = &object.Props;
    CollectItems(buttons->Value.Items, vcl::UpperCase(path), out);
  }
  for (const TFormObject& child : object.Children) Collect(child, path + "." + child.Name, out);
}

class Stamper {
 public:
  Stamper(const TFormObject* released, std::string (*newTag)()) : newTag_(newTag) {
    if (released != nullptr) {
      released_.emplace();
      Collect(*released, released->Name, *released_);
    }
  }

  void Object(TFormObject& object, const std::string& path, const std::string& shown) {
    if (TFormProperty* buttons = Find(object.Props, "Buttons");
        buttons != nullptr && buttons->Value.Type == TValueType::vaCollection) {
      if (released_) {
        auto it = released_->bars.find(vcl::UpperCase(path));
        if (it != released_->bars.end()) Revise(object.Props, *it->second, shown);
      }
      Items(buttons->Value.Items, vcl::UpperCase(path), shown);
    }
    for (TFormObject& child : object.Children) {
      Object(child, path + "." + child.Name, shown.empty() ? child.Name : shown + "." + child.Name);
    }
  }

  std::vector<std::string> lines;

 private:
  void Items(std::vector<TFormItem>& items, const std::string& key, const std::string& owner) {
    // Tags first, so that the order can be compared with the released one.
    for (size_t i = 0; i < items.size(); ++i) {
      Tag(items[i].Props, Shown(items[i], owner, i));
      FirstRevision(items[i].Props, Shown(items[i], owner, i));
    }
    const bool reordered = Reordered(items, key);
    for (size_t i = 0; i < items.size(); ++i) {
      std::vector<TFormProperty>& props = items[i].Props;
      const std::string tag = TagOf(props);
      if (released_) {
        auto it = released_->controls.find(tag);
        if (it != released_->controls.end())
          Revise(props, *it->second, Shown(items[i], owner, i), reordered);
      }
      if (TFormProperty* nested = Find(props, "Buttons");
          nested != nullptr && nested->Value.Type == TValueType::vaCollection)
        Items(nested->Value.Items, "tag:" + tag, owner + ".Buttons[" + std::to_string(i) + "]");
    }
  }

  static std::string Shown(const TFormItem& item, const std::string& owner, size_t i) {
    std::string shown = owner + ".Buttons[" + std::to_string(i) + "]";
    if (const TFormProperty* caption = Find(item.Props, "Caption"))
      shown += " '" + TextOf(caption->Value) + "'";
    return shown;
  }

  // Whether the controls that were released in this collection stand in another order now:
  // then the place of each of them changed, as the designer counts a move.
  bool Reordered(const std::vector<TFormItem>& items, const std::string& key) const {
    if (!released_) return false;
    auto it = released_->orders.find(key);
    if (it == released_->orders.end()) return false;
    const std::set<std::string> released(it->second.begin(), it->second.end());
    std::vector<std::string> now;
    for (const TFormItem& item : items) {
      std::string tag = TagOf(item.Props);
      if (released.count(tag) != 0) now.push_back(std::move(tag));
    }
    const std::set<std::string> kept(now.begin(), now.end());
    std::vector<std::string> was;
    for (const std::string& tag : it->second) {
      if (kept.count(tag) != 0) was.push_back(tag);
    }
    return now != was;
  }

  // A persistent control of revision 0 without a record counts as placed and then removed by
  // the user, so it would never appear: a designed control starts at revision 1.
  void FirstRevision(std::vector<TFormProperty>& props, const std::string& shown) {
    const int64_t now = RevisionOf(props);
    if (now > 0) return;
    SetRevision(props, 1);
    lines.push_back(shown + ": PropertyChanged " + std::to_string(now) + " -> 1");
  }

  static void SetRevision(std::vector<TFormProperty>& props, int64_t revision) {
    TFormValue value;
    value.Int = revision;
    // The smallest integer form, as the writer stores a revision.
    value.Type = value.Int <= INT8_MAX    ? TValueType::vaInt8
                 : value.Int <= INT16_MAX ? TValueType::vaInt16
                                          : TValueType::vaInt32;
    if (TFormProperty* p = Find(props, kRevision)) {
      p->Value = value;
    } else {
      props.push_back(TFormProperty{kRevision, value, 0});
    }
  }

  // A control without a tag gets a fresh one; so does the second of two controls with the
  // same tag (a copied control), which the host could not tell apart from the first.
  void Tag(std::vector<TFormProperty>& props, const std::string& shown) {
    TFormProperty* tag = Find(props, kTag);
    std::string copyOf;
    if (tag != nullptr && !TextOf(tag->Value).empty()) {
      auto [first, fresh] = seen_.emplace(vcl::UpperCase(TextOf(tag->Value)), shown);
      if (fresh) return;
      copyOf = first->second;
    }
    TFormValue value;
    value.Type = TValueType::vaString;
    value.Str = newTag_();
    if (tag != nullptr) {
      tag->Value = value;
    } else {
      // Beside the caption, where a person reading the form looks for it.
      auto at = std::find_if(props.begin(), props.end(), [](const TFormProperty& p) {
        return vcl::SameText(p.Name, "Caption");
      });
      at = at == props.end() ? props.begin() : at + 1;
      props.insert(at, TFormProperty{kTag, value, 0});
    }
    seen_.emplace(vcl::UpperCase(value.Str), shown);
    lines.push_back(shown + ": OfficeTag " + value.Str +
                    (copyOf.empty() ? "" : " (its tag was also " + copyOf + "'s)"));
  }

  // Raises the revision above the released one when the component's own properties changed
  // or its place did, and the revision was not raised by hand already.
  void Revise(std::vector<TFormProperty>& props, const std::vector<TFormProperty>& released,
              const std::string& shown, bool moved = false) {
    if (!moved && !OwnPropertiesChanged(props, released)) return;
    const int64_t was = RevisionOf(released);
    const int64_t now = RevisionOf(props);
    if (now > was) return;
    // A 32-bit counter: past its end it starts again, still unlike the released one.
    const int64_t next = was >= INT32_MAX ? 1 : was + 1;
    SetRevision(props, next);
    lines.push_back(shown + ": PropertyChanged " + std::to_string(now) + " -> " +
                    std::to_string(next));
  }

  std::string (*newTag_)();
  std::optional<Released> released_;
  std::map<std::string, std::string> seen_;  // every tag of the form, and whose it is
};

}  // namespace

std::vector<std::string> StampForm(TFormObject& Form, const TFormObject* Released,
                                   std::string (*NewTag)()) {
  Stamper stamper(Released, NewTag);
  stamper.Object(Form, Form.Name, "");
  return std::move(stamper.lines);
}

}  // namespace mev::mevform
