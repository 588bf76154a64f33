/*
 * Implements the command bar button: its script-visible properties, its face and its click.
 * Members maps names to small accessor functions, which check their arguments and then change the
 * control's state or call a ButtonControl method. UserClick loads an add-in if OnAction names one,
 * raises Click on all related buttons and finally runs the action. Handlers may delete buttons on
 * the way, so the click path holds references and asks Discarded again after outside code has run.
 */
#include "hostmodel/office.h"
#include "hostsim/bars/checks.h"
#include "hostsim/bars/command_bar.h"
#include "hostsim/bars/command_bars.h"
#include "hostsim/bars/control.h"
#include "platform/os/win_api.h"

namespace mev::hostsim {
namespace {

using enum hostmodel::MsoButtonState;
using enum hostmodel::MsoButtonStyle;
using enum hostmodel::MsoCommandBarButtonHyperlinkType;

// The style values have gaps, 3 is followed by 7 for example, so they are listed one by one; a
// range check would accept undefined numbers.
bool IsStyle(int s) {
  switch (s) {
    case msoButtonAutomatic:
    case msoButtonIcon:
    case msoButtonCaption:
    case msoButtonIconAndCaption:
    case msoButtonIconAndWrapCaption:
    case msoButtonIconAndCaptionBelow:
    case msoButtonWrapCaption:
    case msoButtonIconAndWrapCaptionBelow:
      return true;
    default:
      return false;
  }
}

// Picture and Mask came with version 10; before it the members do not exist.
void RequirePictures(const Control& c) {
  // Version 9 is refused and 10 passes. A control without a root has no host to ask and passes
  // too.
  CommandBars* root = c.Root();
  if (root != nullptr && root->Host().MajorVersion() < 10) {
    throw HostError(DISP_E_MEMBERNOTFOUND, "Object doesn't support this property or method");
  }
}

// Only bitmap pictures make a face.
IDispatch* BitmapPicture(const Args& a) {
  IDispatch* picture = VariantToDispatch(a.Value());
  CheckArgument(picture != nullptr);
  void* p = nullptr;
  CheckArgument(SUCCEEDED(picture->QueryInterface(IidOf<IPicture>(), &p)) && p != nullptr);
  auto* pic = static_cast<IPicture*>(p);
  SHORT type = 0;
  const HRESULT h = pic->get_Type(&type);
  // Released before the check, so that a refused picture does not leave the reference from
  // QueryInterface behind. The type stays readable because it was copied.
  pic->Release();
  CheckArgument(SUCCEEDED(h) && type == PICTYPE_BITMAP);
  return picture;
}

}  // namespace

// clickPoint_ points into events_, so events_ must be constructed first; among members of one
// class the declaration order decides that, not this list.
ButtonControl::ButtonControl(std::shared_ptr<Session> session, ControlState state)
    : Control(std::move(session), std::move(state)),
      clickPoint_(&events_.AddPoint(IidOf<hostmodel::_CommandBarButtonEvents>(),
                                    "_CommandBarButtonEvents")) {}

// After OnDiscard both pointers are null, so nothing is released twice.
ButtonControl::~ButtonControl() {
  if (picture_) picture_->Release();
  if (mask_) mask_->Release();
}

IUnknown* ButtonControl::QueryExtra(const IID& iid) noexcept {
  if (SameIid(iid, IidOf<IConnectionPointContainer>())) {
    // events_ is part of the button, so the container lives no longer than the button does. No
    // reference is added here.
    return static_cast<IConnectionPointContainer*>(&events_);
  }
  return nullptr;
}

void ButtonControl::OnDiscard() noexcept {
  events_.DropSinks();
  if (picture_) picture_->Release();
  if (mask_) mask_->Release();
  picture_ = mask_ = nullptr;
}

void ButtonControl::SetPicture(IDispatch* picture, bool mask) {
  IDispatch*& slot = mask ? mask_ : picture_;
  // AddRef comes before Release so that assigning the picture already held cannot destroy it in
  // between. The picture must not be null.
  picture->AddRef();
  if (slot) slot->Release();
  slot = picture;
  state_.face = mask_ ? "picture+mask" : "picture";
}

void ButtonControl::PasteFace() {
  if (!OpenClipboard(nullptr)) MethodFailed("PasteFace", "_CommandBarButton");
  // The clipboard owns this handle, so the pixels are read before CloseClipboard.
  const HANDLE data = IsClipboardFormatAvailable(CF_BITMAP) ? GetClipboardData(CF_BITMAP) : nullptr;
  std::optional<os::BitmapPixels> pixels;
  if (data != nullptr) pixels = os::ReadBitmapHandle(static_cast<HBITMAP>(data));
  CloseClipboard();
  // Raised only after closing, since an error thrown earlier would leave the clipboard open for
  // this process and blocked for others.
  if (data == nullptr) MethodFailed("PasteFace", "_CommandBarButton");
  pasted_ = std::move(pixels);
  state_.face = "pasted";
  state_.faceId = 0;
}

void ButtonControl::UserClick() {
  // Keeps the button alive to the end even if a handler deletes it.
  Ref<Control> keep(this);
  CommandBars* root = Root();
  if (root == nullptr) return;
  BarHost& host = root->Host();
  // "!<ProgID>": Office loads the add-in first, so that its sinks hear this click.
  const WString& action = state_.onAction;
  // The shortest match has four characters; "!<>" has three and is left alone. For "!<A.B>", six
  // characters, substr(2, 3) yields "A.B".
  if (action.size() > 3 && action[0] == '!' && action[1] == '<' && action.back() == '>') {
    host.EnsureAddInLoaded(action.substr(2, action.size() - 3));
    // Loading runs the add-in's code, which may have deleted this button.
    if (Discarded()) return;
  }
  // Every button with this Tag hears the click (built-in ones without a Tag share their ID).
  const WString tag = state_.tag;
  const int id = state_.id;
  const bool builtIn = state_.builtIn;
  // Collected with references before the first event, because handlers may add or delete controls
  // while they run.
  std::vector<Ref<ButtonControl>> targets;
  host.ForEachCommandBars([&](CommandBars& bars) {
    bars.ForEachControl([&](Control& c) {
      auto* button = dynamic_cast<ButtonControl*>(&c);
      if (button == nullptr) return true;
      const ControlState& s = c.State();
      // An untagged custom button is heard only by itself; an untagged built-in one also by
      // untagged built-in buttons with its ID.
      const bool shares = button == this || (!tag.empty() && s.tag == tag) ||
                          (tag.empty() && builtIn && s.builtIn && s.tag.empty() && s.id == id);
      if (shares) targets.emplace_back(button);
      return true;
    });
  });
  // One flag serves all targets: a later handler sees what an earlier one wrote, and the last
  // value decides.
  VARIANT_BOOL cancel = VARIANT_FALSE;
  for (auto& target : targets) {
    if (target->Discarded() || target->clickPoint_->SinkCount() == 0) continue;
    VARIANT args[2];
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    // Arguments stand in reverse order, so Cancel is at 0 and the button at 1. That button is the
    // one clicked, not the target.
    V_VT(&args[0]) = VT_BOOL | VT_BYREF;
    V_BOOLREF(&args[0]) = &cancel;
    V_VT(&args[1]) = VT_DISPATCH;
    V_DISPATCH(&args[1]) = static_cast<IDispatch*>(this);
    AddRef();
    target->clickPoint_->Raise(hostmodel::dispid::kCommandBarButtonClick, args);
    Release();
  }
  if (!Discarded()) RunAction(cancel != VARIANT_FALSE);
}

std::span<const IID* const> ButtonControl::Iids() const {
  // Static, because the returned span only refers to the array.
  static const IID* const kIids[] = {&IidOf<hostmodel::CommandBarControl>(),
                                     &IidOf<hostmodel::_CommandBarButton>()};
  return kIids;
}

namespace {

// The button's members, as ButtonControl::Members lists them.

template <int ControlState::*Field>
void GetNumber(ButtonControl& b, const Args&, Result& r) {
  // One getter serves every integer property; the template argument picks the field.
  r.SetInt(b.State().*Field);
}

void PutFaceId(ButtonControl& b, const Args& a) {
  const int face = a.IntValue();
  CheckArgument(face >= 0);
  b.State().faceId = face;
  // A number replaces a pasted or picture face, so the text describing it is emptied.
  b.State().face.clear();
}

void GetShortcutText(ButtonControl& b, const Args&, Result& r) {
  r.SetString(b.State().shortcutText);
}

void PutShortcutText(ButtonControl& b, const Args& a) {
  b.State().shortcutText = a.StringValue();
}

void PutState(ButtonControl& b, const Args& a) {
  const int s = a.IntValue();
  // The values are 0, -1 and 2, so a caller passing 1 for "pressed" is refused.
  CheckArgument(s == msoButtonUp || s == msoButtonDown || s == msoButtonMixed);
  b.State().state = s;
}

void PutStyle(ButtonControl& b, const Args& a) {
  const int s = a.IntValue();
  CheckArgument(IsStyle(s));
  b.State().style = s;
}

void PutHyperlinkType(ButtonControl& b, const Args& a) {
  const int t = a.IntValue();
  // These values are consecutive, so a range check is enough here.
  CheckArgument(t >= msoCommandBarButtonHyperlinkNone &&
                t <= msoCommandBarButtonHyperlinkInsertPicture);
  b.State().hyperlinkType = t;
}

void GetPicture(ButtonControl& b, const Args&, Result& r) {
  RequirePictures(b);
  r.SetDispatch(b.Picture());
}

void PutPicture(ButtonControl& b, const Args& a) {
  // The version check comes first, so an old host reports a missing member even for a bad picture.
  RequirePictures(b);
  b.SetPicture(BitmapPicture(a), false);
}

void GetMask(ButtonControl& b, const Args&, Result& r) {
  RequirePictures(b);
  r.SetDispatch(b.Mask());
}

void PutMask(ButtonControl& b, const Args& a) {
  RequirePictures(b);
  b.SetPicture(BitmapPicture(a), true);
}

void CallPasteFace(ButtonControl& b, const Args&, Result&) {
  b.PasteFace();
}

}  // namespace

const MemberTable& ButtonControl::Members() const {
  using B = MemberTableBuilder<ButtonControl>;
  // Built on the first call and then shared by all buttons.
  static const MemberTable table =
      B().Include(BaseMembers())
          .Property("FaceId", GetNumber<&ControlState::faceId>, PutFaceId)
          .Property("ShortcutText", GetShortcutText, PutShortcutText)
          .Property("State", GetNumber<&ControlState::state>, PutState)
          .Property("Style", GetNumber<&ControlState::style>, PutStyle)
          .Property("HyperlinkType", GetNumber<&ControlState::hyperlinkType>, PutHyperlinkType)
          .Property("Picture", GetPicture, PutPicture)
          .Property("Mask", GetMask, PutMask)
          .Call("PasteFace", {}, CallPasteFace)
          .Build();
  return table;
}

}  // namespace mev::hostsim
