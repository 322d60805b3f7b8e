#pragma once

#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/CoreServices/Math/Gradient.h"
#include "Runtime/CoreServices/Math/RectOffset.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/JsonSerialization/JsonValueTransfer.h"

#include <cstdint>

// The JSON object forms of the engine's value types and of object references. Fields of the
// vector, rectangle, matrix, bounds and colour types are read in place (a missing member keeps its
// part); curves, gradients, rect offsets and styles are read into a fresh default value.

// The memory of a script value record of N floats, and of a 32-bit colour.
template<int N>
struct FloatRecord
{
    float values[N];
};
struct ByteColorRecord
{
    uint8_t rgba[4];
};

#define KS_JSON_FORM(FormName, ValueType)                                                                              \
    struct FormName                                                                                                    \
    {                                                                                                                  \
        typedef ValueType Value;                                                                                       \
        static const char* TypeName();                                                                                 \
        static void Read(JsonReader& reader, Value& value);                                                            \
        static JsonNode Write(JsonWriter& writer, const Value& value);                                                 \
    };

KS_JSON_FORM(Vector2Form, FloatRecord<2>)
KS_JSON_FORM(Vector3Form, FloatRecord<3>)
KS_JSON_FORM(Vector4Form, FloatRecord<4>)
KS_JSON_FORM(QuaternionForm, FloatRecord<4>)
// Written with "serializedVersion" 2 first.
KS_JSON_FORM(RectForm, FloatRecord<4>)
KS_JSON_FORM(ColorForm, FloatRecord<4>)
// Members "eRC" in row order over column-major memory.
KS_JSON_FORM(Matrix4x4Form, FloatRecord<16>)
// "m_Center" and "m_Extent", each a vector.
KS_JSON_FORM(BoundsForm, FloatRecord<6>)
KS_JSON_FORM(Color32Form, ByteColorRecord)
// "m_Bits"; a mask stored before version 2 with bit 5 set gets bits 16 to 31 as well.
KS_JSON_FORM(LayerMaskForm, uint32_t)
KS_JSON_FORM(KeyframeForm, Keyframe)
KS_JSON_FORM(AnimationCurveForm, AnimationCurve)
KS_JSON_FORM(GradientForm, Gradient)
KS_JSON_FORM(RectOffsetForm, RectOffset)
KS_JSON_FORM(GUIStyleForm, GUIStyle)
// An engine object by instance ID: {"m_FileID": ID, "m_PathID": 0}.
KS_JSON_FORM(ObjectReferenceForm, int32_t)

#undef KS_JSON_FORM
