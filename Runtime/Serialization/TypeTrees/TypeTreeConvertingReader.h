#pragma once

#include "Runtime/Serialization/Caches/BlockCacheReader.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/SwapEndianBytes.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"
#include "Runtime/Serialization/TypeTrees/TypeTree.h"

#include <cstdint>
#include <type_traits>

class FieldRenameRegistry;
class TypeTreeConvertingReader;

// Produces a field's value from stored bytes of another basic type: reads the stored value at
// the reader's current field position and stores it converted into data.
typedef bool ConversionFunction(void* data, TypeTreeConvertingReader& reader);

// Reads data written under an older layout by the tree stored with it. The class asks for its
// fields by name and type name, in any order; each is found in the stored tree (by its name or a
// registered old name), read at its stored position, or converted from another basic type.
// Absent fields keep their values; stored fields nobody asks for are skipped. Positions are
// 64-bit and checked against the object's end; stored counts that cannot fit in the object mark
// the stream corrupted and read as 0.
class TypeTreeConvertingReader final : public TransferBase, public TransferKind<kKindReading | kKindConvertingReader>
{
public:
    // Results of a field lookup.
    enum LookupResult
    {
        // Stored, variable size or alignment involved: read the members by name.
        kFoundVariable = 1,
        // Stored, fixed size without alignment: read at the position (elements by multiplication).
        kFoundFixedSize = 2,
        // Stored under another type name: convert.
        kFoundOtherType = -1,
        // Not stored: the member keeps its value.
        kNotFound = 0,
    };

    TypeTreeConvertingReader();
    ~TypeTreeConvertingReader();
    TypeTreeConvertingReader(const TypeTreeConvertingReader&) = delete;
    TypeTreeConvertingReader& operator=(const TypeTreeConvertingReader&) = delete;

    // Resets the reader onto the stored root and returns the cursor, which the caller opens on
    // [basePosition, basePosition + objectLength) of its source. Stored alignment counts from
    // alignmentOrigin, the start of the serialized file in the source.
    BlockCacheReader& Begin(const TypeTree& storedTree, uint64_t basePosition, uint64_t objectLength, uint32_t options,
                            MemoryLabel label, uint64_t alignmentOrigin = 0);
    BlockCacheReader& GetCachedReader() { return m_Cache; }

    LookupResult BeginTransfer(const char* name, const char* typeName, ConversionFunction** converter,
                               bool acceptAnyType);
    void EndTransfer();
    // False when the array field is absent (nothing pushed). Otherwise reads the stored count
    // into count (absent "size": count keeps its value) and opens the array.
    bool BeginArrayTransfer(const char* name, const char* typeName, int32_t& count);
    void EndArrayTransfer();

    void SetVersion(int32_t version);
    bool IsStoredVersionCurrent() const;
    bool IsStoredVersion(int32_t version) const;
    bool IsStoredVersionAtMost(int32_t version) const;
    bool DidReadLastField() const { return m_DidReadLastField; }
    // Later renames of the current field's children are looked up under this class name.
    void SetExpectedType(const char* typeName);
    // A registry consulted before the global one.
    void SetExtraRenameRegistry(const FieldRenameRegistry* registry) { m_ExtraRenames = registry; }
    void Align() {}

