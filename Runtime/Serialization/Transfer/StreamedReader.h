#pragma once

#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/Serialization/Caches/BlockCacheReader.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/SwapEndianBytes.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

#include <type_traits>

class StreamedReader;
class SwappedStreamedReader;

// The two native streamed readers: fields are read in visiting order from a block-cached input
// stream, without names. The swapped kind reverses every multi-byte value after reading it.
// Stored counts are checked before anything is allocated: a negative count, or one whose
// elements cannot fit in the bytes left in the object, marks the stream corrupted and reads as 0.
template<bool kSwap>
class StreamedReaderBase : public TransferBase, public TransferKind<kKindReading | (kSwap ? kKindByteSwapping : 0u)>
{
public:
    typedef std::conditional_t<kSwap, SwappedStreamedReader, StreamedReader> Self;

    explicit StreamedReaderBase(uint32_t options = kNoTransferOptions, MemoryLabel label = MemoryLabel::BaseObject)
        : TransferBase(options, label)
    {
    }

    BlockCacheReader& GetCachedReader() { return m_Cache; }

    template<class T>
    void Transfer(T& data, const char*, uint32_t = kNoTransferMetaFlags)
    {
        SerializeTraits<T>::Transfer(data, Me());
    }
    template<class T>
    void TransferWithTypeString(T& data, const char*, const char*, uint32_t = kNoTransferMetaFlags)
    {
        SerializeTraits<T>::Transfer(data, Me());
    }

    void SetVersion(int32_t) {}
    void Align() { m_Cache.Align(); }

    template<class T>
    void TransferBasicData(T& data)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            // The stored byte, not a bool made of it: any value but 0 is true.
            uint8_t byte = 0;
            m_Cache.Read(byte);
            data = byte != 0;
        }
        else
        {
            m_Cache.Read(data);
            if constexpr (kSwap)
                SwapEndianBytes(data);
        }
    }

    template<class Container>
    void TransferSTLStyleArray(Container& data, uint32_t = kNoTransferMetaFlags)
    {
        typedef SerializeTraits<Container> Traits;
        typedef typename Traits::element_type Element;
        typedef SerializeTraits<Element> ElementTraits;

        int32_t storedCount = 0;
        TransferBasicData(storedCount);
        const size_t count = CheckedCount(storedCount, ElementTraits::kMinimumStreamedSize);

        if constexpr (requires { Traits::AssignForRead(data, nullptr, count); })
        {
            // A string whose bytes lie in the block is assigned from them at once.
            if (const uint8_t* bytes = m_Cache.TakeBytes(count))
            {
                Traits::AssignForRead(data, reinterpret_cast<const char*>(bytes), count);
                return;
            }
        }
        if constexpr (Traits::kIsSequence)
        {
            constexpr bool kOneCopy =
                Traits::kIsContiguous && ElementTraits::kMemoryIsStreamLayout && (!kSwap || sizeof(Element) == 1);
            // The copy gives every byte (zeros where the stream cannot), so new elements need no value first.
            if constexpr (kOneCopy && requires { Traits::ResizeForOverwrite(data, count, m_MemoryLabel); })
                Traits::ResizeForOverwrite(data, count, m_MemoryLabel);
            else
                Traits::ResizeForRead(data, count, m_MemoryLabel);
            if (count == 0)
                return;
            if constexpr (kOneCopy)
            {
                // The stored elements are the memory image: one copy.
                m_Cache.ReadDirect(Traits::Data(data), count * sizeof(Element));
                if constexpr (std::is_same_v<Element, bool>)
                    MakeStoredBoolsValid(Traits::Data(data), count);
            }
            else
            {
                for (Element& element : data)
                    ElementTraits::Transfer(element, Me());
            }
        }
        else
        {
            Traits::Clear(data);
            for (size_t i = 0; i < count; ++i)
            {
                Element element{};
                ElementTraits::Transfer(element, Me());
                Traits::Insert(data, std::move(element));
            }
        }
    }

    // A length-prefixed byte string as "string" stores it, read straight into place: the checked
    // count goes to allocate(count), which gives the destination of the bytes (null: they are
    // skipped), and the stream is aligned after them. Returns the destination.
    template<class Allocate>
    char* TransferStringInPlace(Allocate allocate)
    {
        int32_t storedCount = 0;
        TransferBasicData(storedCount);
        const size_t count = CheckedCount(storedCount, 1);
        char* destination = allocate(count);
        if (destination != nullptr)
            m_Cache.ReadDirect(destination, count);
        else
            m_Cache.Skip(count);
        m_Cache.Align();
        return destination;
    }

    // A reference: a (file index, path ID) pair converted to an instance ID with option
    // kReferencesAsFileAndPathID, else the instance ID itself followed by a path ID that is dropped.
    void TransferReference(int32_t& instanceID)
    {
        int32_t fileIndex = 0;
        int64_t pathID = 0;
        TransferBasicData(fileIndex);
        TransferBasicData(pathID);
        instanceID = NeedsInstanceIDRemapping() ? LocalFileAndPathIDToInstanceID(fileIndex, pathID) : fileIndex;
    }

    // A length-prefixed byte block: the count first, then TransferTypelessDataBytes reads (or,
    // with a null destination, skips) the bytes and aligns.
    void TransferTypelessData(uint32_t& count, const char*, uint32_t = kNoTransferMetaFlags)
    {
        uint32_t stored = 0;
        TransferBasicData(stored);
        count = stored <= m_Cache.GetBytesLeft() ? stored : RejectCount();
    }
    void TransferTypelessDataBytes(uint32_t length, void* data)
    {
        if (data != nullptr)
            m_Cache.ReadDirect(data, length);
        else
            m_Cache.Skip(length);
        m_Cache.Align();
    }

    // The count when its elements can fit in the rest of the object; otherwise the stream is
    // marked corrupted and the count is 0.
    size_t CheckedCount(int64_t count, size_t minimumElementSize)
    {
        const uint64_t minimum = minimumElementSize != 0 ? minimumElementSize : 1;
        if (count < 0 || static_cast<uint64_t>(count) > m_Cache.GetBytesLeft() / minimum)
            return RejectCount();
        return static_cast<size_t>(count);
    }

private:
    Self& Me() { return static_cast<Self&>(*this); }
    uint32_t RejectCount()
    {
        m_Cache.MarkCorrupted();
        return 0;
    }

protected:
    BlockCacheReader m_Cache;
};

class StreamedReader final : public StreamedReaderBase<false>
{
public:
    using StreamedReaderBase<false>::StreamedReaderBase;
};

class SwappedStreamedReader final : public StreamedReaderBase<true>
{
public:
    using StreamedReaderBase<true>::StreamedReaderBase;
};
