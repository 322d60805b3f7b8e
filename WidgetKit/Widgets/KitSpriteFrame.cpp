/*
 * Creates sprite records through the runtime's allocator with a default name already set, and
 * registers the class and its fields with the runtime.
 */
#include "WidgetKit/Widgets/KitSpriteFrame.h"

#include "WidgetKit/WidgetKitAssembly.h"

KitSpriteFrame* KitSpriteFrame::New()
{
    auto* frame = static_cast<KitSpriteFrame*>(corvane::NewObject(CorvaneStaticClass()));
    // Only the name is set here; the rectangle, borders and trims keep the zeros of their
    // initialisers, so get_hasBorder and get_hasTrim are false on a new record.
    frame->name = corvane::String::New(kDefaultName);
    return frame;
}

// The table names each data member the class declares.
CORVANE_DEFINE_CLASS(KitSpriteFrame, WidgetKitAssembly, "", "KitSpriteFrame",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(name, corvane::kFieldPublic),
                     CORVANE_FIELD(x, corvane::kFieldPublic), CORVANE_FIELD(y, corvane::kFieldPublic),
                     CORVANE_FIELD(width, corvane::kFieldPublic), CORVANE_FIELD(height, corvane::kFieldPublic),
                     CORVANE_FIELD(edgeLeft, corvane::kFieldPublic), CORVANE_FIELD(edgeRight, corvane::kFieldPublic),
                     CORVANE_FIELD(edgeTop, corvane::kFieldPublic), CORVANE_FIELD(edgeBottom, corvane::kFieldPublic),
                     CORVANE_FIELD(trimLeft, corvane::kFieldPublic), CORVANE_FIELD(trimRight, corvane::kFieldPublic),
                     CORVANE_FIELD(trimTop, corvane::kFieldPublic), CORVANE_FIELD(trimBottom, corvane::kFieldPublic))
