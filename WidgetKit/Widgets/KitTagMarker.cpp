/*
 * Tags its object at start with the marker tag; the settings are registered here but not read.
 */
#include "WidgetKit/Widgets/KitTagMarker.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/WidgetKitAssembly.h"

void KitTagMarker::Start()
{
    corvane::String* marker = corvane::String::New(kMarkerTag);
    // Compares contents, as the marker is a newly made string, and skips the write when the tag is
    // already right.
    if (!corvane::String::op_Equality(get_tag(), marker))
        set_tag(marker);
}

CORVANE_DEFINE_CLASS(KitTagMarker, WidgetKitAssembly, "", "KitTagMarker", corvane::kClassPublic,
                     CORVANE_FIELD(markerFlag, corvane::kFieldPublic), CORVANE_FIELD(lowerBound, corvane::kFieldPublic),
                     CORVANE_FIELD(upperBound, corvane::kFieldPublic),
                     CORVANE_FIELD(countSetting, corvane::kFieldPublic),
                     CORVANE_FIELD(sizeSetting, corvane::kFieldPublic), CORVANE_METHOD(Start, corvane::kMethodPrivate))
