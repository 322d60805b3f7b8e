/*
 * Converts engine values such as vectors, colours, curves, gradients and GUI styles to and from
 * JSON objects. Each form pairs a type name with a Read that fills an existing value and a Write
 * that builds a node, and forms nest by being passed to ReadNamed and WriteNamed: a style reads
 * its states, which read a texture and a colour. Records made only of floats share ReadFloats and
 * WriteFloats, driven by the member name tables. Writers open a JsonObjectScope, add members to it
 * and hand the finished node out with Take. The member names are the stored format, so both
 * directions must use the same ones.
 */
#include "Runtime/JsonSerialization/JsonEngineValueForms.h"

#include <array>
#include <iterator>

namespace
{
// Written by the rectangle, layer mask and curve forms; of the readers here, only the layer mask's
// looks at the version.
constexpr int32_t kVersionedValueVersion = 2;
// In version 1 masks this bit also stood for the upper 16 bits; LayerMaskForm::Read expands it.
constexpr uint32_t kOldLayerMaskBit = 1u << 5;
constexpr uint32_t kOldLayerMaskHighBits = 0xFFFF0000u;

// Entry i of a float table names float i of the value, so reordering a table changes which float a
// stored member lands in.
const char* const kXY[] = {"x", "y"};
const char* const kXYZ[] = {"x", "y", "z"};
const char* const kXYZW[] = {"x", "y", "z", "w"};
const char* const kRectMembers[] = {"x", "y", "width", "height"};
const char* const kRGBA[] = {"r", "g", "b", "a"};
const char* const kMatrixMembers[] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                      "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
const char* const kKeyframeMembers[] = {"time", "value", "inSlope", "outSlope"};
const char* const kGradientKeys[] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
const char* const kGradientColorTimes[] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                           "ctime4", "ctime5", "ctime6", "ctime7"};
const char* const kGradientAlphaTimes[] = {"atime0", "atime1", "atime2", "atime3",
                                           "atime4", "atime5", "atime6", "atime7"};
// Same order as the pointers in StyleState; the two are matched by index alone.
const char* const kStyleStates[] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                    "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
// Same order as the pointers in StyleOffset.
const char* const kStyleOffsets[] = {"m_Border", "m_Margin", "m_Padding", "m_Overflow"};

// Member i of a matrix in row order ("e" row column) is float row + 4 * column in memory.
int MatrixMemoryIndex(int member)
{
    // Member 1, "e01", gives 0 + 4 * 1 = 4; member 4, "e10", gives 1 + 0 = 1; member 7, "e13",
    // gives 1 + 4 * 3 = 13.
    return member / 4 + 4 * (member % 4);
}

// Both names and values must hold at least count entries; neither is checked.
void ReadFloats(JsonReader& reader, const char* const* names, int count, float* values)
{
    for (int i = 0; i < count; ++i)
        ReadNamed<FloatForm>(reader, names[i], values[i]);
}

JsonNode WriteFloats(JsonWriter& writer, const char* const* names, int count, const float* values, bool versioned)
{
    JsonObjectScope object(writer);
    // The version goes into the object ahead of the members.
    if (versioned)
        writer.WriteSerializedVersion(kVersionedValueVersion);
    for (int i = 0; i < count; ++i)
        WriteNamed<FloatForm>(writer, names[i], values[i]);
    return object.Take();
}

// The count is deduced from the name table, so the table's length decides how many floats are
// touched and the record must hold at least that many.
template<class Record, size_t kCount>
void ReadRecord(JsonReader& reader, const char* const (&names)[kCount], Record& value)
{
    ReadFloats(reader, names, static_cast<int>(kCount), value.values);
}

template<class Record, size_t kCount>
JsonNode WriteRecord(JsonWriter& writer, const char* const (&names)[kCount], const Record& value,
                     bool versioned = false)
{
    return WriteFloats(writer, names, static_cast<int>(kCount), value.values, versioned);
}

