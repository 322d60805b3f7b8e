#include "Runtime/Serialization/Transfer/BlobWriter.h"

#include "Runtime/CoreServices/Logging/Assert.h"

namespace
{
size_t RoundUp(size_t value, size_t alignment)
{
    KS_ASSERT(alignment != 0 && (alignment & (alignment - 1)) == 0);
    return (value + alignment - 1) & ~(alignment - 1);
}
}

BlobWriter::BlobWriter(dynamic_array<uint8_t>& output, uint32_t flags, int32_t targetPlatform)
    : m_Output(output),
      m_Flags(flags),
      m_TargetPlatform(targetPlatform),
      m_ReservePending(1),
      m_WideOffsets(UsesWideOffsets(targetPlatform) ? 1 : 0),
      m_SwapBytes((flags & kSwapEndianFlag) != 0 ? 1 : 0),
      m_Blocks(MemoryLabel::TempAlloc)
{
}

bool BlobWriter::UsesWideOffsets(int32_t targetPlatform)
{
    return targetPlatform == kRunningPlatform || targetPlatform == 19 || targetPlatform == 24 || targetPlatform == 25;
}

void BlobWriter::PushBlock(size_t size, const void* source, size_t alignment)
{
    const size_t oldSize = m_Output.size();
    const size_t start = RoundUp(oldSize, alignment);
    m_Blocks.push_back(BlockContext{static_cast<int64_t>(start), 0, source, static_cast<int64_t>(size)});
    m_Output.resize_uninitialized(start + size);
    memset(m_Output.data() + oldSize, 0, start + size - oldSize);
    m_ReservePending = 0;
}

void BlobWriter::PopBlock()
{
    KS_ASSERT(!m_Blocks.empty());
    m_Blocks.resize_uninitialized(m_Blocks.size() - 1);
}

void BlobWriter::WriteOffset(size_t position, int64_t value)
{
    KS_ASSERT(position + GetOffsetSize() <= m_Output.size());
    uint8_t* field = m_Output.data() + position;
    if (m_WideOffsets)
    {
        if (m_SwapBytes)
            SwapEndianBytes(value);
        memcpy(field, &value, sizeof(value));
        return;
    }
    uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(value));
    if (m_SwapBytes)
        SwapEndianBytes(low);
    memcpy(field, &low, sizeof(low));
}

void BlobWriter::TransferOffsetPointer(bool hasTarget, size_t alignment)
{
    KS_ASSERT(!m_Blocks.empty());
    m_ReservePending = hasTarget ? 1 : 0;
    BlockContext& top = m_Blocks.back();
    const size_t pointer = static_cast<size_t>(top.start + top.position);
    const size_t target = RoundUp(m_Output.size(), alignment);
    WriteOffset(pointer, hasTarget ? static_cast<int64_t>(target) - static_cast<int64_t>(pointer) : 0);
    top.position += static_cast<int64_t>(GetOffsetSize());
}

void BlobWriter::AlignPosition(size_t alignment)
{
    KS_ASSERT(!m_Blocks.empty());
    BlockContext& top = m_Blocks.back();
    top.position = static_cast<int64_t>(RoundUp(static_cast<size_t>(top.start + top.position), alignment)) - top.start;
}

size_t BlobWriter::GetWritePosition() const
{
    KS_ASSERT(!m_Blocks.empty());
    const BlockContext& top = m_Blocks.back();
    return static_cast<size_t>(top.start + top.position);
}

uint8_t* BlobWriter::ReserveInTopBlock(size_t size)
{
    KS_ASSERT(!m_Blocks.empty());
    BlockContext& top = m_Blocks.back();
    KS_ASSERT(top.position + static_cast<int64_t>(size) <= top.size);
    uint8_t* field = m_Output.data() + top.start + top.position;
    top.position += static_cast<int64_t>(size);
    return field;
}
