#pragma once

// Serialized layouts of the small value types that classes use as fields: colours, vectors,
// quaternions, matrices and boxes. Each is a structure whose members every transfer kind visits
// by name in stream order; none holds references.

#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/SwapEndianBytes.h"

#include <cstring>

class TypeTreeConvertingReader;
// As the converting reader declares it.
typedef bool ConversionFunction(void* data, TypeTreeConvertingReader& reader);

// A structure of plain fields without references. kStreamLayout: the memory image is the stream
// image (arrays of it are then read and written in one copy).
template<class T, size_t kStreamedSize, bool kStreamLayout>
struct ValueSerializeTraitsBase : SerializeTraitsProperties<false, true, false, kStreamLayout, kStreamedSize>
{
    typedef T value_type;
};

// Colours, vectors and quaternions mark their own type-tree node with the flow-style flag.
template<class TransferFunction>
inline void MarkFlowStyle(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsTypeTreeBuilder)
        transfer.AddMetaFlag(kMetaFlowStyle);
}

// "x", "y", "z", "w" of a four-float value (Vector4f, Quaternionf).
template<class Value, class TransferFunction>
inline void TransferXYZW(Value& data, TransferFunction& transfer)
{
    MarkFlowStyle(transfer);
    transfer.Transfer(data.x, "x");
    transfer.Transfer(data.y, "y");
    transfer.Transfer(data.z, "z");
    transfer.Transfer(data.w, "w");
}

// "ColorRGBA": "r", "g", "b", "a".
template<>
struct SerializeTraits<ColorRGBAf> : ValueSerializeTraitsBase<ColorRGBAf, 16, true>
{
    static const char* GetTypeString() { return GetCommonString(kCommonColorRGBA); }
    template<class TransferFunction>
    static void Transfer(ColorRGBAf& data, TransferFunction& transfer)
    {
        MarkFlowStyle(transfer);
        transfer.Transfer(data.r, "r", kMetaHideInEditor);
        transfer.Transfer(data.g, "g", kMetaHideInEditor);
        transfer.Transfer(data.b, "b", kMetaHideInEditor);
        transfer.Transfer(data.a, "a", kMetaHideInEditor);
    }
};

// "ColorRGBA" version 2: one "unsigned int" "rgba" whose bytes are r, g, b, a in memory. Readers
// of the other byte order swap the word back, so the bytes keep the order the file holds them in.
template<>
struct SerializeTraits<ColorRGBA32> : ValueSerializeTraitsBase<ColorRGBA32, 4, true>
{
    static const char* GetTypeString() { return GetCommonString(kCommonColorRGBA); }
    template<class TransferFunction>
    static void Transfer(ColorRGBA32& data, TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        uint32_t word;
        memcpy(&word, &data, sizeof(word));
        if constexpr (TransferFunction::kIsConvertingReader)
        {
            // Only a word that was read or converted is swapped back and stored; an absent word,
            // or one of a type without a conversion, leaves the colour as it is.
            ConversionFunction* converter = nullptr;
            const auto found = transfer.BeginTransfer("rgba", GetCommonString(kCommonUnsignedInt), &converter, false);
            if (found == TransferFunction::kNotFound)
                return;
            bool filled = false;
            if (found > 0)
            {
                transfer.TransferBasicData(word);
                filled = true;
            }
            else if (converter != nullptr)
            {
                filled = converter(&word, transfer);
            }
            transfer.EndTransfer();
            if (!filled)
                return;
            if (transfer.ConvertEndianess())
                SwapEndianBytes(word);
            memcpy(&data, &word, sizeof(word));
        }
        else
        {
            transfer.Transfer(word, "rgba", kMetaHideInEditor);
            if constexpr (TransferFunction::kIsReading)
            {
                if constexpr (TransferFunction::kIsByteSwapping)
                    SwapEndianBytes(word);
                memcpy(&data, &word, sizeof(word));
            }
        }
    }
};

template<>
struct SerializeTraits<Vector2f> : ValueSerializeTraitsBase<Vector2f, 8, true>
{
    static const char* GetTypeString() { return GetCommonString(kCommonVector2f); }
    template<class TransferFunction>
    static void Transfer(Vector2f& data, TransferFunction& transfer)
    {
        MarkFlowStyle(transfer);
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
    }
};

template<>
struct SerializeTraits<Vector3f> : ValueSerializeTraitsBase<Vector3f, 12, true>
{
    static const char* GetTypeString() { return GetCommonString(kCommonVector3f); }
    template<class TransferFunction>
    static void Transfer(Vector3f& data, TransferFunction& transfer)
    {
        MarkFlowStyle(transfer);
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
    }
};

template<>
struct SerializeTraits<Vector4f> : ValueSerializeTraitsBase<Vector4f, 16, true>
{
    static const char* GetTypeString() { return GetCommonString(kCommonVector4f); }
    template<class TransferFunction>
    static void Transfer(Vector4f& data, TransferFunction& transfer)
    {
        TransferXYZW(data, transfer);
    }
};

template<>
struct SerializeTraits<Quaternionf> : ValueSerializeTraitsBase<Quaternionf, 16, true>
{
    static const char* GetTypeString() { return GetCommonString(kCommonQuaternionf); }
    template<class TransferFunction>
    static void Transfer(Quaternionf& data, TransferFunction& transfer)
    {
        TransferXYZW(data, transfer);
    }
};

// "Matrix4x4f": "e" + row digit + column digit, stored row by row while memory is column-major,
// so the stream order is not the memory order. No flow-style flag.
template<>
struct SerializeTraits<Matrix4x4f> : ValueSerializeTraitsBase<Matrix4x4f, 64, false>
{
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template<class TransferFunction>
    static void Transfer(Matrix4x4f& data, TransferFunction& transfer)
    {
        static const char* const kNames[4][4] = {{"e00", "e01", "e02", "e03"},
                                                 {"e10", "e11", "e12", "e13"},
                                                 {"e20", "e21", "e22", "e23"},
                                                 {"e30", "e31", "e32", "e33"}};
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(data.Get(row, column), kNames[row][column]);
        }
    }
};

// "AABB": "m_Center" and "m_Extent" ("Vector3f"); no flags of its own.
template<>
struct SerializeTraits<AABB> : ValueSerializeTraitsBase<AABB, 24, true>
{
    static const char* GetTypeString() { return "AABB"; }
    template<class TransferFunction>
    static void Transfer(AABB& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Center, "m_Center");
        transfer.Transfer(data.m_Extent, "m_Extent");
    }
};
