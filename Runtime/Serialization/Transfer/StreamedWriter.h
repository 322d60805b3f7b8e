/*
 * Turns an object's fields into bytes by recursion: a transfer call hands the field to its
 * SerializeTraits, which calls back here until plain values, arrays, references or byte blocks
 * reach the shared block cache. Names, type strings, meta flags and versions leave no trace in the
 * output, so the visiting order alone defines the layout. A reader has to visit the same fields
 * and align at the same points.
 */
#pragma once

#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/Serialization/Caches/BlockCacheWriter.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

// Appends every visited field's bytes to a block-cached output stream in the machine's byte order.
class StreamedWriter final : public TransferBase, public TransferKind<kKindWriting>
{
public:
    // The running platform: the only target the writers here use.
    static constexpr int32_t kRunningPlatform = -2;

    explicit StreamedWriter(uint32_t options = kNoTransferOptions, MemoryLabel label = MemoryLabel::BaseObject)
        : TransferBase(options, label),
          m_TargetPlatform(kRunningPlatform)
    {
    }

    BlockCacheWriter& GetCachedWriter() { return m_Cache; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }

    template<class T>
    void Transfer(T& data, const char*, uint32_t = kNoTransferMetaFlags)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    template<class T>
    void TransferWithTypeString(T& data, const char*, const char*, uint32_t = kNoTransferMetaFlags)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }

    void SetVersion(int32_t) {}
    void Align() { m_Cache.Align(); }

    template<class T>
    void TransferBasicData(T& data)
    {
        m_Cache.Write(data);
    }

    template<class Container>
    void TransferSTLStyleArray(Container& data, uint32_t = kNoTransferMetaFlags)
    {
        typedef SerializeTraits<Container> Traits;
        typedef typename Traits::element_type Element;
        typedef SerializeTraits<Element> ElementTraits;

        // The count goes first as a signed 32-bit value, the form in which the streamed readers
        // take and check it. Three floats give 4 + 12 = 16 bytes; an empty container gives the
        // count alone.
        int32_t count = static_cast<int32_t>(Traits::Size(data));
        m_Cache.Write(count);
        if constexpr (Traits::kIsSequence)
        {
            if constexpr (Traits::kIsContiguous && ElementTraits::kMemoryIsStreamLayout)
            {
                if (count != 0)
                    m_Cache.WriteDirect(Traits::Data(data), static_cast<size_t>(count) * sizeof(Element));
            }
            else
            {
                for (Element& element : data)
                    ElementTraits::Transfer(element, *this);
            }
        }
        else
        {
            for (const auto& stored : data)
            {
                // Elements of such containers are visited as const, while the traits take a
                // mutable reference, so a copy is transferred.
                Element element(stored);
                ElementTraits::Transfer(element, *this);
            }
        }
    }

    void TransferReference(int32_t& instanceID)
    {
        // Both cases write the same two fields, so the layout doesn't depend on the option:
        // without remapping, instance ID 42 goes out as 42, then 0.
        LocalSerializedObjectIdentifier stored{instanceID, 0};
        if (NeedsInstanceIDRemapping())
            stored = InstanceIDToLocalFileAndPathID(instanceID);
        m_Cache.Write(stored.fileIndex);
        m_Cache.Write(stored.localIdentifier);
    }

    // Writes the count alone; TransferTypelessDataBytes has to follow with the same length.
    void TransferTypelessData(uint32_t& count, const char*, uint32_t = kNoTransferMetaFlags) { m_Cache.Write(count); }
    // The bytes in one copy (zeros when there are none to give), then alignment.
    void TransferTypelessDataBytes(uint32_t length, void* data)
    {
        if (data != nullptr)
        {
            m_Cache.WriteDirect(data, length);
        }
        else
        {
            for (uint32_t i = 0; i < length; ++i)
                m_Cache.Write<uint8_t>(0);
        }
        m_Cache.Align();
    }

private:
    BlockCacheWriter m_Cache;
    int32_t m_TargetPlatform;
};
