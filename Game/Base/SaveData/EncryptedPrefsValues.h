#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

// The first byte of every array record.
enum class ArrayTypeTag : uint8_t
{
    Float = 0,
    Int = 1,
    Bool = 2,
    String = 3,
    Vector2 = 4,
    Vector3 = 5,
    Quaternion = 6,
    Color = 7,
};

// Booleans, vectors, rotations, colours and arrays of them kept through EncryptedPrefs. An array is
// a record (the tag byte, then each element's components as little-endian 4-byte values; bools
// packed eight to a byte behind a count; texts behind a Base64 header of their lengths) stored as
// Base64 text. A damaged or foreign record is logged, naming the key, and reads as an empty array.
// Main thread only: the byte cursor is shared.
class EncryptedPrefsValues : public corvane::Object
{
    CORVANE_CLASS(EncryptedPrefsValues, corvane::Object)

    using Bytes = corvane::Array<uint8_t>;

    // True when stored; false when anything went wrong on the way (logged or swallowed).
    static bool SetBool(corvane::String* key, bool value);
    static bool GetBool(corvane::String* key);
    static bool GetBool(corvane::String* key, bool defaultValue);

    static bool SetVector2(corvane::String* key, KestrumEngine::Vector2 value);
    static KestrumEngine::Vector2 GetVector2(corvane::String* key);
    static KestrumEngine::Vector2 GetVector2(corvane::String* key, KestrumEngine::Vector2 defaultValue);
    static bool SetVector3(corvane::String* key, KestrumEngine::Vector3 value);
    static KestrumEngine::Vector3 GetVector3(corvane::String* key);
    static KestrumEngine::Vector3 GetVector3(corvane::String* key, KestrumEngine::Vector3 defaultValue);
    static bool SetQuaternion(corvane::String* key, KestrumEngine::Quaternion value);
    static KestrumEngine::Quaternion GetQuaternion(corvane::String* key);
    static KestrumEngine::Quaternion GetQuaternion(corvane::String* key, KestrumEngine::Quaternion defaultValue);
    static bool SetColor(corvane::String* key, KestrumEngine::Color value);
    static KestrumEngine::Color GetColor(corvane::String* key);
    static KestrumEngine::Color GetColor(corvane::String* key, KestrumEngine::Color defaultValue);

    // Each getter's second form answers, for an absent key, a new array of the size filled with the
    // element.
    static bool SetFloatArray(corvane::String* key, corvane::Array<float>* values);
    static corvane::Array<float>* GetFloatArray(corvane::String* key);
    static corvane::Array<float>* GetFloatArray(corvane::String* key, float element, int32_t size);
    static bool SetIntArray(corvane::String* key, corvane::Array<int32_t>* values);
    static corvane::Array<int32_t>* GetIntArray(corvane::String* key);
    static corvane::Array<int32_t>* GetIntArray(corvane::String* key, int32_t element, int32_t size);
    static bool SetVector2Array(corvane::String* key, corvane::Array<KestrumEngine::Vector2>* values);
    static corvane::Array<KestrumEngine::Vector2>* GetVector2Array(corvane::String* key);
    static corvane::Array<KestrumEngine::Vector2>* GetVector2Array(corvane::String* key, KestrumEngine::Vector2 element,
                                                                   int32_t size);
    static bool SetVector3Array(corvane::String* key, corvane::Array<KestrumEngine::Vector3>* values);
    static corvane::Array<KestrumEngine::Vector3>* GetVector3Array(corvane::String* key);
    static corvane::Array<KestrumEngine::Vector3>* GetVector3Array(corvane::String* key, KestrumEngine::Vector3 element,
                                                                   int32_t size);
    static bool SetQuaternionArray(corvane::String* key, corvane::Array<KestrumEngine::Quaternion>* values);
    static corvane::Array<KestrumEngine::Quaternion>* GetQuaternionArray(corvane::String* key);
    static corvane::Array<KestrumEngine::Quaternion>* GetQuaternionArray(corvane::String* key,
                                                                         KestrumEngine::Quaternion element,
                                                                         int32_t size);
    static bool SetColorArray(corvane::String* key, corvane::Array<KestrumEngine::Color>* values);
    static corvane::Array<KestrumEngine::Color>* GetColorArray(corvane::String* key);
    static corvane::Array<KestrumEngine::Color>* GetColorArray(corvane::String* key, KestrumEngine::Color element,
                                                               int32_t size);
    static bool SetBoolArray(corvane::String* key, corvane::Array<bool>* values);
    static corvane::Array<bool>* GetBoolArray(corvane::String* key);
    static corvane::Array<bool>* GetBoolArray(corvane::String* key, bool element, int32_t size);
    // Every text must be shorter than 256 code units; a null text is refused.
    static bool SetStringArray(corvane::String* key, corvane::Array<corvane::String*>* values);
    static corvane::Array<corvane::String*>* GetStringArray(corvane::String* key);
    static corvane::Array<corvane::String*>* GetStringArray(corvane::String* key, corvane::String* element,
                                                            int32_t size);

