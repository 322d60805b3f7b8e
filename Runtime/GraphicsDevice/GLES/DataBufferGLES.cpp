/*
 * Wraps one GL buffer whose storage is made late, on the first upload, map or copy, unless the
 * constructor is told to allocate and clear at once. The usage number selects a hint and a bind
 * target from a table, subject to what the context supports. Writes and GPU uses are stamped with
 * the manager's frame number, and the manager decides by the last use when the buffer can be
 * recycled. Release returns the object to that manager instead of deleting it.
 */
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/GraphicsDevice/GLES/BufferManagerGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
// How a usage's buffers are bound: by their own target, or by the copy target.
enum class KindRule
{
    kOwn,
    kCopy,
};
// The table below is indexed by the usage number, so the order of its rows is part of the
// interface. ownKind counts only under kOwn.
struct UsageRow
{
    uint32_t hint;
    KindRule rule;
    int ownKind;
};
constexpr UsageRow kUsages[DataBufferGLES::kUsageCount] = {
    {GL_STATIC_DRAW, KindRule::kOwn, kGLBufferArray},
    {GL_DYNAMIC_DRAW, KindRule::kOwn, kGLBufferArray},
    {GL_STREAM_DRAW, KindRule::kOwn, kGLBufferArray},
    {GL_STATIC_COPY, KindRule::kCopy, 0},
    {GL_STATIC_DRAW, KindRule::kOwn, kGLBufferElementArray},
    {GL_DYNAMIC_DRAW, KindRule::kOwn, kGLBufferElementArray},
    {GL_STREAM_DRAW, KindRule::kOwn, kGLBufferElementArray},
    {GL_STATIC_DRAW, KindRule::kCopy, 0},
    {GL_DYNAMIC_DRAW, KindRule::kCopy, 0},
    {GL_DYNAMIC_DRAW, KindRule::kCopy, 0},
    {GL_DYNAMIC_DRAW, KindRule::kCopy, 0},
};

GLCallLayer& Layer()
{
    GLCallLayer* layer = GetCurrentGLCallLayer();
    KS_ASSERT(layer != nullptr);
    return *layer;
}
}

// For an unknown usage it returns false and leaves both outputs untouched.
bool DataBufferGLES::DescribeUsage(int32_t usage, int* kind, uint32_t* hint)
{
    if (usage < 0 || usage >= kUsageCount)
        return false;
    const UsageRow& row = kUsages[usage];
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    // Contexts without copy targets fall back to the array target. Usage 4, for example, binds as
    // an element array only when bufferTargetFromUsage is set, and otherwise through this kind.
    const int copyKind = caps.hasCopyBuffer ? kGLBufferCopyWrite : kGLBufferArray;
    *kind = row.rule == KindRule::kOwn && caps.bufferTargetFromUsage ? row.ownKind : copyKind;
    *hint = row.hint;
    return true;
}

DataBufferGLES::DataBufferGLES(BufferManagerGLES& manager, int32_t size, int32_t usage, bool allocateNow)
    : m_Manager(manager),
      m_Size(size),
      m_Usage(usage)
{
    int kind = 0;
    const bool known = DescribeUsage(usage, &kind, &m_UsageHint);
    KS_ASSERT(known);
    (void)known;
    // The size is remembered for later, but no GL name exists yet.
    if (!allocateNow)
        return;
    AllocateStorage(size, nullptr);
    if (GetGraphicsCaps().gles.hasClearBufferData)
        Layer().ClearBuffer(m_Buffer, Kind(), static_cast<uint64_t>(m_Size));
    else
        Layer().ClearBufferRange(m_Buffer, Kind(), 0, static_cast<uint64_t>(m_Size));
}

// Name 0 means storage was never made or the name was given up, and then no call layer is needed.
DataBufferGLES::~DataBufferGLES()
{
    if (m_Buffer != 0)
        Layer().DeleteBuffer(m_Buffer);
}

