#include "BoneAnimation2D/KeyedValues.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"

namespace
{
template<class T>
T* NewKeyRecord()
{
    return static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
}

// The frame-0 rule: a keyframe at frame 0 keys everything.
bool KeyedAfterCopy(bool sourceKeyed, int32_t frame)
{
    return sourceKeyed || frame == 0;
}
}

Vector3Key* Vector3Key::New(float x, float y, float z)
{
    auto* key = NewKeyRecord<Vector3Key>();
    key->x = x;
    key->y = y;
    key->z = z;
    return key;
}

void Vector3Key::Copy(Vector3Key* target, Vector3Key* source, int32_t frame)
{
    target->x = source->x;
    target->y = source->y;
    target->z = source->z;
    target->xIn = source->xIn;
    target->xOut = source->xOut;
    target->xMode = source->xMode;
    target->yIn = source->yIn;
    target->yOut = source->yOut;
    target->yMode = source->yMode;
    target->zIn = source->zIn;
    target->zOut = source->zOut;
    target->zMode = source->zMode;
    target->xKeyed = KeyedAfterCopy(source->xKeyed, frame);
    target->yKeyed = KeyedAfterCopy(source->yKeyed, frame);
    target->zKeyed = KeyedAfterCopy(source->zKeyed, frame);
}

KeyedChannel Vector3Key::Channel(int32_t axis) const
{
    if (axis == 0)
        return {x, xIn, xOut};
    if (axis == 1)
        return {y, yIn, yOut};
    return {z, zIn, zOut};
}

FloatKey* FloatKey::New()
{
    return NewKeyRecord<FloatKey>();
}

void FloatKey::Copy(FloatKey* target, FloatKey* source, int32_t frame)
{
    target->value = source->value;
    target->in = source->in;
    target->out = source->out;
    target->mode = source->mode;
    target->keyed = KeyedAfterCopy(source->keyed, frame);
}

Vector2Key* Vector2Key::New(float x, float y)
{
    auto* key = NewKeyRecord<Vector2Key>();
    key->x = x;
    key->y = y;
    return key;
}

void Vector2Key::Copy(Vector2Key* target, Vector2Key* source, int32_t frame)
{
    target->x = source->x;
    target->y = source->y;
    target->xIn = source->xIn;
    target->xOut = source->xOut;
    target->xMode = source->xMode;
    target->yIn = source->yIn;
    target->yOut = source->yOut;
    target->yMode = source->yMode;
    target->xKeyed = KeyedAfterCopy(source->xKeyed, frame);
    target->yKeyed = KeyedAfterCopy(source->yKeyed, frame);
}

KeyedChannel Vector2Key::Channel(int32_t axis) const
{
    return axis == 0 ? KeyedChannel{x, xIn, xOut} : KeyedChannel{y, yIn, yOut};
}

ColorKey* ColorKey::New(float r, float g, float b, float a)
{
    auto* key = NewKeyRecord<ColorKey>();
    key->r = r;
    key->g = g;
    key->b = b;
    key->a = a;
    return key;
}

void ColorKey::Copy(ColorKey* target, ColorKey* source, int32_t frame)
{
    target->r = source->r;
    target->g = source->g;
    target->b = source->b;
    target->a = source->a;
    target->rIn = source->rIn;
    target->rOut = source->rOut;
    target->rMode = source->rMode;
    target->gIn = source->gIn;
    target->gOut = source->gOut;
    target->gMode = source->gMode;
    target->bIn = source->bIn;
    target->bOut = source->bOut;
    target->bMode = source->bMode;
    target->aIn = source->aIn;
    target->aOut = source->aOut;
    target->aMode = source->aMode;
    target->keyed = KeyedAfterCopy(source->keyed, frame);
    target->blendWeight = source->blendWeight;
    target->blendWeightIn = source->blendWeightIn;
    target->blendWeightOut = source->blendWeightOut;
    target->blendWeightMode = source->blendWeightMode;
}

#define KEY_FIELD(name) CORVANE_FIELD(name, corvane::kFieldPublic)

CORVANE_DEFINE_CLASS(Vector3Key, BoneAnimation2DAssembly, "", "Vector3Key",
                     corvane::kClassPublic | corvane::kClassSerializable, KEY_FIELD(x), KEY_FIELD(y), KEY_FIELD(z),
                     KEY_FIELD(xIn), KEY_FIELD(xOut), KEY_FIELD(xMode), KEY_FIELD(yIn), KEY_FIELD(yOut),
                     KEY_FIELD(yMode), KEY_FIELD(zIn), KEY_FIELD(zOut), KEY_FIELD(zMode), KEY_FIELD(xKeyed),
                     KEY_FIELD(yKeyed), KEY_FIELD(zKeyed))
CORVANE_DEFINE_CLASS(FloatKey, BoneAnimation2DAssembly, "", "FloatKey",
                     corvane::kClassPublic | corvane::kClassSerializable, KEY_FIELD(value), KEY_FIELD(in),
                     KEY_FIELD(out), KEY_FIELD(mode), KEY_FIELD(keyed))
CORVANE_DEFINE_CLASS(Vector2Key, BoneAnimation2DAssembly, "", "Vector2Key",
                     corvane::kClassPublic | corvane::kClassSerializable, KEY_FIELD(x), KEY_FIELD(y), KEY_FIELD(xIn),
                     KEY_FIELD(xOut), KEY_FIELD(xMode), KEY_FIELD(yIn), KEY_FIELD(yOut), KEY_FIELD(yMode),
                     KEY_FIELD(xKeyed), KEY_FIELD(yKeyed))
CORVANE_DEFINE_CLASS(ColorKey, BoneAnimation2DAssembly, "", "ColorKey",
                     corvane::kClassPublic | corvane::kClassSerializable, KEY_FIELD(r), KEY_FIELD(g), KEY_FIELD(b),
                     KEY_FIELD(a), KEY_FIELD(rIn), KEY_FIELD(rOut), KEY_FIELD(rMode), KEY_FIELD(gIn), KEY_FIELD(gOut),
                     KEY_FIELD(gMode), KEY_FIELD(bIn), KEY_FIELD(bOut), KEY_FIELD(bMode), KEY_FIELD(aIn),
                     KEY_FIELD(aOut), KEY_FIELD(aMode), KEY_FIELD(keyed), KEY_FIELD(blendWeight),
                     KEY_FIELD(blendWeightIn), KEY_FIELD(blendWeightOut), KEY_FIELD(blendWeightMode))
