#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The kinds of commands the main thread and the worker send each other.
enum class SubstanceCommandType : uint32_t
{
    kAddHandleUser = 0,
    kReleaseHandleMemory = 1,
    kReportError = 2,
    kLinkPending = 3,
    kNothing = 4,
    kEnableGeneration = 5,
    kCompute = 6,
    kQueueAfterLink = 7,
    kAddToLinkList = 8,
    kCopyBackAndQueue = 9,
    kReleaseHandle = 10,
    kCopyBack = 11,
    kAddResult = 12,
    kWaitForFence = 13,
    kDropGeneration = 14,
};
constexpr uint32_t kSubstanceCommandTypeCount = 15;

// One fixed-size record of a queue: a kind and 24 bytes whose meaning the kind gives (a pointer,
// or one or two 32-bit integers followed by a 16-byte record).
struct SubstanceCommand
{
    SubstanceCommandType type;
    uint8_t payload[24];

    template<class T>
    void SetPointer(T* pointer)
    {
        memcpy(payload, &pointer, sizeof(pointer));
    }
    template<class T>
    T* GetPointer() const
    {
        T* pointer;
        memcpy(&pointer, payload, sizeof(pointer));
        return pointer;
    }
    // 32-bit integers at 0 and 4, a record from 8.
    void SetInteger(size_t index, uint32_t value) { memcpy(payload + index * 4, &value, 4); }
    uint32_t GetInteger(size_t index) const
    {
        uint32_t value;
        memcpy(&value, payload + index * 4, 4);
        return value;
    }
    static constexpr size_t kRecordOffset = 8;
};
static_assert(sizeof(SubstanceCommand) == 28);

// A growable array of commands. Its capacity's top bit marks storage it does not own.
class SubstanceCommandQueue
{
public:
    // Queues of more commands than this give their storage back once executed.
    static constexpr uint64_t kShrinkAt = 33;
    static constexpr uint64_t kNotOwnedBit = 1ull << 63;

    explicit SubstanceCommandQueue(MemoryLabel label = MemoryLabel::Substance) : m_Label(label) {}
    ~SubstanceCommandQueue();
    SubstanceCommandQueue(const SubstanceCommandQueue&) = delete;
    SubstanceCommandQueue& operator=(const SubstanceCommandQueue&) = delete;

    // The new record for the caller to fill; null when the storage could not grow.
    SubstanceCommand* Append(SubstanceCommandType type);
    // After execution: empty, and without storage when it held kShrinkAt commands or more.
    void Reset();
    void Swap(SubstanceCommandQueue& other);
    // Storage the queue uses without owning it (it moves to its own when it grows).
    void UseStorage(SubstanceCommand* storage, uint64_t capacity);

    uint64_t GetCount() const { return m_Count; }
    uint64_t GetCapacity() const { return m_Capacity & ~kNotOwnedBit; }
    bool OwnsStorage() const { return (m_Capacity & kNotOwnedBit) == 0; }
    SubstanceCommand& operator[](uint64_t index) { return m_Data[index]; }
    const SubstanceCommand& operator[](uint64_t index) const { return m_Data[index]; }

private:
    void FreeStorage();

    SubstanceCommand* m_Data = nullptr;
    MemoryLabel m_Label;
    uint64_t m_Count = 0;
    uint64_t m_Capacity = 0;
};
