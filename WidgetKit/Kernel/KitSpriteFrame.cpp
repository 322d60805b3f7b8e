/*
 * Holds the numbers of one atlas sprite and sets or copies them in groups: area, trim and insets.
 * The setters store what they are given without checking it, and CopyAll goes through them, so
 * each group is written in one place.
 */
#include "WidgetKit/Kernel/KitSpriteFrame.h"

#include "WidgetKit/WidgetKitAssembly.h"

KitSpriteFrame* KitSpriteFrame::New()
{
    auto* frame = static_cast<KitSpriteFrame*>(corvane::NewObject(CorvaneStaticClass()));
    // Construct gives the record its default name. It is also registered as the constructor below,
    // so both ways of creating a record share it.
    frame->Construct();
    return frame;
}

void KitSpriteFrame::SetArea(int32_t areaX, int32_t areaY, int32_t areaWidth, int32_t areaHeight)
{
    x = areaX;
    y = areaY;
    width = areaWidth;
    height = areaHeight;
}

// The arguments run left, bottom, right, top, while the fields are declared left, right, top,
// bottom. SetTrim(1, 2, 3, 4) puts 2 in trimBottom and 3 in trimRight.
void KitSpriteFrame::SetTrim(int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    trimLeft = left;
    trimBottom = bottom;
    trimRight = right;
    trimTop = top;
}

void KitSpriteFrame::SetInsets(int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    edgeLeft = left;
    edgeBottom = bottom;
    edgeRight = right;
    edgeTop = top;
}

void KitSpriteFrame::CopyAll(KitSpriteFrame* other)
{
    // A null source leaves this record unchanged.
    if (other == nullptr)
        return;
    // Copies the pointer, so both records then refer to the same string object.
    name = other->name;
    SetArea(other->x, other->y, other->width, other->height);
    CopyInsets(other);
    SetTrim(other->trimLeft, other->trimBottom, other->trimRight, other->trimTop);
}

void KitSpriteFrame::CopyInsets(KitSpriteFrame* other)
{
    // Touches the four edges only; name, area and trim stay as they are.
    if (other != nullptr)
        SetInsets(other->edgeLeft, other->edgeBottom, other->edgeRight, other->edgeTop);
}

CORVANE_DEFINE_CLASS(KitSpriteFrame, WidgetKitAssembly, "", "KitSpriteFrame",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(name, corvane::kFieldPublic),
                     CORVANE_FIELD(x, corvane::kFieldPublic), CORVANE_FIELD(y, corvane::kFieldPublic),
                     CORVANE_FIELD(width, corvane::kFieldPublic), CORVANE_FIELD(height, corvane::kFieldPublic),
                     CORVANE_FIELD(edgeLeft, corvane::kFieldPublic), CORVANE_FIELD(edgeRight, corvane::kFieldPublic),
                     CORVANE_FIELD(edgeTop, corvane::kFieldPublic), CORVANE_FIELD(edgeBottom, corvane::kFieldPublic),
                     CORVANE_FIELD(trimLeft, corvane::kFieldPublic), CORVANE_FIELD(trimRight, corvane::kFieldPublic),
                     CORVANE_FIELD(trimTop, corvane::kFieldPublic), CORVANE_FIELD(trimBottom, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &KitSpriteFrame::Construct), CORVANE_METHOD(CopyAll),
                     CORVANE_METHOD(CopyInsets), CORVANE_METHOD(HasInsets), CORVANE_METHOD(HasTrim),
                     CORVANE_METHOD(SetArea), CORVANE_METHOD(SetInsets), CORVANE_METHOD(SetTrim))
