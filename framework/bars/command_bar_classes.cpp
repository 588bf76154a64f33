// The published properties of the command bar components and their controls, and the form
// entries they define themselves: the kinds of a mixed control collection ("ButtonTypes"),
// its items ("Buttons") and the design revision ("PropertyChanged").
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/bars/command_bar.h"
#include "framework/bars/command_bar_button.h"
#include "framework/bars/command_bar_controls.h"
#include "framework/bars/command_bar_popup.h"
#include "platform/ole/scope_exit.h"
#include "platform/vcl/class_builder.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/filer.h"
#include "platform/vcl/stream.h"

namespace mev {

// The module's enumeration of hosts, as forms name them.
const vcl::TSetType& HostAppSetType();

namespace {

// Writes the lowest byte first whatever the byte order of the machine: 258 becomes the bytes 2, 1,
// 0, 0. The value is turned unsigned first, so the shifts are well defined for negative numbers
// too.
void WriteLE32(vcl::TStream& s, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                             static_cast<std::uint8_t>(u >> 16),
                             static_cast<std::uint8_t>(u >> 24)};
  s.WriteBuffer(b, 4);
}

// The inverse of WriteLE32. Each byte is widened to 32 unsigned bits before its shift, because a
// byte of 128 or more moved up by 24 would not fit a signed int.
std::int32_t ReadLE32(vcl::TStream& s) {
  std::uint8_t b[4] = {};
  s.ReadBuffer(b, 4);
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
      (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
}

// Tells an order number from the start of an item's property list. The value types accepted here
// are the integer forms that may stand in front of an item in a collection.
bool IsInteger(vcl::TValueType t) {
  return t == vcl::TValueType::vaInt8 || t == vcl::TValueType::vaInt16 ||
         t == vcl::TValueType::vaInt32 || t == vcl::TValueType::vaInt64;
}

}  // namespace

// A damaged entry is refused with a read error rather than repaired: the form loader reports
// it, and no item is ever created with a kind that the stream does not declare.
void DefineControlEntries(vcl::TFiler& Filer, TmevCommandBarControls& Controls,
                          std::vector<std::int32_t>& Kinds) {
  // The two entries work as a pair through Kinds: ButtonTypes fills it and Buttons takes the class
  // of each item from it. ButtonTypes must therefore come first in the stream; with Kinds still
  // empty, the first item of Buttons would be refused.
  Filer.DefineBinaryProperty(
      "ButtonTypes",
      [&Kinds](vcl::TStream& s) {
        const std::int32_t n = ReadLE32(s);
        const std::int64_t left = s.Size() - s.Position();
        // The product is taken in 64 bits, since a large count times 4 would wrap in 32 bits and
        // pass the test. A count of 5 with 12 bytes left needs 20 bytes and is refused as 5 items
        // but 3 kinds. The check also comes before the vector is sized from n.
        if (n < 0 || static_cast<std::int64_t>(n) * 4 > left) {
          throw vcl::EReadError("ButtonTypes declares " + std::to_string(n) + " items but holds " +
                                std::to_string(left / 4) + " kinds");
        }
        std::vector<std::int32_t> kinds(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
          const std::int32_t kind = ReadLE32(s);
          if (kind < 0 || kind >= kControlKindCount) {
            throw vcl::EReadError("ButtonTypes gives item " + std::to_string(i) + " the kind " +
                                  std::to_string(kind) + ", which is no control kind (0 to 5)");
          }
          kinds[static_cast<std::size_t>(i)] = kind;
        }
        // The kinds are gathered in a local vector and handed over only when all of them have
        // passed, so a refused entry leaves Kinds as it was.
        Kinds = std::move(kinds);
      },
      [&Kinds, &Controls](vcl::TStream& s) {
        // Kinds is rebuilt from the live collection at each save, because items may have been
        // added, removed or moved since the form was read. A button, a combo box and a popup give
        // the count 3 and then 0, 3 and 4, which makes 16 bytes.
        Kinds.assign(static_cast<std::size_t>(Controls.Count()), 0);
        for (int i = 0; i < Controls.Count(); ++i) Kinds[i] = Controls.Control(i)->ControlKind();
        WriteLE32(s, static_cast<std::int32_t>(Kinds.size()));
        for (std::int32_t k : Kinds) WriteLE32(s, k);
      },
      true);
  Filer.DefineProperty(
      "Buttons",
      [&Kinds, &Controls](vcl::TReader& r) {
        const auto level = r.Nest();  // a popup's items hold Buttons of their own
        Controls.Clear();
        if (r.ReadValue() != vcl::TValueType::vaCollection) r.Error("Buttons is no collection");
        // The items are added inside one update of the collection. End is called below only after
        // the closing list marker has been read, so an error in an item leaves this function
        // without reaching it.
        UpdateScope update(Controls);
        if (!r.EndOfList()) Controls.Clear();
        for (std::size_t i = 0; !r.EndOfList(); ++i) {
          // The collection format allows an order number in front of an item.
          if (IsInteger(r.NextValue())) r.ReadInt64();
          // Tested before Kinds is indexed. With three kinds the fourth item arrives with i at 3
          // and is refused, while fewer items than kinds are accepted.
          if (i >= Kinds.size()) {
            r.Error("Buttons holds more items than the " + std::to_string(Kinds.size()) +
                    " kinds of ButtonTypes");
          }
          const auto itemPath = r.EnterItem("Buttons", i);
          // The collection format carries no class name for its items, so the kind at the same
          // position decides which class is made. The item must exist before its property list is
          // read, because the properties are set straight into it.
          TmevCommandBarControl* item = Controls.AddControl(Kinds[i] & 0xFF);
          r.ReadListBegin();
          while (!r.EndOfList()) r.ReadProperty(item);
          r.ReadListEnd();
        }
        // Takes the marker that closes the collection itself; the one inside the loop closes a
        // single item. Leaving either out would put the reader out of step with whatever follows.
        r.ReadListEnd();
        update.End();
      },
      [&Controls](vcl::TWriter& w) { w.WriteCollection(&Controls); }, true);
}

// The handlers hold a reference to FKinds, a member, so the kinds survive from the reading of
// ButtonTypes to that of Buttons.
void TmevCommandBar::DefineProperties(vcl::TFiler& Filer) {
  vcl::TComponent::DefineProperties(Filer);
  DefineControlEntries(Filer, *FControls, FKinds);
  // The closing true says that there is data to write in every case, so the revision is stored
  // even when it is 0.
  Filer.DefineProperty(
      "PropertyChanged", [this](vcl::TReader& r) { FRevision = r.ReadInteger(); },
      [this](vcl::TWriter& w) { w.WriteInteger(FRevision); }, true);
}

// Each item carries a revision of its own beside that of its bar. For the combo box family this is
// the number that ApplyProperties writes to the control's record, so it has to survive saving and
// loading.
void TmevCommandBarControl::DefineProperties(vcl::TFiler& Filer) {
  vcl::TCollectionItem::DefineProperties(Filer);
  Filer.DefineProperty(
      "PropertyChanged", [this](vcl::TReader& r) { FRevision = r.ReadInteger(); },
      [this](vcl::TWriter& w) { w.WriteInteger(FRevision); }, true);
}

// The class description is built once, at the first call, and shared from then on. The last value
// of an entry is the property's default. VCL streaming leaves out a property that equals its
// default, so the defaults must agree with what a new object holds; otherwise an omitted value
// comes back changed. For the WordBool entries -1 is true.
const vcl::TClassInfo& TmevCommandBar::StaticClass() {
  using B = TmevCommandBar;
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<B, vcl::TComponent>("TmevCommandBar")
          .Set("SupportedApps", &B::SupportedAppsMask, &B::SetSupportedAppsMask, HostAppSetType())
          .WordBool("Enabled", &B::Enabled, &B::SetEnabled, -1)
          .Int("CommandBarLeft", &B::CommandBarLeft, &B::SetCommandBarLeft, -1)
          .Wide("CommandBarName", &B::StoredCommandBarName, &B::SetCommandBarName)
          .Enum("Position", &B::Position, &B::SetPosition, BarPositionType(), mevMsoBarFloating)
          .Int("RowIndex", &B::RowIndex, &B::SetRowIndex, -1)
          .Enum("Protection", &B::Protection, &B::SetProtection, BarProtectionType(),
                mevMsoBarNoProtection)
          .Int("CommandBarTop", &B::CommandBarTop, &B::SetCommandBarTop, -1)
          .WordBool("Visible", &B::Visible, &B::SetVisible, -1)
          .Bool("Temporary", &B::Temporary, &B::SetTemporary, false)
          .Build();
  return info;
}

// SupportedApps, Position and Temporary are declared again only to change their defaults: Outlook
// alone, docked at the top, and temporary. The other entries of TmevCommandBar are inherited. A
// default changed here has to be changed in the object's initial state as well.
const vcl::TClassInfo& TmevOlExplorerCommandbar::StaticClass() {
  using B = TmevOlExplorerCommandbar;
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<B, TmevCommandBar>("TmevOlExplorerCommandbar")
          .Set("SupportedApps", &B::SupportedAppsMask, &B::SetSupportedAppsMask, HostAppSetType(),
               TmevHostAppSet{ohaOutlook}.Mask())
          .Enum("Position", &B::Position, &B::SetPosition, BarPositionType(), mevMsoBarTop)
          .Bool("Temporary", &B::Temporary, &B::SetTemporary, true)
          .Wide("FolderName", &B::FolderName, &B::SetFolderName)
          .Object("FolderNames", &B::FolderNames, &B::SetFolderNames)
          .Set("ItemTypes", &B::ItemTypes, &B::SetItemTypes, OLItemTypesType(), kMailItemTypes)
          .Build();
  return info;
}

// Repeats the defaults of the explorer bar, but ItemTypes is a set over a different type,
// OLItemClassesType, with its own default. The two sets must not be exchanged, even though the
// property has the same name in both classes.
const vcl::TClassInfo& TmevOlInspectorCommandBar::StaticClass() {
  using B = TmevOlInspectorCommandBar;
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<B, TmevCommandBar>("TmevOlInspectorCommandBar")
          .Set("SupportedApps", &B::SupportedAppsMask, &B::SetSupportedAppsMask, HostAppSetType(),
               TmevHostAppSet{ohaOutlook}.Mask())
          .Enum("Position", &B::Position, &B::SetPosition, BarPositionType(), mevMsoBarTop)
          .Bool("Temporary", &B::Temporary, &B::SetTemporary, true)
          .Wide("FolderName", &B::FolderName, &B::SetFolderName)
          .Object("FolderNames", &B::FolderNames, &B::SetFolderNames)
          .Set("ItemTypes", &B::ItemTypes, &B::SetItemTypes, OLItemClassesType(), kMailItemClasses)
          .Event("OnBeforeAdd", &B::OnBeforeAdd)
          .Build();
  return info;
}

// These entries are shared by every control kind, since the button, popup and combo box classes
// build on this one. An OfficeID of 1 marks a control of the program's own; the combo box code
// takes other numbers as copies of built-in controls. The two item type sets differ in their
// element types, like those of the bars.
const vcl::TClassInfo& TmevCommandBarControl::StaticClass() {
  using C = TmevCommandBarControl;
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<C, vcl::TCollectionItem>("TmevCommandBarControl")
          .WordBool("BeginGroup", &C::BeginGroup, &C::SetBeginGroup, 0)
          .Wide("Caption", &C::Caption, &C::SetCaption)
          .Wide("DescriptionText", &C::DescriptionText, &C::SetDescriptionText)
          .WordBool("Enabled", &C::Enabled, &C::SetEnabled, -1)
          .Int("Height", &C::Height, &C::SetHeight, 0)
          .Int("HelpContextID", &C::HelpContextID, &C::SetHelpContextID, 0)
          .Wide("HelpFile", &C::HelpFile, &C::SetHelpFile)
          .Wide("Parameter", &C::Parameter, &C::SetParameter)
          .Int("Priority", &C::Priority, &C::SetPriority, 0)
          .Int("OfficeID", &C::OfficeID, &C::SetOfficeID, 1)
          .Wide("OfficeTag", &C::OfficeTag, &C::SetOfficeTag)
          .Set("olExplorerItemTypes", &C::olExplorerItemTypes, &C::SetolExplorerItemTypes,
               OLItemTypesType())
          .Set("olInspectorItemTypes", &C::olInspectorItemTypes, &C::SetolInspectorItemTypes,
               OLItemClassesType())
          .Enum("olItemTypeAction", &C::olItemTypeAction, &C::SetolItemTypeAction,
                OLItemTypeActionType(), mevOLActionNone)
          .Wide("TooltipText", &C::TooltipText, &C::SetTooltipText)
          .WordBool("Visible", &C::Visible, &C::SetVisible, -1)
          .Int("Width", &C::Width, &C::SetWidth, 0)
          .Int("AfterID", &C::AfterID, &C::SetAfterID, 0)
          .Int("Before", &C::Before, &C::SetBefore, 0)
          .Int("BeforeID", &C::BeforeID, &C::SetBeforeID, 0)
          .Bool("Temporary", &C::Temporary, &C::SetTemporary, false)
          .Int("Tag", &C::Tag, &C::SetTag, 0)
          .Build();
  return info;
}

// The defaults repeat the field initialisers of the class, such as clDefault for
// GlyphTransparentColor, and must change together with them. Glyph is published through its
// getter, which makes the bitmap at the first use, so asking for the property is enough to create
// one.
const vcl::TClassInfo& TmevCommandBarButton::StaticClass() {
  using C = TmevCommandBarButton;
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<C, TmevCommandBarControl>("TmevCommandBarButton")
          .Bool("DisableStandardAction", &C::DisableStandardAction, &C::SetDisableStandardAction,
                false)
          .Int("FaceID", &C::FaceID, &C::SetFaceID, 0)
          .Wide("ShortcutText", &C::ShortcutText, &C::SetShortcutText)
          .Enum("State", &C::State, &C::SetState, ButtonStateType(), mevMsoButtonUp)
          .Enum("Style", &C::Style, &C::SetStyle, ButtonStyleType(), mevMsoButtonAutomatic)
          .Enum("HyperlinkType", &C::HyperlinkType, &C::SetHyperlinkType, HyperlinkTypeType(),
                mevMsoCommandBarButtonHyperlinkNone)
          .Object("Glyph", &C::Glyph, &C::SetGlyph)
          .Int("GlyphTransparentColor", &C::GlyphTransparentColor, &C::SetGlyphTransparentColor,
               vcl::clDefault)
          .Event("OnClick", &C::OnClick)
          .Build();
  return info;
}

// A popup publishes nothing beyond the common control properties. It still needs a description of
// its own, because its name is what forms and the registration below identify it by.
const vcl::TClassInfo& TmevCommandBarPopup::StaticClass() {
  static const vcl::TClassInfo info =
      vcl::TClassBuilder<TmevCommandBarPopup, TmevCommandBarControl>("TmevCommandBarPopup").Build();
  return info;
}

// Forms create bars and items by their class names. Registered here, beside the bar's own class
// identity, so that every program that holds bars can read them (the popup among them, whose
// items of kind 4 are created by name).
MEV_VCL_REGISTER_CLASS(TmevCommandBar);
// Each descendant is registered separately, as registering TmevCommandBar makes only that one name
// known.
MEV_VCL_REGISTER_CLASS(TmevOlExplorerCommandbar);
MEV_VCL_REGISTER_CLASS(TmevOlInspectorCommandBar);
MEV_VCL_REGISTER_CLASS(TmevCommandBarControl);
MEV_VCL_REGISTER_CLASS(TmevCommandBarButton);
// The edit, drop-down list and combo box classes, kinds 1 to 3, are registered beside their own
// descriptions in command_bar_combo_classes.cpp.
MEV_VCL_REGISTER_CLASS(TmevCommandBarPopup);

}  // namespace mev