// A style's texture or font: an object whose "instanceID" is the object's instance ID; an object
// without it gives 0.
struct StyleObjectForm
{
    typedef int32_t Value;
    static void Read(JsonReader& reader, int32_t& instanceID)
    {
        // Cleared before the read, so a reference left from the value's earlier content does not
        // survive when "instanceID" is missing.
        instanceID = 0;
        ReadNamed<IntegerForm<int32_t>>(reader, "instanceID", instanceID);
    }
    static JsonNode Write(JsonWriter& writer, const int32_t& instanceID)
    {
        JsonObjectScope object(writer);
        WriteNamed<IntegerForm<int32_t>>(writer, "instanceID", instanceID);
        return object.Take();
    }
};
// Inherits Read and Write; the texture and font forms differ only in the type name they report.
struct TextureObjectForm : StyleObjectForm
{
    static const char* TypeName() { return "PPtr<Texture2D>"; }
};
struct FontObjectForm : StyleObjectForm
{
    static const char* TypeName() { return "PPtr<Font>"; }
};

// Serves the engine's own colour type with separate channel members, where ColorForm works on a
// record with a values array. The pointer table lines the channels up with kRGBA.
struct ColorRGBAfForm
{
    typedef ColorRGBAf Value;
    static const char* TypeName() { return "ColorRGBA"; }
    static void Read(JsonReader& reader, ColorRGBAf& color)
    {
        float* channels[] = {&color.r, &color.g, &color.b, &color.a};
        for (int i = 0; i < 4; ++i)
            ReadNamed<FloatForm>(reader, kRGBA[i], *channels[i]);
    }
    static JsonNode Write(JsonWriter& writer, const ColorRGBAf& color)
    {
        const float channels[] = {color.r, color.g, color.b, color.a};
        return WriteFloats(writer, kRGBA, 4, channels, false);
    }
};

// Shares the type name and member names of the float colour, but its channels are whole numbers of
// one byte: a full alpha is written as 255.
struct ColorRGBA32Form
{
    typedef ColorRGBA32 Value;
    static const char* TypeName() { return "ColorRGBA"; }
    static void Read(JsonReader& reader, ColorRGBA32& color)
    {
        uint8_t* channels[] = {&color.r, &color.g, &color.b, &color.a};
        for (int i = 0; i < 4; ++i)
            ReadNamed<IntegerForm<uint8_t>>(reader, kRGBA[i], *channels[i]);
    }
    static JsonNode Write(JsonWriter& writer, const ColorRGBA32& color)
    {
        JsonObjectScope object(writer);
        const uint8_t channels[] = {color.r, color.g, color.b, color.a};
        for (int i = 0; i < 4; ++i)
            WriteNamed<IntegerForm<uint8_t>>(writer, kRGBA[i], channels[i]);
        return object.Take();
    }
};

// One look of a style: a background texture, kept as an instance ID, and a float text colour.
struct StyleStateForm
{
    typedef GUIStyleState Value;
    static const char* TypeName() { return "GUIStyleState"; }
    static void Read(JsonReader& reader, GUIStyleState& state)
    {
        ReadNamed<TextureObjectForm>(reader, "m_Background", state.m_Background);
        ReadNamed<ColorRGBAfForm>(reader, "m_TextColor", state.m_TextColor);
    }
    static JsonNode Write(JsonWriter& writer, const GUIStyleState& state)
    {
        JsonObjectScope object(writer);
        WriteNamed<TextureObjectForm>(writer, "m_Background", state.m_Background);
        WriteNamed<ColorRGBAfForm>(writer, "m_TextColor", state.m_TextColor);
        return object.Take();
    }
};

