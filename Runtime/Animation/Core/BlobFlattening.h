#pragma once

#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Core/Float4.h"
#include "Runtime/Animation/Core/OffsetPtr.h"
#include "Runtime/Serialization/Transfer/BlobWriter.h"

#include <cstring>

// Helpers of the write routines that flatten an animation memory into one relocatable buffer: the
// root at offset 0, every offset pointer's target appended at the buffer's aligned end and written
// at once, depth first, before the next field of its parent. Equal arrays are never merged.
namespace halvorn::memory
{
// Writes an offset-pointer field whose target is count elements of T; writeElement(writer, element)
// writes one element's fields. A null target is written as 0 and nothing is appended.
template<class T, class WriteElement>
void FlattenOffsetArray(BlobWriter& writer, const OffsetPtr<T>& field, uint32_t count, size_t alignment,
                        WriteElement writeElement)
{
    const T* target = field.Get();
    writer.AlignPosition(8);
    writer.TransferOffsetPointer(target != nullptr, alignment);
    if (target == nullptr)
        return;
    writer.PushBlock(sizeof(T) * count, target, alignment);
    for (uint32_t i = 0; i < count; ++i)
    {
        writer.AlignPosition(alignof(T));
        writeElement(writer, target[i]);
    }
    writer.PopBlock();
}

// Writes one plain value; a float4 as its four lanes.
template<class T>
void WriteBlobValue(BlobWriter& writer, const T& value)
{
    writer.WriteValue(value);
}
inline void WriteBlobValue(BlobWriter& writer, const float4& value)
{
    for (float lane : {value.x, value.y, value.z, value.w})
        writer.WriteValue(lane);
}

// The same for plain values (floats, 32-bit integers, bytes, float4) written as they lie.
template<class T>
void FlattenValueArray(BlobWriter& writer, const OffsetPtr<T>& field, uint32_t count, size_t alignment)
{
    FlattenOffsetArray(writer, field, count, alignment,
                       [](BlobWriter& w, const T& value) { WriteBlobValue(w, value); });
}

// Copies a flattened buffer into one allocation (alignment 16) of the owner's allocator, where its
// offset pointers are valid as they are; null when the allocator cannot serve it.
template<class T>
T* CopyFlattenedBlob(const dynamic_array<uint8_t>& buffer, Allocator& allocator)
{
    void* memory = allocator.Allocate(buffer.size(), 16);
    if (memory != nullptr)
        memcpy(memory, buffer.data(), buffer.size());
    return static_cast<T*>(memory);
}
}
