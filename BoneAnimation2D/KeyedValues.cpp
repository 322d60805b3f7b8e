/*
 * Creates and copies the records that hold a keyframe's animated values, where a channel is a
 * value with its in and out tangents and a mode. New sets at most the values, Copy transfers all
 * channels between two existing records, and Channel picks one axis for callers that handle axes
 * by number. The keyed flags pass through one shared rule that depends on the frame given to Copy.
 */
#include "BoneAnimation2D/KeyedValues.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"

namespace
{
// Single place for the allocation and cast, so the New functions below differ only in the fields
// they fill.
template<class T>
T* NewKeyRecord()
{
    return static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
}

// The frame-0 rule: a keyframe at frame 0 keys everything.
bool KeyedAfterCopy(bool sourceKeyed, int32_t frame)
{
    // An unkeyed source gives true at frame 0 and false at frame 8; a keyed source gives true at
    // both.
    return sourceKeyed || frame == 0;
}

// One channel's value, tangents and mode.
void CopyChannel(float& value, float& in, float& out, float& mode, float sourceValue, float sourceIn, float sourceOut,
                 float sourceMode)
{
    // All eight arguments are floats, so a swapped pair still compiles; keep the order value, in,
    // out, mode on both sides of each call.
    value = sourceValue;
    in = sourceIn;
    out = sourceOut;
    mode = sourceMode;
}
}

// Fills the three values only; tangents, modes and keyed flags keep the state a new record starts
// with.
Vector3Key* Vector3Key::New(float x, float y, float z)
{
    auto* key = NewKeyRecord<Vector3Key>();
    key->x = x;
    key->y = y;
    key->z = z;
    return key;
}

// Values are copied even for an axis that is not keyed, so the target matches the source except
// for flags forced on at frame 0.
void Vector3Key::Copy(Vector3Key* target, Vector3Key* source, int32_t frame)
{
    Vector3Key& t = *target;
    const Vector3Key& s = *source;
    CopyChannel(t.x, t.xIn, t.xOut, t.xMode, s.x, s.xIn, s.xOut, s.xMode);
    CopyChannel(t.y, t.yIn, t.yOut, t.yMode, s.y, s.yIn, s.yOut, s.yMode);
    CopyChannel(t.z, t.zIn, t.zOut, t.zMode, s.z, s.zIn, s.zOut, s.zMode);
    // Flags are per axis: a source with x alone keyed gives x alone at frame 5, but x, y and z at
    // frame 0.
    t.xKeyed = KeyedAfterCopy(s.xKeyed, frame);
    t.yKeyed = KeyedAfterCopy(s.yKeyed, frame);
    t.zKeyed = KeyedAfterCopy(s.zKeyed, frame);
}

KeyedChannel Vector3Key::Channel(int32_t axis) const
{
    if (axis == 0)
        return {x, xIn, xOut};
    if (axis == 1)
        return {y, yIn, yOut};
    // Any axis other than 0 and 1 ends here, so z is also the answer for a number out of range.
    // The mode and keyed flag are not handed over.
    return {z, zIn, zOut};
}

FloatKey* FloatKey::New()
{
    return NewKeyRecord<FloatKey>();
}

void FloatKey::Copy(FloatKey* target, FloatKey* source, int32_t frame)
{
    CopyChannel(target->value, target->in, target->out, target->mode, source->value, source->in, source->out,
                source->mode);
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
    Vector2Key& t = *target;
    const Vector2Key& s = *source;
    CopyChannel(t.x, t.xIn, t.xOut, t.xMode, s.x, s.xIn, s.xOut, s.xMode);
    CopyChannel(t.y, t.yIn, t.yOut, t.yMode, s.y, s.yIn, s.yOut, s.yMode);
    t.xKeyed = KeyedAfterCopy(s.xKeyed, frame);
    t.yKeyed = KeyedAfterCopy(s.yKeyed, frame);
}

KeyedChannel Vector2Key::Channel(int32_t axis) const
{
    // Every axis but 0 yields y, so callers should pass 0 or 1.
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
    ColorKey& t = *target;
    const ColorKey& s = *source;
    CopyChannel(t.r, t.rIn, t.rOut, t.rMode, s.r, s.rIn, s.rOut, s.rMode);
    CopyChannel(t.g, t.gIn, t.gOut, t.gMode, s.g, s.gIn, s.gOut, s.gMode);
    CopyChannel(t.b, t.bIn, t.bOut, t.bMode, s.b, s.bIn, s.bOut, s.bMode);
    CopyChannel(t.a, t.aIn, t.aOut, t.aMode, s.a, s.aIn, s.aOut, s.aMode);
    // One flag covers r, g, b and a together, where the vector keys have a flag per axis.
    t.keyed = KeyedAfterCopy(s.keyed, frame);
    // The blend weight is a fifth channel with no keyed flag of its own, so the frame does not
    // affect it.
    CopyChannel(t.blendWeight, t.blendWeightIn, t.blendWeightOut, t.blendWeightMode, s.blendWeight, s.blendWeightIn,
                s.blendWeightOut, s.blendWeightMode);
}

// Shortens the field entries below; the name is passed straight through, so each entry must match
// a member exactly.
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
