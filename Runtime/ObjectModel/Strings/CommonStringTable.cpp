/*
 * Holds the shared name buffer and answers whether a text equals one of its names. A lookup first
 * accepts pointers already inside the buffer, then tests a bit filter on the text's first two
 * bytes, then hashes the text and compares it within one of nineteen buckets. The index stores
 * pointers into the buffer rather than copies, so a hit hands back an address that
 * IsCommonStringPointer recognises. The index is filled in its constructor and Find only reads it;
 * it must stay unchanged afterwards for lookups to need no lock.
 */
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"

#include <cstring>

// Order and spelling fix the stored offsets: the first four entries take 5, 14, 15 and 15 bytes
// with their NULs, so "Array" starts at 49, the value of kCommonArray. Inserting, removing or
// resizing an entry shifts every later one. The NUL that ends the whole literal follows the one
// written after the last name and supplies the empty string at byte 1057.
const char CommonStringTable[kCommonStringTableSize] = "AABB\0"
                                                       "AnimationClip\0"
                                                       "AnimationCurve\0"
                                                       "AnimationState\0"
                                                       "Array\0"
                                                       "Base\0"
                                                       "BitField\0"
                                                       "bitset\0"
                                                       "bool\0"
                                                       "char\0"
                                                       "ColorRGBA\0"
                                                       "Component\0"
                                                       "data\0"
                                                       "deque\0"
                                                       "double\0"
                                                       "dynamic_array\0"
                                                       "FastPropertyName\0"
                                                       "first\0"
                                                       "float\0"
                                                       "Font\0"
                                                       "GameObject\0"
                                                       "Generic Corvane\0"
                                                       "GradientNEW\0"
                                                       "GUID\0"
                                                       "GUIStyle\0"
                                                       "int\0"
                                                       "list\0"
                                                       "long long\0"
                                                       "map\0"
                                                       "Matrix4x4f\0"
                                                       "MdFour\0"
                                                       "CorvaneBehaviour\0"
                                                       "CorvaneScript\0"
                                                       "m_ByteSize\0"
                                                       "m_Curve\0"
                                                       "m_EditorClassIdentifier\0"
                                                       "m_EditorHideFlags\0"
                                                       "m_Enabled\0"
                                                       "m_ExtensionPtr\0"
                                                       "m_GameObject\0"
                                                       "m_Index\0"
                                                       "m_IsArray\0"
                                                       "m_IsStatic\0"
                                                       "m_MetaFlag\0"
                                                       "m_Name\0"
                                                       "m_ObjectHideFlags\0"
                                                       "m_PrefabInternal\0"
                                                       "m_PrefabParentObject\0"
                                                       "m_Script\0"
                                                       "m_StaticEditorFlags\0"
                                                       "m_Type\0"
                                                       "m_Version\0"
                                                       "Object\0"
                                                       "pair\0"
                                                       "PPtr<Component>\0"
                                                       "PPtr<GameObject>\0"
                                                       "PPtr<Material>\0"
                                                       "PPtr<CorvaneBehaviour>\0"
                                                       "PPtr<CorvaneScript>\0"
                                                       "PPtr<Object>\0"
                                                       "PPtr<Prefab>\0"
                                                       "PPtr<Sprite>\0"
                                                       "PPtr<TextAsset>\0"
                                                       "PPtr<Texture>\0"
                                                       "PPtr<Texture2D>\0"
                                                       "PPtr<Transform>\0"
                                                       "Prefab\0"
                                                       "Quaternionf\0"
                                                       "Rectf\0"
                                                       "RectInt\0"
                                                       "RectOffset\0"
                                                       "second\0"
                                                       "set\0"
                                                       "short\0"
                                                       "size\0"
                                                       "SInt16\0"
                                                       "SInt32\0"
                                                       "SInt64\0"
                                                       "SInt8\0"
                                                       "staticvector\0"
                                                       "string\0"
                                                       "TextAsset\0"
                                                       "TextMesh\0"
                                                       "Texture\0"
                                                       "Texture2D\0"
                                                       "Transform\0"
                                                       "TypelessData\0"
                                                       "UInt16\0"
                                                       "UInt32\0"
                                                       "UInt64\0"
                                                       "UInt8\0"
                                                       "unsigned int\0"
                                                       "unsigned long long\0"
                                                       "unsigned short\0"
                                                       "vector\0"
                                                       "Vector2f\0"
                                                       "Vector3f\0"
                                                       "Vector4f\0"
                                                       "m_ScriptingClassIdentifier\0";

