/*
 * Turns bools, float-based structs, arrays and texts into values EncryptedPrefs can hold, and
 * back. An array setter builds a tagged byte record, encodes it as Base64 and stores that text;
 * the getter decodes it, checks length and tag, and rebuilds the elements. Single vectors,
 * rotations and colours travel as short float arrays, while a single bool is kept as a plain
 * integer. Number reads and writes share one static cursor, so it must be reset before each pass
 * over a record, and two passes must not interleave.
 */
#include "Game/Base/SaveData/EncryptedPrefsValues.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/EncryptedPrefs.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"
#include "ScriptAPI/Logging/Debug.h"

#include <cassert>
#include <cstring>
#include <string>

using KestrumEngine::Color;
using KestrumEngine::Quaternion;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using Bytes = corvane::Array<uint8_t>;

// Index of the next byte to read or write. It starts at 1 because byte 0 holds the type tag, which
// is written and checked directly rather than through the cursor.
int32_t EncryptedPrefsValues::s_Cursor = 1;

// Joins the pieces into one UTF-8 line before logging. A null piece, such as a null key, shows as
// "(null)", so reporting a failure does not itself dereference null.
void LogEncryptedPrefsError(std::initializer_list<corvane::String*> pieces)
{
    std::string text;
    for (corvane::String* piece : pieces)
        text += piece != nullptr ? piece->ToUtf8() : std::string("(null)");
    KestrumEngine::Debug::LogError(corvane::String::New(text.c_str()));
}

// Called by the ReadArrayRecord template in the header, which can therefore test a key without
// including EncryptedPrefs.h there.
bool EncryptedPrefsHasKey(corvane::String* key)
{
    return EncryptedPrefs::HasKey(key);
}

namespace
{
corvane::String* T(const char* text)
{
    return corvane::String::New(text);
}

// Copies the collected elements into a new array. An empty vector gives an array of length 0,
// never null, and GetSingle depends on that when it asks for the length straight away.
template<class E>
corvane::Array<E>* ToArray(const std::vector<E>& elements)
{
    auto* array = corvane::Array<E>::New(static_cast<int64_t>(elements.size()));
    for (size_t index = 0; index < elements.size(); ++index)
        array->Data()[index] = elements[index];
    return array;
}

// Builds the answer of the getters' second form when the key is absent. For object pointers, as
// with strings, each slot refers to the same object.
template<class E>
corvane::Array<E>* Filled(E element, int32_t size)
{
    auto* array = corvane::Array<E>::New(size);
    for (int32_t index = 0; index < size; ++index)
        array->Data()[index] = element;
    return array;
}

// The writer and reader of an element of the given number of float components.
template<class E, int N>
void WriteFloats(corvane::Array<E>* values, Bytes* record, int32_t index)
{
    // Views the struct as consecutive floats, so the stored order is the order of the fields in
    // memory. Reordering the fields of E would change the meaning of records already saved.
    const float* components = reinterpret_cast<const float*>(&values->Data()[index]);
    for (int component = 0; component < N; ++component)
        EncryptedPrefsValues::WriteFloat(record, components[component]);
}

// Mirror of WriteFloats: takes N floats from the cursor in the same order. ReadArrayRecord has
// already checked that the record length is a whole number of elements, so these reads stay inside
// it.
template<class E, int N>
void ReadFloats(std::vector<E>& target, Bytes* record)
{
    E element{};
    float* components = reinterpret_cast<float*>(&element);
    for (int component = 0; component < N; ++component)
        components[component] = EncryptedPrefsValues::ReadFloat(record);
    target.push_back(element);
}

template<class E, int N>
bool SetFloatsArray(corvane::String* key, corvane::Array<E>* values, ArrayTypeTag tag)
{
    // Both the float view of an element and the record size, 1 + 4 * N * count bytes, need E to be
    // exactly N floats with no padding. Two three-component elements take 1 + 4 * 3 * 2 = 25
    // bytes.
    static_assert(sizeof(E) == N * sizeof(float));
    return EncryptedPrefsValues::WriteArrayRecord<E>(key, values, tag, N, &WriteFloats<E, N>);
}

template<class E, int N>
corvane::Array<E>* GetFloatsArray(corvane::String* key, ArrayTypeTag tag)
{
    std::vector<E> elements;
    EncryptedPrefsValues::ReadArrayRecord<E>(key, elements, tag, N, &ReadFloats<E, N>);
    return ToArray(elements);
}

// A single value kept as a float array of its N components; fewer stored gives the fallback.
template<class E, int N>
bool SetSingle(corvane::String* key, E value)
{
    // The value is saved under the Float tag, not that of its own type, so ShowArrayType reports
    // "Float" for a single vector. The copy needs E to be exactly N floats, which SetFloatsArray
    // asserts for the same struct types.
    auto* values = corvane::Array<float>::New(N);
    std::memcpy(values->Data(), &value, sizeof(E));
    return EncryptedPrefsValues::SetFloatArray(key, values);
}

template<class E, int N>
E GetSingle(corvane::String* key, E fallback)
{
    // An absent key, a damaged record and a foreign tag each arrive here as an empty array, so
    // they lead to the fallback. A longer float array is accepted, and its first N values are
    // used.
    corvane::Array<float>* values = EncryptedPrefsValues::GetFloatArray(key);
    if (values->get_Length() < N)
        return fallback;
    E value{};
    std::memcpy(&value, values->Data(), sizeof(E));
    return value;
}
}

