#pragma once
// Typed late-bound proxies over the Office command bar object model and the COM add-in
// object. Every member is one call by name; arguments that are std::optional travel as the
// omitted-argument variant when they are not given.
#include <optional>

#include "hostmodel/office.h"
#include "hostmodel/proxy.h"

namespace mev::hostmodel {

class CommandBarProxy;
class CommandBarControlProxy;
class CommandBarControlsProxy;

class CommandBarsProxy : public Proxy {
 public:
  using Proxy::Proxy;

  int Count();
  CommandBarProxy Item(int index);  // from 1
  // The new bar. MenuBar is left to the host unless given.
  CommandBarProxy Add(const std::optional<WideString>& name, std::optional<int> position,
                      std::optional<bool> menuBar, std::optional<bool> temporary);
  // The first matching control on any bar, or none.
  CommandBarControlProxy FindControl(std::optional<int> type, std::optional<int> id,
                                     const std::optional<WideString>& tag,
                                     std::optional<bool> visible);
  // Every matching control as a controls collection, or none.
  CommandBarControlsProxy FindControls(std::optional<int> type, std::optional<int> id,
                                       const std::optional<WideString>& tag,
                                       std::optional<bool> visible);
};

class CommandBarProxy : public Proxy {
 public:
  using Proxy::Proxy;

  WideString Name();
  WideString NameLocal();
  void SetNameLocal(const WideString& value);
  bool BuiltIn();
  CommandBarControlsProxy Controls();
  bool Enabled();
  void SetEnabled(bool value);
  int Left();
  void SetLeft(int value);
  int Top();
  void SetTop(int value);
  int Position();  // MsoBarPosition
  void SetPosition(int value);
  int RowIndex();
  void SetRowIndex(int value);
  int Protection();  // MsoBarProtection flags
  void SetProtection(int value);
  bool Visible();
  void SetVisible(bool value);
  void Delete();
  // A match at any depth unless `recursive` is given false; none when nothing matches.
  CommandBarControlProxy FindControl(std::optional<int> type, std::optional<int> id,
                                     const std::optional<WideString>& tag,
                                     std::optional<bool> visible, std::optional<bool> recursive);
};

class CommandBarControlsProxy : public Proxy {
 public:
  using Proxy::Proxy;

  int Count();
  CommandBarControlProxy Item(int index);  // from 1
  // The new control. Type omitted adds a plain control given by Id; Before omitted appends.
  CommandBarControlProxy Add(std::optional<int> type, std::optional<int> id,
                             const std::optional<OleVariant>& parameter, std::optional<int> before,
                             std::optional<bool> temporary);
};

class CommandBarControlProxy : public Proxy {
 public:
  using Proxy::Proxy;

  bool BeginGroup();
  void SetBeginGroup(bool value);
  WideString Caption();
  void SetCaption(const WideString& value);
  WideString DescriptionText();
  void SetDescriptionText(const WideString& value);
  bool Enabled();
  void SetEnabled(bool value);
  int Height();
  void SetHeight(int value);
  int HelpContextId();
  void SetHelpContextId(int value);
  WideString HelpFile();
  void SetHelpFile(const WideString& value);
  WideString Parameter();
  void SetParameter(const WideString& value);
  int Priority();
  void SetPriority(int value);
  WideString Tag();
  void SetTag(const WideString& value);
  WideString TooltipText();
  void SetTooltipText(const WideString& value);
  bool Visible();
  void SetVisible(bool value);
  int Width();
  void SetWidth(int value);
  int Id();
  int Index();  // from 1, as Before and Move take it
  int Type();   // MsoControlType
  void SetOnAction(const WideString& value);
  // Moves the control within its bar (bar omitted) or onto `bar`, before index `before`.
  void Move(const CommandBarProxy* bar, std::optional<int> before);
  void Delete(std::optional<bool> temporary);
  void Reset();
};

class CommandBarButtonProxy : public CommandBarControlProxy {
 public:
  using CommandBarControlProxy::CommandBarControlProxy;
  explicit CommandBarButtonProxy(const CommandBarControlProxy& control)
      : CommandBarControlProxy(control.Object()) {}

  int FaceId();
  void SetFaceId(int value);
  WideString ShortcutText();
  void SetShortcutText(const WideString& value);
  int State();  // MsoButtonState
  void SetState(int value);
  int Style();  // MsoButtonStyle
  void SetStyle(int value);
  int HyperlinkType();  // MsoCommandBarButtonHyperlinkType
  void SetHyperlinkType(int value);
  // The face picture (IPictureDisp); raises where the host gives faces only by PasteFace.
  ComPtr<IDispatch> Picture();
  void SetPicture(IDispatch* picture);
  void SetMask(IDispatch* mask);  // after the picture
  void PasteFace();
};

class CommandBarComboBoxProxy : public CommandBarControlProxy {
 public:
  using CommandBarControlProxy::CommandBarControlProxy;
  explicit CommandBarComboBoxProxy(const CommandBarControlProxy& control)
      : CommandBarControlProxy(control.Object()) {}

  int Style();  // MsoComboStyle
  void SetStyle(int value);
  WideString Text();
  void SetText(const WideString& value);
  int DropDownLines();
  void SetDropDownLines(int value);
  int DropDownWidth();
  void SetDropDownWidth(int value);
  int ListIndex();
  void SetListIndex(int value);
  int ListHeaderCount();
  void SetListHeaderCount(int value);
  void Clear();
  void AddItem(const WideString& text, std::optional<int> index);
};

class CommandBarPopupProxy : public CommandBarControlProxy {
 public:
  using CommandBarControlProxy::CommandBarControlProxy;
  explicit CommandBarPopupProxy(const CommandBarControlProxy& control)
      : CommandBarControlProxy(control.Object()) {}

  CommandBarProxy CommandBar();
  CommandBarControlsProxy Controls();
};

class COMAddInProxy : public Proxy {
 public:
  using Proxy::Proxy;

  // The object other programs reach through the host's list of COM add-ins.
  void SetObject(IDispatch* object);
};

}  // namespace mev::hostmodel