// Gives the same JSON as Vector2Form, but for a Vector2f with x and y members, as the style's
// content offset is.
struct Vector2fForm
{
    typedef Vector2f Value;
    static const char* TypeName() { return "Vector2f"; }
    static void Read(JsonReader& reader, Vector2f& value)
    {
        ReadNamed<FloatForm>(reader, "x", value.x);
        ReadNamed<FloatForm>(reader, "y", value.y);
    }
    static JsonNode Write(JsonWriter& writer, const Vector2f& value)
    {
        const float members[] = {value.x, value.y};
        return WriteFloats(writer, kXY, 2, members, false);
    }
};

// The eight states and four offsets of a style, in their member order.
template<class Style>
auto& StyleState(Style& style, int index)
{
    // Deducing Style lets Read pass a mutable style and Write a const one, the pointers turning
    // const with it. The array is local, but the returned reference points into the style. The
    // index must be 0 to 7: 4 gives m_OnNormal.
    std::array<decltype(&style.m_Normal), 8> states = {&style.m_Normal,   &style.m_Hover,    &style.m_Active,
                                                       &style.m_Focused,  &style.m_OnNormal, &style.m_OnHover,
                                                       &style.m_OnActive, &style.m_OnFocused};
    return *states[static_cast<size_t>(index)];
}

template<class Style>
auto& StyleOffset(Style& style, int index)
{
    // Works like StyleState, with an index of 0 to 3: 2 gives m_Padding.
    std::array<decltype(&style.m_Border), 4> offsets = {&style.m_Border, &style.m_Margin, &style.m_Padding,
                                                        &style.m_Overflow};
    return *offsets[static_cast<size_t>(index)];
}
}

// The records of plain float members, in memory order.
#define KS_FLOAT_RECORD_FORM(Form, typeName, memberNames, versioned)                                                   \
    const char* Form::TypeName()                                                                                       \
    {                                                                                                                  \
        return typeName;                                                                                               \
    }                                                                                                                  \
    void Form::Read(JsonReader& reader, Value& value)                                                                  \
    {                                                                                                                  \
        ReadRecord(reader, memberNames, value);                                                                        \
    }                                                                                                                  \
    JsonNode Form::Write(JsonWriter& writer, const Value& value)                                                       \
    {                                                                                                                  \
        return WriteRecord(writer, memberNames, value, versioned);                                                     \
    }

// Of these records only the rectangle is written with a version. Each name table must have as many
// entries as its record has floats, in memory order.
KS_FLOAT_RECORD_FORM(Vector2Form, "Vector2f", kXY, false)
KS_FLOAT_RECORD_FORM(Vector3Form, "Vector3f", kXYZ, false)
KS_FLOAT_RECORD_FORM(Vector4Form, "Vector4f", kXYZW, false)
KS_FLOAT_RECORD_FORM(QuaternionForm, "Quaternionf", kXYZW, false)
KS_FLOAT_RECORD_FORM(RectForm, "Rectf", kRectMembers, true)
KS_FLOAT_RECORD_FORM(ColorForm, "ColorRGBA", kRGBA, false)

#undef KS_FLOAT_RECORD_FORM

const char* Matrix4x4Form::TypeName()
{
    return "Matrix4x4f";
}
void Matrix4x4Form::Read(JsonReader& reader, Value& value)
{
    // Walks the names in row order and stores by column: "e01" goes to values[4] and "e10" to
    // values[1].
    for (int member = 0; member < 16; ++member)
        ReadNamed<FloatForm>(reader, kMatrixMembers[member], value.values[MatrixMemoryIndex(member)]);
}
JsonNode Matrix4x4Form::Write(JsonWriter& writer, const Value& value)
{
    // WriteFloats pairs names and floats by position, so the column-ordered matrix is first laid
    // out by rows, with the same index function as the read so that a round trip restores it.
    float rowOrder[16];
    for (int member = 0; member < 16; ++member)
        rowOrder[member] = value.values[MatrixMemoryIndex(member)];
    return WriteFloats(writer, kMatrixMembers, 16, rowOrder, false);
}