void EncryptedPrefsValues::ResetCursor()
{
    // Records are written byte by byte in little-endian order, whatever the machine's order.
    s_Cursor = 1;
}

// Puts the low byte first and moves the cursor on by four: 258 becomes the bytes 2, 1, 0, 0. The
// caller must have sized the record, since the assert is gone in builds that define NDEBUG.
void EncryptedPrefsValues::WriteInt(Bytes* record, int32_t value)
{
    assert(s_Cursor + 4 <= record->get_Length());
    // Shifting the unsigned form keeps negative numbers free of sign extension; -1 is written as
    // four bytes of 255.
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        record->Data()[s_Cursor++] = static_cast<uint8_t>(bits >> shift);
}

int32_t EncryptedPrefsValues::ReadInt(Bytes* record)
{
    assert(s_Cursor + 4 <= record->get_Length());
    uint32_t bits = 0;
    // Each byte is widened to 32 unsigned bits before the shift; a plain byte would be promoted to
    // signed int, and a top byte of 128 or more would reach the sign bit.
    for (int shift = 0; shift < 32; shift += 8)
        bits |= static_cast<uint32_t>(record->Data()[s_Cursor++]) << shift;
    return static_cast<int32_t>(bits);
}

void EncryptedPrefsValues::WriteFloat(Bytes* record, float value)
{
    int32_t bits = 0;
    // Copies the bit pattern instead of converting the number, so 1.5 is not cut to 1, and
    // negative zero and NaN bits go into the record unchanged.
    std::memcpy(&bits, &value, 4);
    WriteInt(record, bits);
}