    // Logs the tag name of the record stored under the key.
    static void ShowArrayType(corvane::String* key);
    static const char* TagName(ArrayTypeTag tag);

    // The shared record steps. A null array raises; an empty one is logged and refused (false,
    // nothing stored). The writer puts one element's components at the cursor.
    template<class E>
    using ElementWriter = std::function<void(corvane::Array<E>* values, Bytes* record, int32_t index)>;
    template<class E>
    using ElementReader = std::function<void(std::vector<E>& target, Bytes* record)>;
    template<class E>
    static bool WriteArrayRecord(corvane::String* key, corvane::Array<E>* values, ArrayTypeTag tag, int32_t components,
                                 const ElementWriter<E>& writer);
    // Appends the stored elements to the target; an absent key leaves it untouched, a damaged or
    // foreign record is logged and adds nothing.
    template<class E>
    static void ReadArrayRecord(corvane::String* key, std::vector<E>& target, ArrayTypeTag tag, int32_t components,
                                const ElementReader<E>& reader);

    static void ResetCursor();
    static bool SaveBytes(corvane::String* key, Bytes* bytes);
    static void WriteInt(Bytes* record, int32_t value);
    static int32_t ReadInt(Bytes* record);
    static void WriteFloat(Bytes* record, float value);
    static float ReadFloat(Bytes* record);
    // The record under the key decoded, or null (logged, naming the key) when it is not Base64 or
    // cannot be read.
    static Bytes* LoadBytes(corvane::String* key);

    static constexpr char16_t kTextSeparator = u'|';
    static constexpr char kEmptyArrayLead[] = "EncryptedPrefsValues: refusing to store an empty ";
    static constexpr char kEmptyArrayTail[] = " array under key ";
    static constexpr char kBadLength[] = "EncryptedPrefsValues: the record's length does not fit, key ";
    static constexpr char kWrongTagLead[] = ": the record is not of type ";
    static constexpr char kWrongTagTail[] = " (left as it is)";
    static constexpr char kNotBase64[] = "EncryptedPrefsValues: the record is not Base64, key ";
    static constexpr char kBadBoolCount[] = "EncryptedPrefsValues: the bool record's count does not fit, key ";
    static constexpr char kBadText[] = "EncryptedPrefsValues: a null text or one of 256 or more code units, key ";
    static constexpr char kBadTextRecord[] = "EncryptedPrefsValues: the text record is damaged, key ";
    static constexpr char kShowLead[] = "EncryptedPrefsValues: the record under ";
    static constexpr char kShowMiddle[] = " is of type ";
    static constexpr char kShowTail[] = ".";

    static int32_t s_Cursor;
};

// Logs an error made of the pieces, in order.
void LogEncryptedPrefsError(std::initializer_list<corvane::String*> pieces);
bool EncryptedPrefsHasKey(corvane::String* key);

template<class E>
bool EncryptedPrefsValues::WriteArrayRecord(corvane::String* key, corvane::Array<E>* values, ArrayTypeTag tag,
                                            int32_t components, const ElementWriter<E>& writer)
{
    const int32_t count = corvane::Required(values).get_Length();
    if (count == 0)
    {
        LogEncryptedPrefsError({corvane::String::New(kEmptyArrayLead), corvane::String::New(TagName(tag)),
                                corvane::String::New(kEmptyArrayTail), key});
        return false;
    }
    Bytes* record = Bytes::New(1 + 4 * static_cast<int64_t>(components) * count);
    record->Data()[0] = static_cast<uint8_t>(tag);
    ResetCursor();
    for (int32_t index = 0; index < values->get_Length(); ++index)
        writer(values, record, index);
    return SaveBytes(key, record);
}

template<class E>
void EncryptedPrefsValues::ReadArrayRecord(corvane::String* key, std::vector<E>& target, ArrayTypeTag tag,
                                           int32_t components, const ElementReader<E>& reader)
{
    if (!EncryptedPrefsHasKey(key))
        return;
    Bytes* record = LoadBytes(key);
    if (record == nullptr)
        return;
    const int32_t unit = 4 * components;
    const int32_t length = record->get_Length();
    if (length == 0 || (length - 1) % unit != 0)
    {
        LogEncryptedPrefsError({corvane::String::New(kBadLength), key});
        return;
    }
    if (record->Data()[0] != static_cast<uint8_t>(tag))
    {
        LogEncryptedPrefsError({key, corvane::String::New(kWrongTagLead), corvane::String::New(TagName(tag)),
                                corvane::String::New(kWrongTagTail)});
        return;
    }
    ResetCursor();
    const int32_t count = (length - 1) / unit;
    for (int32_t index = 0; index < count; ++index)
        reader(target, record);
}
