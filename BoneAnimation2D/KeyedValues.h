#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// The keyed value records of a keyframe. Each channel holds its value, its incoming and outgoing
// tangents and a tangent mode the authoring tool sets (copied, never read here); each record has
// keyed flags that say whether the keyframe sets the value at all.

// One channel read back from a track: its value and tangents.
struct KeyedChannel
{
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A three-channel value: position and scale of a bone.
class Vector3Key : public corvane::Object
{
    CORVANE_CLASS(Vector3Key, corvane::Object)

public:
    // Tangents and modes zero, every channel keyed.
    static Vector3Key* New(float x, float y, float z);
    // Every number copied; each keyed flag is the source's, or set when frame is 0.
    static void Copy(Vector3Key* target, Vector3Key* source, int32_t frame);
    // Channel 0, 1 or 2.
    KeyedChannel Channel(int32_t axis) const;
    bool IsKeyed(int32_t axis) const { return axis == 0 ? xKeyed : (axis == 1 ? yKeyed : zKeyed); }
    bool AnyKeyed() const { return xKeyed || yKeyed || zKeyed; }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float xIn = 0.0f;
    float xOut = 0.0f;
    float xMode = 0.0f;
    float yIn = 0.0f;
    float yOut = 0.0f;
    float yMode = 0.0f;
    float zIn = 0.0f;
    float zOut = 0.0f;
    float zMode = 0.0f;
    bool xKeyed = true;
    bool yKeyed = true;
    bool zKeyed = true;
};

// A single value: the rotation angle of a bone.
class FloatKey : public corvane::Object
{
    CORVANE_CLASS(FloatKey, corvane::Object)

public:
    static FloatKey* New();
    static void Copy(FloatKey* target, FloatKey* source, int32_t frame);
    KeyedChannel Channel() const { return {value, in, out}; }

    float value = 0.0f;
    float in = 0.0f;
    float out = 0.0f;
    float mode = 0.0f;
    bool keyed = true;
};

// A two-channel value: the legacy 2D position and the further 2D scale.
class Vector2Key : public corvane::Object
{
    CORVANE_CLASS(Vector2Key, corvane::Object)

public:
    static Vector2Key* New(float x, float y);
    static void Copy(Vector2Key* target, Vector2Key* source, int32_t frame);
    KeyedChannel Channel(int32_t axis) const;
    bool IsKeyed(int32_t axis) const { return axis == 0 ? xKeyed : yKeyed; }

    float x = 0.0f;
    float y = 0.0f;
    float xIn = 0.0f;
    float xOut = 0.0f;
    float xMode = 0.0f;
    float yIn = 0.0f;
    float yOut = 0.0f;
    float yMode = 0.0f;
    bool xKeyed = true;
    bool yKeyed = true;
};

// The tint of a bone's quad: a colour and the weight it is blended in with (0 leaves the bone
// untinted).
class ColorKey : public corvane::Object
{
    CORVANE_CLASS(ColorKey, corvane::Object)

public:
    // Tangents, modes and blend weight zero, keyed.
    static ColorKey* New(float r, float g, float b, float a);
    static void Copy(ColorKey* target, ColorKey* source, int32_t frame);

    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    float rIn = 0.0f;
    float rOut = 0.0f;
    float rMode = 0.0f;
    float gIn = 0.0f;
    float gOut = 0.0f;
    float gMode = 0.0f;
    float bIn = 0.0f;
    float bOut = 0.0f;
    float bMode = 0.0f;
    float aIn = 0.0f;
    float aOut = 0.0f;
    float aMode = 0.0f;
    bool keyed = true;
    float blendWeight = 0.0f;
    float blendWeightIn = 0.0f;
    float blendWeightOut = 0.0f;
    float blendWeightMode = 0.0f;
};
