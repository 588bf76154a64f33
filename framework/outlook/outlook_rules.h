// Outlook's rules for which explorer bars, and which controls of explorer and inspector bars,
// are shown or enabled: by the path of the current folder, by the folder's default item type
// and by the class of the item an inspector shows.
#pragma once

#include <array>

#include "framework/bars/command_bar_types.h"
#include "hostmodel/outlook.h"
#include "platform/com/com.h"
#include "platform/ole/strings.h"

namespace mev {

namespace vcl {
class TStrings;
}

class TmevCommandBarControls;
class TmevOlExplorerCommandbar;

// Outlook's item class (OlObjectClass) of each TmevOLItemClass, by ordinal.
inline constexpr std::array<int, 16> OLItemClassValues = {
    hostmodel::outlook::olAppointment,
    hostmodel::outlook::olMeetingRequest,
    hostmodel::outlook::olMeetingCancellation,
    hostmodel::outlook::olMeetingResponseNegative,
    hostmodel::outlook::olMeetingResponsePositive,
    hostmodel::outlook::olMeetingResponseTentative,
    hostmodel::outlook::olContact,
    hostmodel::outlook::olJournal,
    hostmodel::outlook::olMail,
    hostmodel::outlook::olPost,
    hostmodel::outlook::olTask,
    hostmodel::outlook::olTaskRequest,
    hostmodel::outlook::olTaskRequestUpdate,
    hostmodel::outlook::olTaskRequestAccept,
    hostmodel::outlook::olTaskRequestDecline,
    hostmodel::outlook::olDistributionList,
};

// "Store\Folder\Subfolder": the names from the store down to the folder; empty for none. A
// failing host call ends the walk with what was read so far.
WideString GetFolderPath(IDispatch* Folder);

// Whether an OlItemType is one of the set.
bool ItemTypeInSet(int Value, TmevOLItemTypes Types);
// Whether an OlObjectClass is the class of one of the set.
bool ItemClassInSet(int Value, TmevOLItemClasses Classes);

// Whether a folder path, as 8-bit text, is one of the lines, compared without regard to letter
// case by the user's locale.
bool FolderNamesHold(const vcl::TStrings& Lines, const WideString& Path);

// The item type actions of a control collection (popups included) for a folder's default item
// type, or for an inspector item's class. Controls that filter like their bar follow the bar.
void ApplyExplorerItemType(int ItemType, TmevCommandBarControls& Controls);
void ApplyInspectorItemClass(int ItemClass, TmevCommandBarControls& Controls);

// Enables and shows one explorer bar by the folder of Outlook's active explorer, then applies
// the item type actions of its controls.
void ApplyExplorerFolderRules(TmevOlExplorerCommandbar& Bar);

}  // namespace mev