const char* BoundsForm::TypeName()
{
    return "AABB";
}
void BoundsForm::Read(JsonReader& reader, Value& value)
{
    // The bounds are one run of floats seen as two three-float records: the centre is values[0] to
    // values[2], the extent values[3] to values[5]. This holds only while FloatRecord<3> is
    // exactly three packed floats.
    auto* halves = reinterpret_cast<FloatRecord<3>*>(value.values);
    ReadNamed<Vector3Form>(reader, "m_Center", halves[0]);
    ReadNamed<Vector3Form>(reader, "m_Extent", halves[1]);
}
JsonNode BoundsForm::Write(JsonWriter& writer, const Value& value)
{
    // Same split as in Read, so centre and extent come from the halves they were read into.
    const auto* halves = reinterpret_cast<const FloatRecord<3>*>(value.values);
    JsonObjectScope object(writer);
    WriteNamed<Vector3Form>(writer, "m_Center", halves[0]);
    WriteNamed<Vector3Form>(writer, "m_Extent", halves[1]);
    return object.Take();
}

const char* Color32Form::TypeName()
{
    return "ColorRGBA";
}
// Byte channels like ColorRGBA32Form, but taken from an rgba array, so the index serves both the
// name table and the value.
void Color32Form::Read(JsonReader& reader, Value& value)
{
    for (int i = 0; i < 4; ++i)
        ReadNamed<IntegerForm<uint8_t>>(reader, kRGBA[i], value.rgba[i]);
}
JsonNode Color32Form::Write(JsonWriter& writer, const Value& value)
{
    JsonObjectScope object(writer);
    for (int i = 0; i < 4; ++i)
        WriteNamed<IntegerForm<uint8_t>>(writer, kRGBA[i], value.rgba[i]);
    return object.Take();
}

const char* LayerMaskForm::TypeName()
{
    return "BitField";
}
void LayerMaskForm::Read(JsonReader& reader, Value& value)
{
    // When no bits were read, the caller's mask stays as it is and must not be widened below.
    if (!ReadNamed<IntegerForm<uint32_t>>(reader, "m_Bits", value))
        return;
    // A version 1 mask of 0x21 has bit 5 set and becomes 0xFFFF0021; 0x01 stays as it is. In later
    // versions bit 5 means only itself.
    if (reader.GetSerializedVersion() == 1 && (value & kOldLayerMaskBit) != 0)
        value |= kOldLayerMaskHighBits;
}
JsonNode LayerMaskForm::Write(JsonWriter& writer, const Value& value)
{
    JsonObjectScope object(writer);
    // Needed for a correct round trip: marked as version 2, a mask of 0x20 reads back as 0x20,
    // where version 1 would widen it to 0xFFFF0020.
    writer.WriteSerializedVersion(kVersionedValueVersion);
    WriteNamed<IntegerForm<uint32_t>>(writer, "m_Bits", value);
    return object.Take();
}

const char* KeyframeForm::TypeName()
{
    return "Keyframe";
}
void KeyframeForm::Read(JsonReader& reader, Value& value)
{
    // Same order as kKeyframeMembers; Write lists the members in this order too.
    float* members[] = {&value.time, &value.value, &value.inSlope, &value.outSlope};
    for (int i = 0; i < 4; ++i)
        ReadNamed<FloatForm>(reader, kKeyframeMembers[i], *members[i]);
}
JsonNode KeyframeForm::Write(JsonWriter& writer, const Value& value)
{
    const float members[] = {value.time, value.value, value.inSlope, value.outSlope};
    // A key carries no version of its own; the curve that holds it writes one.
    return WriteFloats(writer, kKeyframeMembers, 4, members, false);
}