    template<class T>
    void Transfer(T& data, const char* name, uint32_t = kNoTransferMetaFlags)
    {
        TransferWithTypeString(data, name, SerializeTraits<T>::GetTypeString());
    }
    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, uint32_t = kNoTransferMetaFlags)
    {
        ConversionFunction* converter = nullptr;
        const LookupResult result = BeginTransfer(name, typeName, &converter, SerializeTraits<T>::kAcceptAnyStoredType);
        if (result == kNotFound)
            return;
        if (result > 0)
            SerializeTraits<T>::Transfer(data, *this);
        else if (converter != nullptr)
            converter(&data, *this);
        EndTransfer();
    }

    // A basic value of a found field, read at its stored position.
    template<class T>
    void TransferBasicData(T& data)
    {
        ReadStoredValue(data);
    }

    // The stored value at the current field's position (byte-reversed under kSwapByteOrder);
    // conversion functions read through it.
    template<class T>
    void ReadStoredValue(T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            // The stored byte, not a bool made of it: any value but 0 is true.
            uint8_t byte = 0;
            ReadStoredValue(byte);
            value = byte != 0;
        }
        else
        {
            m_Cache.ReadAt(value, StreamPosition(CurrentField().position));
            if (ConvertEndianess())
                SwapEndianBytes(value);
        }
    }

    template<class Container>
    void TransferSTLStyleArray(Container& data, uint32_t = kNoTransferMetaFlags)
    {
        typedef SerializeTraits<Container> Traits;
        typedef typename Traits::element_type Element;
        typedef SerializeTraits<Element> ElementTraits;

        int32_t count = static_cast<int32_t>(Traits::Size(data));
        const char* arrayName = GetCommonString(kCommonArray);
        if (!BeginArrayTransfer(arrayName, arrayName, count))
            return;
        const size_t elementCount = count > 0 ? static_cast<size_t>(count) : 0;

        if constexpr (Traits::kIsSequence)
        {
            Traits::ResizeForRead(data, elementCount, m_MemoryLabel);
            if (elementCount != 0)
            {
                ConversionFunction* converter = nullptr;
                const LookupResult result = BeginTransfer(GetCommonString(kCommonData), ElementTraits::GetTypeString(),
                                                          &converter, ElementTraits::kAcceptAnyStoredType);
                CurrentArray().elementIndex = 0;
                if (result == kFoundFixedSize)
                {
                    const int64_t first = CurrentField().position;
                    const int64_t stride = CurrentField().node.GetNode().byteSize;
                    if constexpr (Traits::kIsContiguous && ElementTraits::kIsBasicType)
                    {
                        // Stored exactly as in memory: one read, then the byte order.
                        if (stride == static_cast<int64_t>(sizeof(Element)))
                        {
                            ReadBlockAt(Traits::Data(data), elementCount * sizeof(Element), first);
                            if constexpr (std::is_same_v<Element, bool>)
                                MakeStoredBoolsValid(Traits::Data(data), elementCount);
                            if (ConvertEndianess())
                            {
                                for (Element& element : data)
                                    SwapEndianBytes(element);
                            }
                            CurrentArray().elementIndex = count;
                            EndTransfer();
                            EndArrayTransfer();
                            return;
                        }
                    }
                    int64_t position = first;
                    for (Element& element : data)
                    {
                        PositionCurrentElement(position);
                        ++CurrentArray().elementIndex;
                        ElementTraits::Transfer(element, *this);
                        position += stride;
                    }
                    EndTransfer();
                }
                else
                {
                    if (result != kNotFound)
                        EndTransfer();
                    for (Element& element : data)
                        Transfer(element, GetCommonString(kCommonData));
                }
            }
        }
        else
        {
            Traits::Clear(data);
            for (size_t i = 0; i < elementCount; ++i)
            {
                Element element{};
                Transfer(element, GetCommonString(kCommonData));
                Traits::Insert(data, std::move(element));
            }
        }
        EndArrayTransfer();
    }

    // "m_FileID" and "m_PathID": with kReferencesAsFileAndPathID converted to an instance ID,
    // else "m_FileID" is the instance ID. A reference none of whose fields is stored keeps its value.
    void TransferReference(int32_t& instanceID);

    // The byte block's count (0 when absent); the cursor then stands right behind it.
    void TransferTypelessData(uint32_t& count, const char* name, uint32_t = kNoTransferMetaFlags);
    void TransferTypelessDataBytes(uint32_t length, void* data) { ReadTypelessDataBytes(length, data); }
    void ReadTypelessDataBytes(uint32_t length, void* data);

    // The stored node and data position of the current field.
    TypeTreeIterator GetCurrentStoredNode() const
    {
        return m_Fields.empty() ? TypeTreeIterator() : m_Fields.back().node;
    }
    int64_t GetCurrentPosition() const { return m_Fields.empty() ? -1 : m_Fields.back().position; }
    size_t GetFieldDepth() const { return m_Fields.size(); }
    size_t GetArrayDepth() const { return m_Arrays.size(); }
    // How many stored nodes were skipped over (each skip of a node counts once).
    uint64_t GetSkippedNodeCount() const { return m_SkippedNodes; }

    // Skips a stored node's data starting at position; returns the position behind it.
    int64_t SkipStoredNode(const TypeTreeIterator& node, int64_t position);

    // The global map from (stored type name, expected type name) to a conversion function.
    // Registering an existing pair keeps its function.
    static void RegisterConverter(const char* storedType, const char* expectedType, ConversionFunction* function);
    static ConversionFunction* FindConverter(const char* storedType, const char* expectedType);
    static void ClearConverters();
    static size_t GetConverterCount();

private:
    struct FieldEntry
    {
        TypeTreeIterator node;
        const char* expectedType;
        int64_t position;
        int32_t expectedVersion;
        TypeTreeIterator scanNode;
        int64_t scanPosition;
    };
    struct ArrayEntry
    {
        int32_t elementIndex;
        int64_t cachedPosition;
        int32_t cachedIndex;
    };

    FieldEntry& CurrentField() { return m_Fields.back(); }
    const FieldEntry& CurrentField() const { return m_Fields.back(); }
    ArrayEntry& CurrentArray() { return m_Arrays.back(); }
    // Sets the current field (an array element) to the element at position.
    void PositionCurrentElement(int64_t position);
    int64_t ElementPosition(const TypeTreeIterator& element, int64_t firstPosition, ArrayEntry& array);
    // The smallest stored length a node can have (at least 1 for counting purposes is up to callers).
    uint64_t MinimumStoredSize(const TypeTreeIterator& node) const;
    // position + length, or the object's end with the stream marked corrupted when it leaves the object.
    int64_t Advance(int64_t position, int64_t length);
    bool CountFits(int64_t count, uint64_t minimumElementSize, int64_t position);
    void ReadBlockAt(void* destination, size_t length, int64_t position);
    uint64_t StreamPosition(int64_t position) const
    {
        // A negative position can only come from a damaged tree; it fails the cursor's checks.
        return position >= 0 ? static_cast<uint64_t>(position) : UINT64_MAX;
    }

    BlockCacheReader m_Cache;
    const TypeTree* m_StoredTree;
    int64_t m_BasePosition;
    int64_t m_ObjectEnd;
    int64_t m_AlignmentOrigin;
    dynamic_array<FieldEntry> m_Fields;
    dynamic_array<ArrayEntry> m_Arrays;
    bool m_DidReadLastField;
    const FieldRenameRegistry* m_ExtraRenames;
    uint64_t m_SkippedNodes;
};
