/*
 * Holds the settings of one bone collider as plain data. Both New overloads go through Reset,
 * which makes it the one place that sets a usable default for every field, and the copying
 * overload then overwrites them with CopyFrom.
 */
#include "BoneAnimation2D/BoneColliderShape.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "Platform/Corvane/String.h"

// Reset is needed although most field initialisers already match it: the tag starts null and only
// becomes a string object there.
BoneColliderShape* BoneColliderShape::New()
{
    auto* shape = static_cast<BoneColliderShape*>(corvane::NewObject(corvane::ClassOf<BoneColliderShape>()));
    shape->Reset();
    return shape;
}

BoneColliderShape* BoneColliderShape::New(BoneColliderShape* other)
{
    BoneColliderShape* shape = New();
    shape->CopyFrom(other);
    return shape;
}

// Copies field by field, and the tag string is shared rather than duplicated. The other shape must
// not be null. A field added to the class has to be added here and in Reset too, or copies and
// reused shapes would keep old values.
void BoneColliderShape::CopyFrom(BoneColliderShape* other)
{
    shape = other->shape;
    center = other->center;
    size = other->size;
    radius = other->radius;
    usePlayerLayer = other->usePlayerLayer;
    layer = other->layer;
    isTrigger = other->isTrigger;
    tag = other->tag;
}

void BoneColliderShape::Reset()
{
    shape = kNone;
    center = {0.0f, 0.0f, 0.0f};
    size = {0.0f, 0.0f, 0.0f};
    radius = 0.0f;
    usePlayerLayer = true;
    layer = 0;
    isTrigger = true;
    tag = corvane::String::Empty();
}

CORVANE_DEFINE_CLASS(BoneColliderShape, BoneAnimation2DAssembly, "", "BoneColliderShape",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(shape, corvane::kFieldPublic),
                     CORVANE_FIELD(center, corvane::kFieldPublic), CORVANE_FIELD(size, corvane::kFieldPublic),
                     CORVANE_FIELD(radius, corvane::kFieldPublic), CORVANE_FIELD(usePlayerLayer, corvane::kFieldPublic),
                     CORVANE_FIELD(layer, corvane::kFieldPublic), CORVANE_FIELD(isTrigger, corvane::kFieldPublic),
                     CORVANE_FIELD(tag, corvane::kFieldPublic))