float EncryptedPrefsValues::ReadFloat(Bytes* record)
{
    const int32_t bits = ReadInt(record);
    float value = 0.0f;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Last step of the array setters except the text one. A script exception from encoding or storing
// becomes false without a log entry, so the caller learns of it only through the result.
bool EncryptedPrefsValues::SaveBytes(corvane::String* key, Bytes* bytes)
{
    try
    {
        EncryptedPrefs::SetString(key, System::Convert::ToBase64String(bytes));
        return true;
    }
    catch (const corvane::ScriptThrow&)
    {
        return false;
    }
}

// A null result has already been logged, so ReadArrayRecord and GetBoolArray return on it without
// a second message.
Bytes* EncryptedPrefsValues::LoadBytes(corvane::String* key)
{
    try
    {
        return System::Convert::FromBase64String(EncryptedPrefs::GetString(key));
    }
    catch (const corvane::ScriptThrow&)
    {
        LogEncryptedPrefsError({T(kNotBase64), key});
        return nullptr;
    }
}

const char* EncryptedPrefsValues::TagName(ArrayTypeTag tag)
{
    // These names go into the log messages and the output of ShowArrayType. The return after the
    // switch covers a value cast from a byte outside the enum. ShowArrayType has its own upper
    // bound of 7, which must grow along with any new tag.
    switch (tag)
    {
    case ArrayTypeTag::Float: return "Float";
    case ArrayTypeTag::Int: return "Int";
    case ArrayTypeTag::Bool: return "Bool";
    case ArrayTypeTag::String: return "String";
    case ArrayTypeTag::Vector2: return "Vector2";
    case ArrayTypeTag::Vector3: return "Vector3";
    case ArrayTypeTag::Quaternion: return "Quaternion";
    case ArrayTypeTag::Color: return "Color";
    }
    return "unknown";
}

// ---- single values ----

bool EncryptedPrefsValues::SetBool(corvane::String* key, bool value)
{
    try
    {
        EncryptedPrefs::SetInt(key, value ? 1 : 0);
        return true;
    }
    catch (const corvane::ScriptThrow&)
    {
        return false;
    }
}

bool EncryptedPrefsValues::GetBool(corvane::String* key)
{
    // Only a stored 1 reads as true; any other number, such as 2 or -1, reads as false.
    return EncryptedPrefs::GetInt(key) == 1;
}

bool EncryptedPrefsValues::GetBool(corvane::String* key, bool defaultValue)
{
    // The key is tested first because the one-argument form returns a plain bool and cannot tell a
    // stored false from an absent key.
    return EncryptedPrefs::HasKey(key) ? GetBool(key) : defaultValue;
}

bool EncryptedPrefsValues::SetVector2(corvane::String* key, Vector2 value)
{
    return SetSingle<Vector2, 2>(key, value);
}

Vector2 EncryptedPrefsValues::GetVector2(corvane::String* key)
{
    return GetSingle<Vector2, 2>(key, Vector2(0.0f, 0.0f));
}

Vector2 EncryptedPrefsValues::GetVector2(corvane::String* key, Vector2 defaultValue)
{
    // The caller's default covers an absent key only. When the key exists but its record is
    // damaged or too short, the result is the (0, 0) of the one-argument form; the other struct
    // getters follow the same pattern with their own fallbacks.
    return EncryptedPrefs::HasKey(key) ? GetVector2(key) : defaultValue;
}

bool EncryptedPrefsValues::SetVector3(corvane::String* key, Vector3 value)
{
    return SetSingle<Vector3, 3>(key, value);
}

Vector3 EncryptedPrefsValues::GetVector3(corvane::String* key)
{
    return GetSingle<Vector3, 3>(key, Vector3(0.0f, 0.0f, 0.0f));
}

Vector3 EncryptedPrefsValues::GetVector3(corvane::String* key, Vector3 defaultValue)
{
    return EncryptedPrefs::HasKey(key) ? GetVector3(key) : defaultValue;
}

bool EncryptedPrefsValues::SetQuaternion(corvane::String* key, Quaternion value)
{
    return SetSingle<Quaternion, 4>(key, value);
}

Quaternion EncryptedPrefsValues::GetQuaternion(corvane::String* key)
{
    // The fallback is the identity rotation. Four zeros would not describe a rotation.
    return GetSingle<Quaternion, 4>(key, Quaternion(0.0f, 0.0f, 0.0f, 1.0f));
}

Quaternion EncryptedPrefsValues::GetQuaternion(corvane::String* key, Quaternion defaultValue)
{
    return EncryptedPrefs::HasKey(key) ? GetQuaternion(key) : defaultValue;
}

bool EncryptedPrefsValues::SetColor(corvane::String* key, Color value)
{
    return SetSingle<Color, 4>(key, value);
}

Color EncryptedPrefsValues::GetColor(corvane::String* key)
{
    // The fallback has zero alpha as well, so an unreadable colour comes back as transparent black
    // rather than opaque black.
    return GetSingle<Color, 4>(key, Color(0.0f, 0.0f, 0.0f, 0.0f));
}

Color EncryptedPrefsValues::GetColor(corvane::String* key, Color defaultValue)
{
    return EncryptedPrefs::HasKey(key) ? GetColor(key) : defaultValue;
}

// ---- component arrays ----

bool EncryptedPrefsValues::SetFloatArray(corvane::String* key, corvane::Array<float>* values)
{
    // SetSingle also stores through here, so a change to the float record changes how single
    // vectors, rotations and colours are saved.
    return SetFloatsArray<float, 1>(key, values, ArrayTypeTag::Float);
}

corvane::Array<float>* EncryptedPrefsValues::GetFloatArray(corvane::String* key)
{
    return GetFloatsArray<float, 1>(key, ArrayTypeTag::Float);
}

corvane::Array<float>* EncryptedPrefsValues::GetFloatArray(corvane::String* key, float element, int32_t size)
{
    // The size is promised only for an absent key. A present but unreadable record gives an empty
    // array, and a sound one keeps its stored length, so callers should check the length before
    // indexing.
    return EncryptedPrefs::HasKey(key) ? GetFloatArray(key) : Filled(element, size);
}

bool EncryptedPrefsValues::SetIntArray(corvane::String* key, corvane::Array<int32_t>* values)
{
    // Integers use the same four-byte layout as one-component floats. The tag alone tells the two
    // apart, and it stops float bits from being read back as integers.
    return WriteArrayRecord<int32_t>(
        key, values, ArrayTypeTag::Int, 1,
        [](corvane::Array<int32_t>* array, Bytes* record, int32_t index) { WriteInt(record, array->Data()[index]); });
}

corvane::Array<int32_t>* EncryptedPrefsValues::GetIntArray(corvane::String* key)
{
    std::vector<int32_t> elements;
    ReadArrayRecord<int32_t>(key, elements, ArrayTypeTag::Int, 1,
                             [](std::vector<int32_t>& target, Bytes* record) { target.push_back(ReadInt(record)); });
    return ToArray(elements);
}

corvane::Array<int32_t>* EncryptedPrefsValues::GetIntArray(corvane::String* key, int32_t element, int32_t size)
{
    return EncryptedPrefs::HasKey(key) ? GetIntArray(key) : Filled(element, size);
}

bool EncryptedPrefsValues::SetVector2Array(corvane::String* key, corvane::Array<Vector2>* values)
{
    return SetFloatsArray<Vector2, 2>(key, values, ArrayTypeTag::Vector2);
}

corvane::Array<Vector2>* EncryptedPrefsValues::GetVector2Array(corvane::String* key)
{
    return GetFloatsArray<Vector2, 2>(key, ArrayTypeTag::Vector2);
}

corvane::Array<Vector2>* EncryptedPrefsValues::GetVector2Array(corvane::String* key, Vector2 element, int32_t size)
{
    return EncryptedPrefs::HasKey(key) ? GetVector2Array(key) : Filled(element, size);
}

bool EncryptedPrefsValues::SetVector3Array(corvane::String* key, corvane::Array<Vector3>* values)
{
    return SetFloatsArray<Vector3, 3>(key, values, ArrayTypeTag::Vector3);
}

corvane::Array<Vector3>* EncryptedPrefsValues::GetVector3Array(corvane::String* key)
{
    return GetFloatsArray<Vector3, 3>(key, ArrayTypeTag::Vector3);
}

corvane::Array<Vector3>* EncryptedPrefsValues::GetVector3Array(corvane::String* key, Vector3 element, int32_t size)
{
    return EncryptedPrefs::HasKey(key) ? GetVector3Array(key) : Filled(element, size);
}

bool EncryptedPrefsValues::SetQuaternionArray(corvane::String* key, corvane::Array<Quaternion>* values)
{
    return SetFloatsArray<Quaternion, 4>(key, values, ArrayTypeTag::Quaternion);
}

corvane::Array<Quaternion>* EncryptedPrefsValues::GetQuaternionArray(corvane::String* key)
{
    return GetFloatsArray<Quaternion, 4>(key, ArrayTypeTag::Quaternion);
}

corvane::Array<Quaternion>* EncryptedPrefsValues::GetQuaternionArray(corvane::String* key, Quaternion element,
                                                                     int32_t size)
{
    return EncryptedPrefs::HasKey(key) ? GetQuaternionArray(key) : Filled(element, size);
}

bool EncryptedPrefsValues::SetColorArray(corvane::String* key, corvane::Array<Color>* values)
{
    return SetFloatsArray<Color, 4>(key, values, ArrayTypeTag::Color);
}

corvane::Array<Color>* EncryptedPrefsValues::GetColorArray(corvane::String* key)
{
    return GetFloatsArray<Color, 4>(key, ArrayTypeTag::Color);
}

corvane::Array<Color>* EncryptedPrefsValues::GetColorArray(corvane::String* key, Color element, int32_t size)
{
    return EncryptedPrefs::HasKey(key) ? GetColorArray(key) : Filled(element, size);
}

// ---- bools ----

bool EncryptedPrefsValues::SetBoolArray(corvane::String* key, corvane::Array<bool>* values)
{
    const int32_t count = corvane::Required(values).get_Length();
    if (count == 0)
    {
        LogEncryptedPrefsError({T(kEmptyArrayLead), T("Bool"), T(kEmptyArrayTail), key});
        return false;
    }
    // One tag byte, four count bytes, then the bits rounded up to whole bytes. Ten flags need 5 +
    // 17 / 8 = 7 bytes.
    Bytes* record = Bytes::New(5 + (static_cast<int64_t>(count) + 7) / 8);
    record->Data()[0] = static_cast<uint8_t>(ArrayTypeTag::Bool);
    // Flag i goes to byte 5 + i / 8, lowest bit first: flag 9 is bit 1 of byte 6. Only true flags
    // are written, so the step needs the new record to start out zeroed.
    for (int32_t index = 0; index < count; ++index)
        if (values->Data()[index])
            record->Data()[5 + index / 8] |= static_cast<uint8_t>(1u << (index % 8));
    // The flags were placed by index, so the cursor serves only the count, which lands in bytes 1
    // to 4. The count must be stored because the padding bits of the last byte look just like
    // false flags.
    ResetCursor();
    WriteInt(record, count);
    return SaveBytes(key, record);
}

corvane::Array<bool>* EncryptedPrefsValues::GetBoolArray(corvane::String* key)
{
    if (!EncryptedPrefs::HasKey(key))
        return corvane::Array<bool>::New(0);
    Bytes* record = LoadBytes(key);
    if (record == nullptr)
        return corvane::Array<bool>::New(0);
    // Six bytes is the smallest record the setter makes: tag, count and one byte of flags, since
    // an empty array is refused. The check also keeps the tag and count reads below within bounds.
    if (record->get_Length() < 6)
    {
        LogEncryptedPrefsError({T(kBadLength), key});
        return corvane::Array<bool>::New(0);
    }
    if (record->Data()[0] != static_cast<uint8_t>(ArrayTypeTag::Bool))
    {
        LogEncryptedPrefsError({key, T(kWrongTagLead), T("Bool"), T(kWrongTagTail)});
        return corvane::Array<bool>::New(0);
    }
    ResetCursor();
    const int32_t count = ReadInt(record);
    // A count the stored bits cannot hold is damage, not a size to allocate.
    const int64_t bitsStored = 8 * (static_cast<int64_t>(record->get_Length()) - 5);
    // A 7-byte record holds 16 bits, so a count of 10 passes and 17 is refused. This bound also
    // keeps the loop below from reading past the record.
    if (count < 0 || count > bitsStored)
    {
        LogEncryptedPrefsError({T(kBadBoolCount), key});
        return corvane::Array<bool>::New(0);
    }
    auto* values = corvane::Array<bool>::New(count);
    for (int32_t index = 0; index < count; ++index)
        values->Data()[index] = ((record->Data()[5 + index / 8] >> (index % 8)) & 1) != 0;
    return values;
}

corvane::Array<bool>* EncryptedPrefsValues::GetBoolArray(corvane::String* key, bool element, int32_t size)
{
    return EncryptedPrefs::HasKey(key) ? GetBoolArray(key) : Filled(element, size);
}

// ---- texts ----

bool EncryptedPrefsValues::SetStringArray(corvane::String* key, corvane::Array<corvane::String*>* values)
{
    const int32_t count = corvane::Required(values).get_Length();
    if (count == 0)
    {
        LogEncryptedPrefsError({T(kEmptyArrayLead), T("String"), T(kEmptyArrayTail), key});
        return false;
    }
    // The header holds the tag and then one length byte per text. For "ab" and "c" it is 3, 2, 1,
    // which encodes to "AwIB", and the stored value is "AwIB|abc".
    Bytes* header = Bytes::New(static_cast<int64_t>(count) + 1);
    header->Data()[0] = static_cast<uint8_t>(ArrayTypeTag::String);
    ResetCursor();
    std::u16string joined;
    for (int32_t index = 0; index < count; ++index)
    {
        corvane::String* text = values->Data()[index];
        // A length has to fit one byte, so 255 code units is the limit. One bad text rejects the
        // whole array before anything is stored, leaving the earlier value under the key as it
        // was.
        if (text == nullptr || text->get_Length() >= 256)
        {
            LogEncryptedPrefsError({T(kBadText), key});
            return false;
        }
        // The cursor walks the header here, starting at byte 1 after the reset, and advances by
        // one byte per text rather than four.
        header->Data()[s_Cursor++] = static_cast<uint8_t>(text->get_Length());
        joined.append(text->GetChars(), static_cast<size_t>(text->get_Length()));
    }
    try
    {
        std::u16string stored;
        corvane::String* headerText = System::Convert::ToBase64String(header);
        stored.append(headerText->GetChars(), static_cast<size_t>(headerText->get_Length()));
        // The Base64 alphabet has no '|', so the first one in the stored value always ends the
        // header. The texts may contain '|' themselves, because they are cut by length and not by
        // searching.
        stored.push_back(kTextSeparator);
        stored += joined;
        EncryptedPrefs::SetString(key, corvane::String::NewUtf16(stored.data(), stored.size()));
        return true;
    }
    catch (const corvane::ScriptThrow&)
    {
        return false;
    }
}

corvane::Array<corvane::String*>* EncryptedPrefsValues::GetStringArray(corvane::String* key)
{
    auto* none = corvane::Array<corvane::String*>::New(0);
    if (!EncryptedPrefs::HasKey(key))
        return none;
    corvane::String* stored = EncryptedPrefs::GetString(key);
    const std::u16string text(stored->GetChars(), static_cast<size_t>(stored->get_Length()));
    const size_t separator = text.find(kTextSeparator);
    // The smallest header the setter writes is two bytes, which Base64 turns into four characters,
    // so a separator at index 3 or earlier cannot follow a valid header.
    if (separator == std::u16string::npos || separator <= 3)
    {
        LogEncryptedPrefsError({T(kBadTextRecord), key});
        return none;
    }
    Bytes* header = nullptr;
    try
    {
        header = System::Convert::FromBase64String(corvane::String::NewUtf16(text.data(), separator));
    }
    catch (const corvane::ScriptThrow&)
    {
        LogEncryptedPrefsError({T(kNotBase64), key});
        return none;
    }
    if (header->get_Length() == 0 || header->Data()[0] != static_cast<uint8_t>(ArrayTypeTag::String))
    {
        LogEncryptedPrefsError({key, T(kWrongTagLead), T("String"), T(kWrongTagTail)});
        return none;
    }
    // The header has one byte per text after the tag, so its length less one is the number of
    // texts; no separate count is stored.
    auto* values = corvane::Array<corvane::String*>::New(header->get_Length() - 1);
    size_t position = separator + 1;
    for (int32_t index = 1; index < header->get_Length(); ++index)
    {
        const size_t length = header->Data()[index];
        // Checked before each cut so that a shortened value cannot cause a read past its end.
        // Texts already rebuilt are dropped and the empty array is returned, so callers never see
        // a half-filled result.
        if (position + length > text.size())
        {
            LogEncryptedPrefsError({T(kBadTextRecord), key});
            return none;
        }
        // Lengths count UTF-16 code units, matching get_Length in the setter. For "AwIB|abc" the
        // cuts start at 5 and 7 and give "ab" and "c". A zero length gives an empty text and
        // leaves the position in place.
        values->Data()[index - 1] = corvane::String::NewUtf16(text.data() + position, length);
        position += length;
    }
    return values;
}

corvane::Array<corvane::String*>* EncryptedPrefsValues::GetStringArray(corvane::String* key, corvane::String* element,
                                                                       int32_t size)
{
    return EncryptedPrefs::HasKey(key) ? GetStringArray(key) : Filled(element, size);
}

// Reads only the tag and does not check the rest of the record. It reports "none" for an absent
// key and "unknown" when the value does not decode, decodes to nothing or has a tag above 7.
void EncryptedPrefsValues::ShowArrayType(corvane::String* key)
{
    std::string name = "none";
    if (EncryptedPrefs::HasKey(key))
    {
        corvane::String* stored = EncryptedPrefs::GetString(key);
        const std::u16string text(stored->GetChars(), static_cast<size_t>(stored->get_Length()));
        const size_t separator = text.find(kTextSeparator);
        try
        {
            // Only the part before the separator is Base64 in a text record, so it is cut off
            // first. The other array records contain no '|' and are decoded whole.
            Bytes* record = System::Convert::FromBase64String(
                separator == std::u16string::npos ? stored : corvane::String::NewUtf16(text.data(), separator));
            name = record->get_Length() > 0 && record->Data()[0] <= 7
                       ? TagName(static_cast<ArrayTypeTag>(record->Data()[0]))
                       : "unknown";
        }
        catch (const corvane::ScriptThrow&)
        {
            name = "unknown";
        }
    }
    const std::string line = std::string(kShowLead) + key->ToUtf8() + kShowMiddle + name + kShowTail;
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}

// Defines the class for the Corvane runtime and lists five of its static methods: four array
// setters and ShowArrayType.
CORVANE_DEFINE_CLASS(EncryptedPrefsValues, GameAssembly, "", "EncryptedPrefsValues",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(SetFloatArray),
                     CORVANE_METHOD(SetIntArray), CORVANE_METHOD(SetBoolArray), CORVANE_METHOD(SetStringArray),
                     CORVANE_METHOD(ShowArrayType))
