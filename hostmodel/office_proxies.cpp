#include "hostmodel/office_proxies.h"

namespace mev::hostmodel {

// _CommandBars

int CommandBarsProxy::Count() {
  return GetInt("Count");
}

CommandBarProxy CommandBarsProxy::Item(int index) {
  return CommandBarProxy(Get("Item", index));
}

CommandBarProxy CommandBarsProxy::Add(const std::optional<WideString>& name,
                                      std::optional<int> position, std::optional<bool> menuBar,
                                      std::optional<bool> temporary) {
  return CommandBarProxy(
      Call("Add", Optional(name), Optional(position), Optional(menuBar), Optional(temporary)));
}

CommandBarControlProxy CommandBarsProxy::FindControl(std::optional<int> type, std::optional<int> id,
                                                     const std::optional<WideString>& tag,
                                                     std::optional<bool> visible) {
  return CommandBarControlProxy(
      Call("FindControl", Optional(type), Optional(id), Optional(tag), Optional(visible)));
}

CommandBarControlsProxy CommandBarsProxy::FindControls(std::optional<int> type,
                                                       std::optional<int> id,
                                                       const std::optional<WideString>& tag,
                                                       std::optional<bool> visible) {
  return CommandBarControlsProxy(
      Call("FindControls", Optional(type), Optional(id), Optional(tag), Optional(visible)));
}

// CommandBar

CommandBarControlsProxy CommandBarProxy::Controls() {
  return CommandBarControlsProxy(Get("Controls"));
}

void CommandBarProxy::Delete() {
  Call("Delete");
}

CommandBarControlProxy CommandBarProxy::FindControl(std::optional<int> type, std::optional<int> id,
                                                    const std::optional<WideString>& tag,
                                                    std::optional<bool> visible,
                                                    std::optional<bool> recursive) {
  return CommandBarControlProxy(Call("FindControl", Optional(type), Optional(id), Optional(tag),
                                     Optional(visible), Optional(recursive)));
}

// CommandBarControls

int CommandBarControlsProxy::Count() {
  return GetInt("Count");
}

CommandBarControlProxy CommandBarControlsProxy::Item(int index) {
  return CommandBarControlProxy(Get("Item", index));
}

CommandBarControlProxy CommandBarControlsProxy::Add(std::optional<int> type, std::optional<int> id,
                                                    const std::optional<OleVariant>& parameter,
                                                    std::optional<int> before,
                                                    std::optional<bool> temporary) {
  return CommandBarControlProxy(Call("Add", Optional(type), Optional(id), Optional(parameter),
                                     Optional(before), Optional(temporary)));
}

// CommandBarControl

void CommandBarControlProxy::SetOnAction(const WideString& value) {
  Put("OnAction", value);
}

void CommandBarControlProxy::Move(const CommandBarProxy* bar, std::optional<int> before) {
  Call("Move", bar && *bar ? OleVariant(bar->get()) : OleVariant::Missing(), Optional(before));
}

void CommandBarControlProxy::Delete(std::optional<bool> temporary) {
  Call("Delete", Optional(temporary));
}

void CommandBarControlProxy::Reset() {
  Call("Reset");
}

// _CommandBarButton

ComPtr<IDispatch> CommandBarButtonProxy::Picture() {
  return GetDispatch("Picture");
}

void CommandBarButtonProxy::SetPicture(IDispatch* picture) {
  Put("Picture", picture);
}

void CommandBarButtonProxy::SetMask(IDispatch* mask) {
  Put("Mask", mask);
}

void CommandBarButtonProxy::PasteFace() {
  Call("PasteFace");
}

// _CommandBarComboBox

void CommandBarComboBoxProxy::Clear() {
  Call("Clear");
}

void CommandBarComboBoxProxy::AddItem(const WideString& text, std::optional<int> index) {
  Call("AddItem", text, Optional(index));
}

// CommandBarPopup

CommandBarProxy CommandBarPopupProxy::CommandBar() {
  return CommandBarProxy(Get("CommandBar"));
}

CommandBarControlsProxy CommandBarPopupProxy::Controls() {
  return CommandBarControlsProxy(Get("Controls"));
}

// COMAddIn

void COMAddInProxy::SetObject(IDispatch* object) {
  Put("Object", object);
}

// Plain properties: one get or put each.

// CommandBarProxy

WideString CommandBarProxy::Name() {
  return GetText("Name");
}
WideString CommandBarProxy::NameLocal() {
  return GetText("NameLocal");
}
void CommandBarProxy::SetNameLocal(const WideString& value) {
  Put("NameLocal", value);
}
bool CommandBarProxy::BuiltIn() {
  return GetBool("BuiltIn");
}
bool CommandBarProxy::Enabled() {
  return GetBool("Enabled");
}
void CommandBarProxy::SetEnabled(bool value) {
  Put("Enabled", value);
}
int CommandBarProxy::Left() {
  return GetInt("Left");
}
void CommandBarProxy::SetLeft(int value) {
  Put("Left", value);
}
int CommandBarProxy::Top() {
  return GetInt("Top");
}
void CommandBarProxy::SetTop(int value) {
  Put("Top", value);
}
int CommandBarProxy::Position() {
  return GetInt("Position");
}
void CommandBarProxy::SetPosition(int value) {
  Put("Position", value);
}
int CommandBarProxy::RowIndex() {
  return GetInt("RowIndex");
}
void CommandBarProxy::SetRowIndex(int value) {
  Put("RowIndex", value);
}
int CommandBarProxy::Protection() {
  return GetInt("Protection");
}
void CommandBarProxy::SetProtection(int value) {
  Put("Protection", value);
}
bool CommandBarProxy::Visible() {
  return GetBool("Visible");
}
void CommandBarProxy::SetVisible(bool value) {
  Put("Visible", value);
}

// CommandBarControlProxy

bool CommandBarControlProxy::BeginGroup() {
  return GetBool("BeginGroup");
}
void CommandBarControlProxy::SetBeginGroup(bool value) {
  Put("BeginGroup", value);
}
WideString CommandBarControlProxy::Caption() {
  return GetText("Caption");
}
void CommandBarControlProxy::SetCaption(const WideString& value) {
  Put("Caption", value);
}
WideString CommandBarControlProxy::DescriptionText() {
  return GetText("DescriptionText");
}
void CommandBarControlProxy::SetDescriptionText(const WideString& value) {
  Put("DescriptionText", value);
}
bool CommandBarControlProxy::Enabled() {
  return GetBool("Enabled");
}
void CommandBarControlProxy::SetEnabled(bool value) {
  Put("Enabled", value);
}
int CommandBarControlProxy::Height() {
  return GetInt("Height");
}
void CommandBarControlProxy::SetHeight(int value) {
  Put("Height", value);
}
int CommandBarControlProxy::HelpContextId() {
  return GetInt("HelpContextId");
}
void CommandBarControlProxy::SetHelpContextId(int value) {
  Put("HelpContextId", value);
}
WideString CommandBarControlProxy::HelpFile() {
  return GetText("HelpFile");
}
void CommandBarControlProxy::SetHelpFile(const WideString& value) {
  Put("HelpFile", value);
}
WideString CommandBarControlProxy::Parameter() {
  return GetText("Parameter");
}
void CommandBarControlProxy::SetParameter(const WideString& value) {
  Put("Parameter", value);
}
int CommandBarControlProxy::Priority() {
  return GetInt("Priority");
}
void CommandBarControlProxy::SetPriority(int value) {
  Put("Priority", value);
}
WideString CommandBarControlProxy::Tag() {
  return GetText("Tag");
}
void CommandBarControlProxy::SetTag(const WideString& value) {
  Put("Tag", value);
}
WideString CommandBarControlProxy::TooltipText() {
  return GetText("TooltipText");
}
void CommandBarControlProxy::SetTooltipText(const WideString& value) {
  Put("TooltipText", value);
}
bool CommandBarControlProxy::Visible() {
  return GetBool("Visible");
}
void CommandBarControlProxy::SetVisible(bool value) {
  Put("Visible", value);
}
int CommandBarControlProxy::Width() {
  return GetInt("Width");
}
void CommandBarControlProxy::SetWidth(int value) {
  Put("Width", value);
}
int CommandBarControlProxy::Id() {
  return GetInt("Id");
}
int CommandBarControlProxy::Index() {
  return GetInt("Index");
}
int CommandBarControlProxy::Type() {
  return GetInt("Type");
}

// CommandBarButtonProxy

int CommandBarButtonProxy::FaceId() {
  return GetInt("FaceId");
}
void CommandBarButtonProxy::SetFaceId(int value) {
  Put("FaceId", value);
}
WideString CommandBarButtonProxy::ShortcutText() {
  return GetText("ShortcutText");
}
void CommandBarButtonProxy::SetShortcutText(const WideString& value) {
  Put("ShortcutText", value);
}
int CommandBarButtonProxy::State() {
  return GetInt("State");
}
void CommandBarButtonProxy::SetState(int value) {
  Put("State", value);
}
int CommandBarButtonProxy::Style() {
  return GetInt("Style");
}
void CommandBarButtonProxy::SetStyle(int value) {
  Put("Style", value);
}
int CommandBarButtonProxy::HyperlinkType() {
  return GetInt("HyperlinkType");
}
void CommandBarButtonProxy::SetHyperlinkType(int value) {
  Put("HyperlinkType", value);
}

// CommandBarComboBoxProxy

int CommandBarComboBoxProxy::Style() {
  return GetInt("Style");
}
void CommandBarComboBoxProxy::SetStyle(int value) {
  Put("Style", value);
}
WideString CommandBarComboBoxProxy::Text() {
  return GetText("Text");
}
void CommandBarComboBoxProxy::SetText(const WideString& value) {
  Put("Text", value);
}
int CommandBarComboBoxProxy::DropDownLines() {
  return GetInt("DropDownLines");
}
void CommandBarComboBoxProxy::SetDropDownLines(int value) {
  Put("DropDownLines", value);
}
int CommandBarComboBoxProxy::DropDownWidth() {
  return GetInt("DropDownWidth");
}
void CommandBarComboBoxProxy::SetDropDownWidth(int value) {
  Put("DropDownWidth", value);
}
int CommandBarComboBoxProxy::ListIndex() {
  return GetInt("ListIndex");
}
void CommandBarComboBoxProxy::SetListIndex(int value) {
  Put("ListIndex", value);
}
int CommandBarComboBoxProxy::ListHeaderCount() {
  return GetInt("ListHeaderCount");
}
void CommandBarComboBoxProxy::SetListHeaderCount(int value) {
  Put("ListHeaderCount", value);
}
}  // namespace mev::hostmodel