const char* AnimationCurveForm::TypeName()
{
    return "AnimationCurve";
}
void AnimationCurveForm::Read(JsonReader& reader, Value& value)
{
    JsonReadScope saved;
    // When this fails the keys stay as they are, while the infinity modes and rotation order below
    // are still read.
    if (reader.BeginRead("m_Curve", "vector", 0, saved))
    {
        const JsonNode& keys = reader.CurrentNode();
        // An array replaces the key count and fills the keys, null empties the curve, and any
        // other node logs an error and leaves the keys alone.
        if (keys.IsArray())
        {
            Value::KeyframeContainer& curve = value.GetKeys();
            // The old size marks where new slots begin. Going from 2 keys to 4 elements, slots 2
            // and 3 hold no defined content after the resize and are set to zero keys, so a member
            // missing from the JSON cannot leave garbage there. When the curve shrinks, the loop
            // does not run.
            const size_t previous = curve.size();
            curve.resize_uninitialized(keys.Size());
            for (size_t i = previous; i < curve.size(); ++i)
                curve[i] = Keyframe(0.0f, 0.0f);
            for (rapidjson::SizeType i = 0; i < keys.Size(); ++i)
            {
                // Each element is entered and left again, so the next one starts from the reader's
                // position at the array and not inside the previous key.
                const JsonReadScope element = reader.EnterElement(keys[i], KeyframeForm::TypeName());
                KeyframeForm::Read(reader, curve[i]);
                reader.Restore(element);
            }
        }
        else if (keys.IsNull())
            value.GetKeys().clear();
        else
            ErrorString("Unexpected node type.");
        // Pairs with the successful BeginRead and so runs for each kind of node, the error case
        // included.
        reader.EndRead(saved);
    }
    ReadNamed<IntegerForm<int32_t>>(reader, "m_PreInfinity", value.m_PreInfinity);
    ReadNamed<IntegerForm<int32_t>>(reader, "m_PostInfinity", value.m_PostInfinity);
    ReadNamed<IntegerForm<int32_t>>(reader, "m_RotationOrder", value.m_RotationOrder);
    // The keys were changed directly through GetKeys, so whatever the curve cached from the former
    // ones has to be dropped, and only after the last change.
    value.ResetCache();
}
JsonNode AnimationCurveForm::Write(JsonWriter& writer, const Value& value)
{
    JsonObjectScope object(writer);
    writer.WriteSerializedVersion(kVersionedValueVersion);
    const Value::KeyframeContainer& keys = value.GetKeys();
    // The keys are copied into a temporary vector to hand them to WriteElements; the curve itself
    // is not touched.
    WriteElements<KeyframeForm>(writer, "m_Curve", std::vector<Keyframe>(keys.begin(), keys.end()));
    WriteNamed<IntegerForm<int32_t>>(writer, "m_PreInfinity", value.m_PreInfinity);
    WriteNamed<IntegerForm<int32_t>>(writer, "m_PostInfinity", value.m_PostInfinity);
    WriteNamed<IntegerForm<int32_t>>(writer, "m_RotationOrder", value.m_RotationOrder);
    return object.Take();
}

const char* GradientForm::TypeName()
{
    return "GradientNEW";
}
void GradientForm::Read(JsonReader& reader, Value& value)
{
    // Reads each slot whatever the key counts say, as those come later. The name tables have eight
    // entries, so Gradient::kMaxKeys must not exceed 8 unless they grow with it.
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
        ReadNamed<ColorRGBA32Form>(reader, kGradientKeys[i], value.m_Keys[i]);
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
        ReadNamed<IntegerForm<uint16_t>>(reader, kGradientColorTimes[i], value.m_ColorKeyTimes[i]);
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
        ReadNamed<IntegerForm<uint16_t>>(reader, kGradientAlphaTimes[i], value.m_AlphaKeyTimes[i]);
    ReadNamed<IntegerForm<uint8_t>>(reader, "m_NumColorKeys", value.m_NumColorKeys);
    ReadNamed<IntegerForm<uint8_t>>(reader, "m_NumAlphaKeys", value.m_NumAlphaKeys);
    // Both fixes run last, once colours, times and counts are in place, because the JSON may hold
    // any combination of them.
    value.FixColorKeys();
    value.FixAlphaKeys();
}
JsonNode GradientForm::Write(JsonWriter& writer, const Value& value)
{
    JsonObjectScope object(writer);
    // Unused slots are written too, so the object has the same members however few keys the
    // gradient uses; the two counts tell how many matter.
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
        WriteNamed<ColorRGBA32Form>(writer, kGradientKeys[i], value.m_Keys[i]);
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
        WriteNamed<IntegerForm<uint16_t>>(writer, kGradientColorTimes[i], value.m_ColorKeyTimes[i]);
    for (int i = 0; i < Gradient::kMaxKeys; ++i)
        WriteNamed<IntegerForm<uint16_t>>(writer, kGradientAlphaTimes[i], value.m_AlphaKeyTimes[i]);
    WriteNamed<IntegerForm<uint8_t>>(writer, "m_NumColorKeys", value.m_NumColorKeys);
    WriteNamed<IntegerForm<uint8_t>>(writer, "m_NumAlphaKeys", value.m_NumAlphaKeys);
    return object.Take();
}