// Needs a non-null, NUL-terminated text; an empty one hashes to 0. Each byte is added after the
// hash moves up four bits: "int" (105, 110, 116) goes 105, 1790, 28756, which lands in bucket
// 28756 % 19 = 9.
uint32_t HashCommonString(const char* text)
{
    uint32_t hash = 0;
    for (const char* cursor = text; *cursor != '\0'; ++cursor)
    {
        // The cast through int8_t makes bytes above 127 negative even where plain char is
        // unsigned, so the hash is the same on every platform. The byte 0xE9 adds -23, which from
        // a zero hash wraps to 0xFFFFFFE9.
        hash = hash * 16 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*cursor)));
        // The top four bits are folded into bits 4 to 7 and cleared, so the hash stays below 2^28
        // and the next multiplication by 16 loses nothing. For 0xFFFFFFE9 the top is 15 and the
        // result is 0x0FFFFF19.
        const uint32_t top = hash >> 28;
        hash ^= (top << 28) ^ (top << 4);
    }
    return hash;
}

namespace
{
// Nineteen buckets of {hash, text} over the buffer, filled once and read without a lock.
class CommonStringIndex
{
public:
    static constexpr uint32_t kBucketCount = 19;

    // The whole hash is kept beside the pointer so that entries sharing a bucket can be told apart
    // without reading their text.
    struct Entry
    {
        uint32_t hash;
        const char* text;
    };

    CommonStringIndex()
    {
        for (dynamic_array<Entry>& bucket : m_Buckets)
            bucket.set_memory_label(MemoryLabel::String);
        // Every name in buffer order, the final empty string included.
        for (size_t offset = 0; offset < kCommonStringTableSize;)
        {
            const char* text = CommonStringTable + offset;
            const uint32_t hash = HashCommonString(text);
            m_Buckets[hash % kBucketCount].push_back(Entry{hash, text});
            const uint32_t bit = FilterBit(text);
            m_Filter[bit / 64] |= uint64_t(1) << (bit % 64);
            // Steps over the name and its NUL. At offset 1057 the empty string has length 0, so
            // the step is one byte and the loop ends exactly at 1058; that last entry has hash 0
            // and sits in bucket 0.
            offset += strlen(text) + 1;
        }
        for (dynamic_array<Entry>& bucket : m_Buckets)
        {
            // Appending can leave spare capacity in a bucket. Since nothing is added later, each
            // bucket is copied into an array reserved for its final count, which then replaces it.
            dynamic_array<Entry> exact(MemoryLabel::String);
            exact.reserve(bucket.size());
            exact.assign(bucket.begin(), bucket.end());
            bucket = std::move(exact);
        }
    }

    const char* Find(const char* text) const
    {
        // Most texts looked up are names of single objects, never common: a text that starts
        // unlike every common name is refused before it is hashed.
        const uint32_t bit = FilterBit(text);
        // A clear bit proves the text is not common. A set bit proves nothing, because different
        // beginnings can share a bit, so the full lookup still has to follow.
        if (((m_Filter[bit / 64] >> (bit % 64)) & 1) == 0)
            return nullptr;
        const uint32_t hash = HashCommonString(text);
        for (const Entry& entry : m_Buckets[hash % kBucketCount])
        {
            // Different texts can have the same hash, so strcmp decides. The pointer returned is
            // the buffer's, not the caller's.
            if (entry.hash == hash && strcmp(entry.text, text) == 0)
                return entry.text;
        }
        return nullptr;
    }

private:
    static constexpr uint32_t kFilterBits = 4096;

    // The filter bit of a text's first two bytes (the second is not read past a terminating NUL).
    static uint32_t FilterBit(const char* text)
    {
        const uint32_t first = static_cast<uint8_t>(text[0]);
        const uint32_t second = first != 0 ? static_cast<uint8_t>(text[1]) : 0;
        // The first byte contributes at most 255 * 16 = 4080 and the second only touches the low
        // eight bits, so the value stays within 0 to 4095. "int" gives 1680 ^ 110 = 1790, which is
        // bit 62 of word 27.
        return ((first << 4) ^ second) % kFilterBits;
    }

    dynamic_array<Entry> m_Buckets[kBucketCount];
    // The filter bits of the common names: a text whose bit is clear is not common.
    uint64_t m_Filter[kFilterBits / 64] = {};
};

RuntimeStatic<CommonStringIndex> s_CommonStringIndex(MemoryLabel::String, 16, "CommonStringIndex", nullptr,
                                                     kRuntimeStaticCreateOnInitialize, 0);
}

// Null comes back for a null text, for a text that is not common and when no index can be had, so
// a caller must be ready to keep its own copy.
const char* FindCommonString(const char* text)
{
    if (text == nullptr)
        return nullptr;
    // Only the address is checked, so a pointer into the middle of a name is returned as it is:
    // CommonStringTable + 50 reads "rray" and comes back without a lookup.
    if (IsCommonStringPointer(text))
        return text;
    // Built at start-up; a lookup before the runtime initialisation builds it at once.
    const CommonStringIndex* index = s_CommonStringIndex.Get();
    if (index == nullptr)
        index = s_CommonStringIndex.Create();
    return index != nullptr ? index->Find(text) : nullptr;
}
