#pragma once

#include <cstddef>
#include <cstdint>

// The built-in read-only buffer of names shared by every type tree and by the stored type-tree
// format: 99 NUL-terminated names and a final empty string. A type-tree node refers to one of them
// as kCommonStringFlag + its offset, so the offsets below are part of the stored format.
constexpr size_t kCommonStringTableSize = 1058;
extern const char CommonStringTable[kCommonStringTableSize];

constexpr uint32_t kCommonStringFlag = 0x80000000u;

// Offsets of the names the transfer code uses most.
enum CommonStringOffset : uint32_t
{
    kCommonArray = 49,
    kCommonBase = 55,
    kCommonBool = 76,
    kCommonChar = 81,
    kCommonColorRGBA = 86,
    kCommonData = 106,
    kCommonDouble = 117,
    kCommonFirst = 155,
    kCommonFloat = 161,
    kCommonInt = 225,
    kCommonMap = 244,
    kCommonPair = 552,
    kCommonPPtrMaterial = 590,
    kCommonPPtrObject = 648,
    kCommonPPtrSprite = 674,
    kCommonQuaternionf = 756,
    kCommonRectf = 768,
    kCommonSecond = 793,
    kCommonSet = 800,
    kCommonSize = 810,
    kCommonSInt16 = 815,
    kCommonSInt32 = 822,
    kCommonSInt64 = 829,
    kCommonSInt8 = 836,
    kCommonStaticVector = 842,
    kCommonString = 855,
    kCommonTypelessData = 909,
    kCommonUInt16 = 922,
    kCommonUInt32 = 929,
    kCommonUInt64 = 936,
    kCommonUInt8 = 943,
    kCommonUnsignedInt = 949,
    kCommonVector = 996,
    kCommonVector2f = 1003,
    kCommonVector3f = 1012,
    kCommonVector4f = 1021,
    // The empty string at the buffer's last byte.
    kCommonEmpty = 1057,
};

// The named pointer into the buffer: recognised as common by its address alone.
constexpr const char* GetCommonString(CommonStringOffset offset)
{
    return CommonStringTable + offset;
}

// Whether a pointer lies inside the buffer.
inline bool IsCommonStringPointer(const char* text)
{
    return text >= CommonStringTable && text < CommonStringTable + kCommonStringTableSize;
}

// The buffer's copy of an equal name: a pointer already inside the buffer comes back unchanged,
// any other text is looked up in the common-string index (built on first use or at start-up).
// Null when the name is not common.
const char* FindCommonString(const char* text);

// The hash of the index: PJW/ELF over the bytes taken as signed 8-bit values.
uint32_t HashCommonString(const char* text);
