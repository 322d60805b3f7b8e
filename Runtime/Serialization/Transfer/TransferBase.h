#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

#include <cstdint>

// What a transfer kind does, for class transfers that depend on it (if constexpr).
enum TransferKindBits : uint32_t
{
    kKindReading = 0x1,
    kKindWriting = 0x2,
    kKindTypeTreeBuilder = 0x4,
    kKindConvertingReader = 0x8,
    kKindRemapper = 0x10,
    kKindByteSwapping = 0x20,
};

template<uint32_t kBits>
struct TransferKind
{
    static constexpr bool kIsReading = (kBits & kKindReading) != 0;
    static constexpr bool kIsWriting = (kBits & kKindWriting) != 0;
    static constexpr bool kIsTypeTreeBuilder = (kBits & kKindTypeTreeBuilder) != 0;
    static constexpr bool kIsConvertingReader = (kBits & kKindConvertingReader) != 0;
    static constexpr bool kIsRemapper = (kBits & kKindRemapper) != 0;
    static constexpr bool kIsByteSwapping = (kBits & kKindByteSwapping) != 0;
};

// State every transfer kind starts with: the options word, a context pointer (unused by the
// kinds, always null) and the memory label that reading kinds give to containers they fill.
class TransferBase
{
public:
    explicit TransferBase(uint32_t options = kNoTransferOptions, MemoryLabel label = MemoryLabel::BaseObject)
        : m_Options(options),
          m_Context(nullptr),
          m_MemoryLabel(label)
    {
    }

    // For a transfer kept from one object to the next: the options and label of the next one.
    void Restart(uint32_t options, MemoryLabel label)
    {
        m_Options = options;
        m_MemoryLabel = label;
    }

    uint32_t GetFlags() const { return m_Options; }
    bool HasOption(uint32_t option) const { return (m_Options & option) != 0; }
    bool NeedsInstanceIDRemapping() const { return (m_Options & kReferencesAsFileAndPathID) != 0; }
    bool ConvertEndianess() const { return (m_Options & kSwapByteOrder) != 0; }
    bool IsCopyingSerializedState() const { return (m_Options & kCopyingSerializedState) != 0; }
    bool ResolvesReferencesWithLoad() const { return (m_Options & kResolveReferencesWithLoad) != 0; }
    MemoryLabel GetMemoryLabel() const { return m_MemoryLabel; }
    void SetMemoryLabel(MemoryLabel label) { m_MemoryLabel = label; }
    void* GetContext() const { return m_Context; }

protected:
    uint32_t m_Options;
    void* m_Context;
    MemoryLabel m_MemoryLabel;
};
