/*
 * Creates, copies and orders pick candidates, and registers their four fields with the runtime.
 */
#include "WidgetKit/Input/DepthEntry.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/WidgetKitAssembly.h"

DepthEntry* DepthEntry::New()
{
    return static_cast<DepthEntry*>(corvane::NewObject(corvane::ClassOf<DepthEntry>()));
}

// The copy is shallow: both entries point to the same target object.
DepthEntry* DepthEntry::Copy()
{
    DepthEntry* copy = New();
    copy->raycastDepth = raycastDepth;
    copy->hit = hit;
    copy->worldPoint = worldPoint;
    copy->target = target;
    return copy;
}

int32_t DepthEntry::CompareByDepth(DepthEntry* a, DepthEntry* b)
{
    if (a->raycastDepth == b->raycastDepth)
        return 0;
    // A negative result puts the first entry ahead: depths 7 and 3 give -1. Comparing instead of
    // subtracting cannot overflow.
    return a->raycastDepth > b->raycastDepth ? -1 : 1;
}

CORVANE_DEFINE_CLASS(DepthEntry, WidgetKitAssembly, "", "DepthEntry", corvane::kClassPublic,
                     CORVANE_FIELD(raycastDepth, corvane::kFieldPublic), CORVANE_FIELD(hit, corvane::kFieldPublic),
                     CORVANE_FIELD(worldPoint, corvane::kFieldPublic), CORVANE_FIELD(target, corvane::kFieldPublic))