int DataBufferGLES::Kind() const
{
    // This default stands if DescribeUsage refuses the usage.
    int kind = kGLBufferArray;
    uint32_t hint = 0;
    DescribeUsage(m_Usage, &kind, &hint);
    return kind;
}

// An existing buffer keeps its name and gets new storage, which drops the old contents. Null data
// leaves the new contents undefined.
void DataBufferGLES::AllocateStorage(int32_t size, const void* data)
{
    GLCallLayer& layer = Layer();
    if (m_Buffer != 0)
        layer.BufferData(m_Buffer, Kind(), static_cast<uint64_t>(size), data, m_UsageHint);
    else
        m_Buffer = layer.CreateBuffer(Kind(), static_cast<uint64_t>(size), data, m_UsageHint);
    m_Size = size;
    m_AllocationFrame = m_Manager.GetCurrentFrame();
    m_StorageAllocated = true;
}

// Grows but never shrinks: at 1024 bytes, a request for 512 changes nothing, while one for 2048
// reallocates and loses the contents.
void DataBufferGLES::EnsureSize(int32_t size)
{
    if (m_StorageAllocated && size <= m_Size)
        return;
    AllocateStorage(size, nullptr);
}

void DataBufferGLES::Upload(int32_t offset, int32_t size, const void* data)
{
    if (!m_StorageAllocated)
    {
        // A first upload that covers the whole buffer allocates and fills it in a single GL call.
        // A partial one needs the full storage first, because BufferSubData cannot create any.
        if (offset == 0 && size == m_Size)
        {
            AllocateStorage(size, data);
            return;
        }
        AllocateStorage(m_Size, nullptr);
    }
    // Null data asks for the storage without writing to it.
    if (data != nullptr)
        Layer().BufferSubData(m_Buffer, Kind(), static_cast<uint64_t>(offset), static_cast<uint64_t>(size), data);
    MarkUpdated();
}

void* DataBufferGLES::Map(int32_t offset, int32_t length, uint32_t access)
{
    if (!m_StorageAllocated)
        AllocateStorage(m_Size, nullptr);
    // Only a mapping that reads and does not write counts as reading. Unmap uses this to leave the
    // update frame alone when nothing can have changed.
    m_MappedForReading = (access & GL_MAP_READ_BIT) != 0 && (access & GL_MAP_WRITE_BIT) == 0;
    return Layer().MapBufferRange(m_Buffer, Kind(), static_cast<uint64_t>(offset), static_cast<uint64_t>(length),
                                  access);
}

// Does nothing on contexts without range mapping.
void DataBufferGLES::FlushMappedRange(int32_t offset, int32_t length)
{
    if (GetGraphicsCaps().gles.hasMapBufferRange)
        Layer().FlushMappedBufferRange(m_Buffer, Kind(), static_cast<uint64_t>(offset), static_cast<uint64_t>(length));
}

void DataBufferGLES::Unmap()
{
    Layer().UnmapBuffer(m_Buffer, Kind());
    if (!m_MappedForReading)
        MarkUpdated();
}

// Allocates the destination if needed but not the source, which must already have storage.
void DataBufferGLES::CopyFrom(DataBufferGLES& source, int32_t sourceOffset, int32_t destinationOffset, int32_t size)
{
    if (!m_StorageAllocated)
        AllocateStorage(m_Size, nullptr);
    Layer().CopyBufferSubData(source.m_Buffer, m_Buffer, static_cast<uint64_t>(sourceOffset),
                              static_cast<uint64_t>(destinationOffset), static_cast<uint64_t>(size));
    MarkUpdated();
}

void DataBufferGLES::MarkUpdated()
{
    m_UpdateFrame = m_Manager.GetCurrentFrame();
}

// Has to be called for GPU uses of the buffer: the manager's in-flight test and idle count both
// read this frame.
void DataBufferGLES::MarkUsedByGPU()
{
    m_LastUseFrame = m_Manager.GetCurrentFrame();
}

// The manager may hand the buffer to another user or delete it after this, so the caller must not
// touch it again.
void DataBufferGLES::Release()
{
    m_Manager.ReleaseBuffer(this);
}
