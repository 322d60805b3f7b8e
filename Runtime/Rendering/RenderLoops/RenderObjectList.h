#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"

#include <cstddef>
#include <cstdint>

class Material;
class Shader;
struct VisibleNode;

// One material slot of a visible renderer, with everything the sort and draw stages read, so
// that no renderer is asked again while sorting.
struct RenderObjectData
{
    static constexpr uint16_t kSubShaderNotChosen = 0x7FFF;
    static constexpr uint16_t kSubShaderIndexMask = 0x7FFF;
    static constexpr uint16_t kOddNegativeScaleBit = 0x8000;

    Material* material;
    int16_t queue;
    uint16_t subsetIndex;
    // Low 15 bits: the subshader to draw (kSubShaderNotChosen until a loop picks it); bit 15: the
    // node's odd-negative-scale flag.
    uint16_t subShaderIndex;
    uint16_t materialIndex;
    // Static lightmap index in the low 16 bits, realtime lightmap index in the high 16 bits.
    uint32_t lightmapIndices;
    int32_t staticBatchKey;
    float sortDistance;
    float cameraDepth;
    VisibleNode* node;
    Shader* shader;
    uint16_t secondarySortOrder;
    uint32_t sortingKey;
};
static_assert(sizeof(RenderObjectData) == 56);

// A growable array of render objects that keeps its storage between frames. Storage the list does
// not own (marked by the top bit of the capacity word) is never freed and is copied out on the
// first growth.
class RenderObjectList
{
public:
    static constexpr size_t kNotOwnedBit = size_t(1) << (sizeof(size_t) * 8 - 1);

    explicit RenderObjectList(MemoryLabel label = MemoryLabel::DynamicArray) : m_Label(label) {}
    // Wraps storage owned elsewhere (count entries in use, room for capacity).
    RenderObjectList(RenderObjectData* storage, size_t count, size_t capacity, MemoryLabel label);
    ~RenderObjectList() { Free(); }
    RenderObjectList(const RenderObjectList&) = delete;
    RenderObjectList& operator=(const RenderObjectList&) = delete;

    // Appends an uninitialised entry and returns it; a full list doubles its capacity (1 from 0).
    RenderObjectData& Push();
    void Reserve(size_t count);
    // Frees owned storage and leaves the list empty.
    void Free();
    // Empties the list, keeping its storage.
    void Clear() { m_Size = 0; }

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    size_t capacity() const { return m_Capacity & ~kNotOwnedBit; }
    bool OwnsStorage() const { return (m_Capacity & kNotOwnedBit) == 0; }
    RenderObjectData* data() { return m_Data; }
    const RenderObjectData* data() const { return m_Data; }
    RenderObjectData& operator[](size_t i);
    const RenderObjectData& operator[](size_t i) const;

private:
    void Grow(size_t capacity);

    RenderObjectData* m_Data = nullptr;
    MemoryLabel m_Label;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};
