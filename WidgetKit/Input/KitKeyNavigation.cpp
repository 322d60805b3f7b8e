#include "WidgetKit/Input/KitKeyNavigation.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/WidgetKitAssembly.h"

CORVANE_DEFINE_CLASS(KitKeyNavigation, WidgetKitAssembly, "", "KitKeyNavigation", corvane::kClassPublic,
                     CORVANE_FIELD(upTarget, corvane::kFieldPublic), CORVANE_FIELD(downTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(leftTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(rightTarget, corvane::kFieldPublic))
