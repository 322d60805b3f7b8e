#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/Transfer/SwapEndianBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Lays a tree of plain structures out in one relocatable byte block: every pointer becomes an
// offset from the pointer field to the data it points at, so the block can be copied anywhere and
// used in place. The callers' transfer functions drive it: the root pushes its block, plain fields
// are written at the top block's position, an offset pointer is written and its target structure
// then pushes its own block at the aligned end of the output, is written, and pops it.
class BlobWriter
{
public:
    // Transfer flag asking for byte-swapped output.
    static constexpr uint32_t kSwapEndianFlag = 0x200;
    // The build target meaning the running platform (a 64-bit device).
    static constexpr int32_t kRunningPlatform = -2;

    BlobWriter(dynamic_array<uint8_t>& output, uint32_t flags, int32_t targetPlatform);

    // Offsets are 8 bytes wide for the running platform and targets 19, 24 and 25, else 4.
    static bool UsesWideOffsets(int32_t targetPlatform);

    // Starts a block of size bytes at the output's end rounded up to alignment (a power of two);
    // the new bytes, alignment gap included, are zero.
    void PushBlock(size_t size, const void* source, size_t alignment);
    // Ends the structure whose block is on top.
    void PopBlock();

    // Writes value at the output position, 8 or 4 bytes wide (the low 4), swapped when asked.
    void WriteOffset(size_t position, int64_t value);
    // Writes the offset of the pointer field at the top block's position: to where the target's
    // block will start (the output's end rounded up to alignment), or 0 without a target. The
    // position advances by the offset width; the target, if any, must push its block next.
    void TransferOffsetPointer(bool hasTarget, size_t alignment);

    // Writes a plain field at the top block's position (swapped when asked) and advances past it.
    template<class T>
    void WriteValue(T value)
    {
        if (m_SwapBytes)
            SwapEndianBytes(value);
        memcpy(ReserveInTopBlock(sizeof(T)), &value, sizeof(T));
    }
    // Rounds the top block's current field address up to a multiple of alignment.
    void AlignPosition(size_t alignment);

    bool IsReservePending() const { return m_ReservePending != 0; }
    bool UsesWideOffsets() const { return m_WideOffsets != 0; }
    size_t GetOffsetSize() const { return m_WideOffsets ? 8 : 4; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    uint32_t GetFlags() const { return m_Flags; }
    size_t GetBlockDepth() const { return m_Blocks.size(); }
    // Where the next field of the top block is written, as an output position.
    size_t GetWritePosition() const;

private:
    struct BlockContext
    {
        int64_t start;
        int64_t position;
        const void* source;
        int64_t size;
    };

    // Returns the address of the next size bytes of the top block and advances past them.
    uint8_t* ReserveInTopBlock(size_t size);

    dynamic_array<uint8_t>& m_Output;
    uint32_t m_Flags;
    int32_t m_TargetPlatform;
    uint8_t m_ReservePending;
    uint8_t m_WideOffsets;
    uint8_t m_SwapBytes;
    dynamic_array<BlockContext> m_Blocks;
};
