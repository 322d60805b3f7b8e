#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/FileSystems/Memory/MemoryFileData.h"

// Storage in one contiguous buffer, which may be the caller's memory (parsing a buffer then needs
// no copy). The caller's buffer is never written past its size; an owned buffer grows as needed.
class SingleBlockMemoryFileData final : public MemoryFileData
{
public:
    // Bytes and a size: the buffer is those bytes, owned (freed with the label) when takeOwnership
    // is set. No bytes and a size: an owned empty buffer of that capacity. Size 0: an owned empty
    // buffer (bytes handed over are freed).
    SingleBlockMemoryFileData(MemoryLabel label, void* bytes, uint64_t size, bool takeOwnership);
    ~SingleBlockMemoryFileData() override;

    // The buffer, the storage locked until Unlock; none when the content is empty.
    bool Lock(void*& data) override;
    void Unlock(void* data) override;
    uint64_t Read(uint64_t position, uint64_t size, void* destination) override;
    uint64_t Write(uint64_t position, uint64_t size, const void* source) override;
    // Growing past the capacity moves the bytes into an owned buffer; bytes that come into view
    // read as zeros.
    void SetSize(uint64_t size) override;
    uint64_t GetSize() override;

private:
    // Capacity of at least the size, keeping the content (a caller's buffer is copied, not grown).
    void Reserve(uint64_t capacity);
    // The content grows to the size; the bytes between the old end and the new one become zeros.
    void GrowContent(uint64_t size);

    MemoryLabel m_Label;
    uint8_t* m_Data;
    uint64_t m_Size;
    uint64_t m_Capacity;
    bool m_Owned;
    Mutex m_Lock;
};