const char* RectOffsetForm::TypeName()
{
    return "RectOffset";
}
// Whole-number edges in the order left, right, top, bottom; the style form uses this for its
// border, margin, padding and overflow.
void RectOffsetForm::Read(JsonReader& reader, Value& value)
{
    ReadNamed<IntegerForm<int32_t>>(reader, "m_Left", value.left);
    ReadNamed<IntegerForm<int32_t>>(reader, "m_Right", value.right);
    ReadNamed<IntegerForm<int32_t>>(reader, "m_Top", value.top);
    ReadNamed<IntegerForm<int32_t>>(reader, "m_Bottom", value.bottom);
}
JsonNode RectOffsetForm::Write(JsonWriter& writer, const Value& value)
{
    JsonObjectScope object(writer);
    WriteNamed<IntegerForm<int32_t>>(writer, "m_Left", value.left);
    WriteNamed<IntegerForm<int32_t>>(writer, "m_Right", value.right);
    WriteNamed<IntegerForm<int32_t>>(writer, "m_Top", value.top);
    WriteNamed<IntegerForm<int32_t>>(writer, "m_Bottom", value.bottom);
    return object.Take();
}

const char* GUIStyleForm::TypeName()
{
    return "GUIStyle";
}
// Fills the style in place, handing nested parts to the state, offset, font and vector forms. A
// new style member has to be added here and in Write under the same name.
void GUIStyleForm::Read(JsonReader& reader, Value& value)
{
    ReadNamed<StringForm>(reader, "m_Name", value.m_Name);
    // The name table sets the loop's length, and the index picks name and member together: i = 4
    // reads "m_OnNormal" into m_OnNormal. A ninth name would also need a ninth pointer in
    // StyleState.
    for (int i = 0; i < static_cast<int>(std::size(kStyleStates)); ++i)
        ReadNamed<StyleStateForm>(reader, kStyleStates[i], StyleState(value, i));
    for (int i = 0; i < static_cast<int>(std::size(kStyleOffsets)); ++i)
        ReadNamed<RectOffsetForm>(reader, kStyleOffsets[i], StyleOffset(value, i));
    // The font is held as an instance ID, read from the "instanceID" inside the "m_Font" object.
    ReadNamed<FontObjectForm>(reader, "m_Font", value.m_Font);
    ReadNamed<IntegerForm<int32_t>>(reader, "m_FontSize", value.m_FontSize);
    ReadNamed<IntegerForm<int32_t>>(reader, "m_FontStyle", value.m_FontStyle);
    ReadNamed<IntegerForm<int32_t>>(reader, "m_Alignment", value.m_Alignment);
    ReadNamed<BoolForm>(reader, "m_WordWrap", value.m_WordWrap);
    ReadNamed<BoolForm>(reader, "m_RichText", value.m_RichText);
    ReadNamed<IntegerForm<int32_t>>(reader, "m_TextClipping", value.m_TextClipping);
    ReadNamed<IntegerForm<int32_t>>(reader, "m_ImagePosition", value.m_ImagePosition);
    ReadNamed<Vector2fForm>(reader, "m_ContentOffset", value.m_ContentOffset);
    ReadNamed<FloatForm>(reader, "m_FixedWidth", value.m_FixedWidth);
    ReadNamed<FloatForm>(reader, "m_FixedHeight", value.m_FixedHeight);
    ReadNamed<BoolForm>(reader, "m_StretchWidth", value.m_StretchWidth);
    ReadNamed<BoolForm>(reader, "m_StretchHeight", value.m_StretchHeight);
}
JsonNode GUIStyleForm::Write(JsonWriter& writer, const Value& value)
{
    JsonObjectScope object(writer);
    WriteNamed<StringForm>(writer, "m_Name", value.m_Name);
    // The same tables and accessors as in Read, here on a const style, keep names and members
    // paired alike in both directions.
    for (int i = 0; i < static_cast<int>(std::size(kStyleStates)); ++i)
        WriteNamed<StyleStateForm>(writer, kStyleStates[i], StyleState(value, i));
    for (int i = 0; i < static_cast<int>(std::size(kStyleOffsets)); ++i)
        WriteNamed<RectOffsetForm>(writer, kStyleOffsets[i], StyleOffset(value, i));
    WriteNamed<FontObjectForm>(writer, "m_Font", value.m_Font);
    WriteNamed<IntegerForm<int32_t>>(writer, "m_FontSize", value.m_FontSize);
    WriteNamed<IntegerForm<int32_t>>(writer, "m_FontStyle", value.m_FontStyle);
    WriteNamed<IntegerForm<int32_t>>(writer, "m_Alignment", value.m_Alignment);
    WriteNamed<BoolForm>(writer, "m_WordWrap", value.m_WordWrap);
    WriteNamed<BoolForm>(writer, "m_RichText", value.m_RichText);
    WriteNamed<IntegerForm<int32_t>>(writer, "m_TextClipping", value.m_TextClipping);
    WriteNamed<IntegerForm<int32_t>>(writer, "m_ImagePosition", value.m_ImagePosition);
    WriteNamed<Vector2fForm>(writer, "m_ContentOffset", value.m_ContentOffset);
    WriteNamed<FloatForm>(writer, "m_FixedWidth", value.m_FixedWidth);
    WriteNamed<FloatForm>(writer, "m_FixedHeight", value.m_FixedHeight);
    WriteNamed<BoolForm>(writer, "m_StretchWidth", value.m_StretchWidth);
    WriteNamed<BoolForm>(writer, "m_StretchHeight", value.m_StretchHeight);
    return object.Take();
}

// A reference to an engine object, held in memory as nothing but its instance ID, which travels in
// "m_FileID".
const char* ObjectReferenceForm::TypeName()
{
    return "PPtr<$>";
}
void ObjectReferenceForm::Read(JsonReader& reader, Value& value)
{
    // Cleared first, so a missing "m_FileID" gives no reference instead of the old one.
    value = 0;
    ReadNamed<IntegerForm<int32_t>>(reader, "m_FileID", value);
    // The path identifier belongs to stored objects; an instance ID says all there is.
    int64_t pathID = 0;
    // Consumed and then dropped: whatever the path identifier holds has no effect on the result.
    ReadNamed<IntegerForm<int64_t>>(reader, "m_PathID", pathID);
}
JsonNode ObjectReferenceForm::Write(JsonWriter& writer, const Value& value)
{
    JsonObjectScope object(writer);
    WriteNamed<IntegerForm<int32_t>>(writer, "m_FileID", value);
    // Written as 0 each time to keep the two-member shape: instance ID 1234 gives "m_FileID" 1234
    // and "m_PathID" 0.
    WriteNamed<IntegerForm<int64_t>>(writer, "m_PathID", 0);
    return object.Take();
}
