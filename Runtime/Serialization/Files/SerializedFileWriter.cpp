/*
 * Builds the bytes of a serialized file in memory for a chosen format version. Setters and Add
 * calls gather settings, types, objects, script types and externals. Write then lays out the data
 * area, encodes the metadata through a ByteSink, joins both behind a 20-byte header and can report
 * where things landed. AddType comes before the objects of that type, because its return value is
 * the typeID they must carry. The version decides which fields exist, how wide they are and
 * whether data or metadata comes first, so nearly every step branches on it.
 */
#include "Runtime/Serialization/Files/SerializedFileWriter.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Utilities/EngineVersion.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"
#include "Runtime/Serialization/Lifetime/CopySerialized.h"
#include "Runtime/Serialization/Transfer/StreamByteSwapper.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeQueries.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <type_traits>

namespace
{
// Four 32-bit words at 0, 4, 8 and 12, then the byte order flag at 16; bytes 17 to 19 stay zero.
constexpr uint32_t kHeaderSize = 20;
// Objects start at multiples of 8 within the file.
constexpr uint32_t kObjectAlignment = 8;

uint32_t AlignUp(uint32_t value, uint32_t alignment)
{
    // Alignments 0 and 1 return the value unchanged, which also keeps 0 out of the division.
    // Otherwise 220 with alignment 16 gives 235 / 16 = 14, times 16 = 224. The alignment need not
    // be a power of two.
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}

// Appends values in one byte order; alignment counts from the first byte appended.
class ByteSink
{
public:
    explicit ByteSink(bool bigEndian) : m_BigEndian(bigEndian) {}

    template<class T>
    void Write(T value)
    {
        static_assert(std::is_integral_v<T>);
        // make_unsigned rejects bool, so flags have to be passed as integers.
        typedef std::make_unsigned_t<T> Unsigned;
        const uint64_t bits = static_cast<Unsigned>(value);
        for (size_t i = 0; i < sizeof(T); ++i)
        {
            // For 0x01020304 the first byte has shift 24 in big-endian order and gives 01; in
            // little-endian order it has shift 0 and gives 04. The result doesn't depend on the
            // machine's own byte order.
            const size_t shift = m_BigEndian ? (sizeof(T) - 1 - i) * 8 : i * 8;
            bytes.push_back(static_cast<uint8_t>(bits >> shift));
        }
    }
    void WriteWords(const uint32_t (&words)[4])
    {
        for (uint32_t word : words)
            Write(word);
    }
    // The terminating zero is the only end marker, as no length is written; a zero inside the text
    // would end it early for a reader.
    void WriteText(const std::string& text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    void WriteRaw(const void* data, size_t length)
    {
        const uint8_t* begin = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), begin, begin + length);
    }
    void AlignTo4()
    {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    uint32_t Size() const { return static_cast<uint32_t>(bytes.size()); }

    SerializedFileBytes bytes;

private:
    bool m_BigEndian;
};

// The positions of the children of the node at position (the nodes one level deeper before the
// subtree ends).
std::vector<size_t> ChildrenOf(const TypeTree& tree, size_t position)
{
    std::vector<size_t> children;
    const uint8_t depth = tree.GetNode(position).depth;
    // Nodes are stored parent first, so the subtree ends at the first node that is not deeper.
    // With depths 0, 1, 2, 2, 1 the children of node 0 are at 1 and 4; the nodes at depth 2 are
    // passed over.
    for (size_t next = position + 1; next < tree.GetNodeCount() && tree.GetNode(next).depth > depth; ++next)
    {
        if (tree.GetNode(next).depth == depth + 1)
            children.push_back(next);
    }
    return children;
}

const char* TypeText(const TypeTree& tree, size_t position)
{
    return tree.GetString(tree.GetNode(position).type);
}

const char* NameText(const TypeTree& tree, size_t position)
{
    return tree.GetString(tree.GetNode(position).name);
}

// The blob form: node count, string buffer size, 24-byte node records, the string buffer.
void WriteBlobTree(ByteSink& sink, const TypeTree& tree, bool commonStrings)
{
    // Both are local to one call, so each tree carries its own string buffer and offsets never
    // refer to another type's tree.
    std::string strings;
    std::map<std::string, uint32_t> placed;
    // Turns a text into the 32-bit reference stored in a node. The top bit marks an offset into
    // the common table; without it the value is an offset into this tree's buffer. If "abc" is the
    // first local text it gets 0 and the next one gets 4, counting the terminator. A repeated text
    // reuses its first offset.
    auto reference = [&](const char* text) -> uint32_t {
        if (commonStrings)
        {
            if (const char* common = FindCommonString(text))
                return 0x80000000u | static_cast<uint32_t>(common - CommonStringTable);
        }
        const auto found = placed.find(text);
        if (found != placed.end())
            return found->second;
        const uint32_t offset = static_cast<uint32_t>(strings.size());
        strings.append(text);
        strings.push_back('\0');
        placed.emplace(text, offset);
        return offset;
    };

    // All references are resolved before anything is written, because the string buffer's size
    // precedes the node records and is final only after the last text has been placed.
    std::vector<std::pair<uint32_t, uint32_t>> names;
    for (size_t position = 0; position < tree.GetNodeCount(); ++position)
    {
        // Resolved in its own statement so that the type is always placed before the name; the
        // order in which two call arguments are evaluated isn't fixed.
        const uint32_t type = reference(TypeText(tree, position));
        names.emplace_back(type, reference(NameText(tree, position)));
    }
    sink.Write(static_cast<uint32_t>(tree.GetNodeCount()));
    sink.Write(static_cast<uint32_t>(strings.size()));
    for (size_t position = 0; position < tree.GetNodeCount(); ++position)
    {
        const TypeTreeNode& node = tree.GetNode(position);
        // Write takes its width from the field's type, so changing a field's type in TypeTreeNode
        // would change the record size in the file.
        sink.Write(node.version);
        sink.Write(node.depth);
        sink.Write(node.isArray);
        sink.Write(names[position].first);
        sink.Write(names[position].second);
        sink.Write(node.byteSize);
        sink.Write(node.index);
        sink.Write(node.metaFlags);
    }
    sink.WriteRaw(strings.data(), strings.size());
}

// The recursive form: each node's texts and fields, its child count, then its children.
void WriteRecursiveNode(ByteSink& sink, const TypeTree& tree, size_t position, uint32_t version)
{
    // Formats differ in the fields after byteSize: 3 leaves out index and metaFlags, and 2 has an
    // additional zero word before index. Depth isn't stored; the nesting follows from the child
    // counts.
    const TypeTreeNode& node = tree.GetNode(position);
    sink.WriteText(TypeText(tree, position));
    sink.WriteText(NameText(tree, position));
    sink.Write(node.byteSize);
    if (version == 3)
    {
        sink.Write(static_cast<int32_t>(node.isArray));
        sink.Write(static_cast<int32_t>(node.version));
    }
    else
    {
        if (version == 2)
            sink.Write(int32_t(0));
        sink.Write(node.index);
        sink.Write(static_cast<int32_t>(node.isArray));
        sink.Write(static_cast<int32_t>(node.version));
        sink.Write(node.metaFlags);
    }
    const std::vector<size_t> children = ChildrenOf(tree, position);
    sink.Write(static_cast<int32_t>(children.size()));
    for (size_t child : children)
        WriteRecursiveNode(sink, tree, child, version);
}
}

SerializedFileType SerializedFileType::Of(Object& object)
{
    SerializedFileType type;
    type.classID = object.GetDynamicClassID();
    TypeTree layout;
    GenerateTypeTree(object, layout, 0);
    type.layout = layout;
    return type;
}

// The typeID should be what AddType returned for the object's type. The class ID is narrowed to 16
// bits, the width it has in the object table before format 17.
SerializedFileObject SerializedFileObject::Of(Object& object, int64_t pathID, int32_t typeID)
{
    SerializedFileObject stored;
    stored.pathID = pathID;
    stored.typeID = typeID;
    stored.classID = static_cast<uint16_t>(object.GetDynamicClassID());
    stored.data = StreamedDataOf(object);
    return stored;
}

SerializedFileWriter::SerializedFileWriter(uint32_t version)
    : m_Version(version),
      m_BigEndian(false),
      m_EngineVersion(kEngineVersionText),
      m_TargetPlatform(9),
      m_TypeTrees(true),
      m_CommonStrings(true),
      m_SortObjects(true),
      m_DataAlignment(16)
{
}

SerializedFileWriter& SerializedFileWriter::SetBigEndian(bool bigEndian)
{
    m_BigEndian = bigEndian;
    return *this;
}

SerializedFileWriter& SerializedFileWriter::SetEngineVersion(const std::string& text)
{
    m_EngineVersion = text;
    return *this;
}

SerializedFileWriter& SerializedFileWriter::SetTargetPlatform(int32_t platform)
{
    m_TargetPlatform = platform;
    return *this;
}

SerializedFileWriter& SerializedFileWriter::SetTypeTreesEnabled(bool enabled)
{
    m_TypeTrees = enabled;
    return *this;
}

// Affects only trees in the blob form; the recursive form writes its texts in place.
SerializedFileWriter& SerializedFileWriter::SetCommonStrings(bool enabled)
{
    m_CommonStrings = enabled;
    return *this;
}

SerializedFileWriter& SerializedFileWriter::SetSortObjects(bool sorted)
{
    m_SortObjects = sorted;
    return *this;
}

SerializedFileWriter& SerializedFileWriter::SetUserInformation(const std::string& text)
{
    m_UserInformation = text;
    return *this;
}

// Used from format 9 on, where data follows the metadata. Objects are padded relative to the data
// offset, so their file positions are multiples of 8 only if this value is too.
SerializedFileWriter& SerializedFileWriter::SetDataAlignment(uint32_t alignment)
{
    m_DataAlignment = alignment;
    return *this;
}

// Returns the value objects use as typeID: the index in the type list from format 17, the class ID
// before. A third type with class ID 50 gives 2 in format 17 and 50 in format 16. Duplicates are
// not merged.
int32_t SerializedFileWriter::AddType(const SerializedFileType& type)
{
    m_Types.push_back(type);
    return m_Version >= 17 ? static_cast<int32_t>(m_Types.size() - 1) : type.classID;
}

void SerializedFileWriter::AddObject(const SerializedFileObject& object)
{
    m_Objects.push_back(object);
}

// Write emits these from format 11 on and leaves them out of earlier formats.
void SerializedFileWriter::AddScriptType(int32_t fileIndex, int64_t localIdentifier)
{
    m_ScriptTypes.emplace_back(fileIndex, localIdentifier);
}

void SerializedFileWriter::AddExternal(const SerializedFileExternal& external)
{
    m_Externals.push_back(external);
}

// Follows the same two meanings of typeID as AddType. Returns null for an index out of range or a
// type without layout; before format 17 the first type that matches and has a layout wins. The
// pointer refers into m_Types, so a later AddType can invalidate it.
const TypeTree* SerializedFileWriter::LayoutOfObject(const SerializedFileObject& object) const
{
    if (m_Version >= 17)
    {
        if (object.typeID < 0 || static_cast<size_t>(object.typeID) >= m_Types.size())
            return nullptr;
        const SerializedFileType& type = m_Types[static_cast<size_t>(object.typeID)];
        return type.layout ? &*type.layout : nullptr;
    }
    for (const SerializedFileType& type : m_Types)
    {
        if (type.classID == object.typeID && type.layout)
            return &*type.layout;
    }
    return nullptr;
}

SerializedFileBytes SerializedFileWriter::Write(SerializedFileLayout* layoutOut) const
{
    SerializedFileLayout layout;
    // Sorting pointers leaves m_Objects in the order of adding. Both the data area and the object
    // table follow this order, and relativeStarts runs parallel to it. Objects with equal path IDs
    // keep their order of adding.
    std::vector<const SerializedFileObject*> table;
    for (const SerializedFileObject& object : m_Objects)
        table.push_back(&object);
    if (m_SortObjects)
    {
        std::stable_sort(table.begin(), table.end(), [](const SerializedFileObject* a, const SerializedFileObject* b) {
            return a->pathID < b->pathID;
        });
    }

    // The data area, with each object at a multiple of 8 of its final file position. Before format
    // 9 it follows the header and positions are absolute; from 9 it starts at the (aligned) data
    // offset and positions are relative to it.
    const bool dataAfterHeader = m_Version <= 8;
    const uint32_t areaBase = dataAfterHeader ? kHeaderSize : 0;
    SerializedFileBytes area;
    std::vector<uint32_t> relativeStarts;
    for (const SerializedFileObject* object : table)
    {
        // In format 8 the base is 20, so the first object gets 4 bytes of padding, relative start
        // 4 and file position 24. From format 9 the base is 0 and it starts at 0.
        while ((areaBase + area.size()) % kObjectAlignment != 0)
            area.push_back(0);
        relativeStarts.push_back(static_cast<uint32_t>(area.size()));
        // Swapping works in place, so it needs a copy; the stored object stays as it was and Write
        // can run again.
        SerializedFileBytes data = object->data;
        const TypeTree* objectLayout = LayoutOfObject(*object);
        // Swapping needs the layout to know the field widths; without one the bytes go in as they
        // are. Disabling type trees doesn't matter here, since that only controls what the
        // metadata contains.
        if (m_BigEndian && !object->dataInFileByteOrder && objectLayout != nullptr)
            StreamByteSwapper(data).Swap(TypeTreeIterator(objectLayout, 0), 0);
        area.insert(area.end(), data.begin(), data.end());
    }

    ByteSink metadata(m_BigEndian);
    if (m_Version >= 7)
        metadata.WriteText(m_EngineVersion);
    if (m_Version >= 8)
        metadata.Write(m_TargetPlatform);

    // Types. Before format 13 a file has layouts exactly when it lists types.
    const bool writeTypes = m_Version >= 13 || m_TypeTrees;
    if (m_Version >= 13)
        metadata.Write(static_cast<uint8_t>(m_TypeTrees ? 1 : 0));
    // This and the other metadata offsets in the layout count from the sink's first byte; add
    // metadataStart to get a file position.
    layout.typeCountOffset = metadata.Size();
    metadata.Write(static_cast<int32_t>(writeTypes ? m_Types.size() : 0));
    for (size_t index = 0; writeTypes && index < m_Types.size(); ++index)
    {
        const SerializedFileType& type = m_Types[index];
        metadata.Write(type.classID);
        if (m_Version >= 17)
        {
            metadata.Write(type.isStripped);
            metadata.Write(type.scriptTypeIndex);
        }
        if (m_Version >= 13)
        {
            // Only script entries carry scriptID, which makes them 16 bytes longer. They are
            // recognised by class ID 114 from format 17 and by a negative class ID in 13 to 16.
            const bool isScript = m_Version >= 17 ? type.classID == 114 : type.classID < 0;
            if (isScript)
                metadata.WriteWords(type.scriptID);
            metadata.WriteWords(type.oldTypeHash);
        }
        if (m_TypeTrees)
        {
            const TypeTree bare;
            const TypeTree& tree = type.layout ? *type.layout : bare;
            // Format 11 uses the recursive form although 10 and everything from 12 use the blob,
            // so a plain "10 or later" test would be wrong.
            if (m_Version == 10 || m_Version >= 12)
                WriteBlobTree(metadata, tree, m_CommonStrings);
            else
                WriteRecursiveNode(metadata, tree, 0, m_Version);
        }
    }
    if (m_Version >= 7 && m_Version <= 13)
        metadata.Write(uint32_t(0));

    // The object table.
    layout.objectCountOffset = metadata.Size();
    metadata.Write(static_cast<int32_t>(table.size()));
    for (size_t index = 0; index < table.size(); ++index)
    {
        const SerializedFileObject& object = *table[index];
        const uint32_t byteStart = areaBase + relativeStarts[index];
        if (m_Version >= 14)
        {
            // Padding comes before the offset is recorded, so that pathIDOffsets points at the ID
            // itself. The metadata starts at file position 20 in these formats, so alignment in
            // the sink is also alignment in the file.
            metadata.AlignTo4();
            layout.pathIDOffsets.push_back(metadata.Size());
            metadata.Write(object.pathID);
        }
        else
        {
            layout.pathIDOffsets.push_back(metadata.Size());
            metadata.Write(static_cast<int32_t>(object.pathID));
        }
        // Non-negative stored values replace the computed ones in the table only. The data stays
        // where it was placed, and objectStarts still reports that place.
        metadata.Write(object.storedByteStart >= 0 ? static_cast<uint32_t>(object.storedByteStart) : byteStart);
        metadata.Write(object.storedByteSize >= 0 ? static_cast<uint32_t>(object.storedByteSize)
                                                  : static_cast<uint32_t>(object.data.size()));
        metadata.Write(object.typeID);
        if (m_Version < 17)
        {
            metadata.Write(object.classID);
            metadata.Write(m_Version >= 11 ? object.scriptTypeIndex : int16_t(0));
            // Kept per object in formats 15 and 16 only; from 17 the flag is part of the type
            // entry.
            if (m_Version == 15 || m_Version == 16)
                metadata.Write(object.isStripped);
        }
    }

    if (m_Version >= 11)
    {
        layout.scriptTypeCountOffset = metadata.Size();
        metadata.Write(static_cast<int32_t>(m_ScriptTypes.size()));
        for (const auto& script : m_ScriptTypes)
        {
            metadata.Write(script.first);
            if (m_Version >= 14)
            {
                metadata.AlignTo4();
                metadata.Write(script.second);
            }
            else
            {
                metadata.Write(static_cast<int32_t>(script.second));
            }
        }
    }

    layout.externalCountOffset = metadata.Size();
    metadata.Write(static_cast<int32_t>(m_Externals.size()));
    for (const SerializedFileExternal& external : m_Externals)
    {
        if (m_Version >= 6)
            metadata.WriteText(external.tempEmpty);
        if (m_Version >= 5)
        {
            metadata.WriteWords(external.guid.data);
            metadata.Write(external.type);
        }
        metadata.WriteText(external.pathName);
    }
    if (m_Version >= 5)
        metadata.WriteText(m_UserInformation);

    // Assemble: header, then either metadata and data (9+) or data and metadata (8 and earlier).
    uint32_t areaStart;
    if (!dataAfterHeader)
    {
        layout.metadataStart = kHeaderSize;
        layout.metadataSize = metadata.Size();
        // With 200 bytes of metadata and alignment 16, the header and metadata end at 220 and the
        // data starts at 224.
        layout.dataOffset = AlignUp(kHeaderSize + metadata.Size(), m_DataAlignment);
        areaStart = layout.dataOffset;
        layout.fileSize = areaStart + static_cast<uint32_t>(area.size());
    }
    else
    {
        areaStart = areaBase;
        // The endianness byte opens the metadata block, right after the last object.
        layout.metadataStart = areaStart + static_cast<uint32_t>(area.size()) + 1;
        // The size counts the endianness byte, but metadataStart points past it. With 100 bytes of
        // data that byte is at 120 and the metadata starts at 121; 200 bytes of metadata give a
        // size of 201 and a file of 321 bytes.
        layout.metadataSize = metadata.Size() + 1;
        layout.dataOffset = 0;
        layout.fileSize = layout.metadataStart + metadata.Size();
    }
    for (uint32_t start : relativeStarts)
        layout.objectStarts.push_back(areaStart + start);

    // Zero filling supplies the gap between metadata and data as well as the unused header bytes.
    SerializedFileBytes file(layout.fileSize, 0);
    std::copy(metadata.bytes.begin(), metadata.bytes.end(), file.begin() + layout.metadataStart);
    std::copy(area.begin(), area.end(), file.begin() + areaStart);
    if (dataAfterHeader)
        file[layout.metadataStart - 1] = m_BigEndian ? 1 : 0;

    // The header words are big-endian whatever m_BigEndian says, so a reader can take the version
    // and sizes before it knows the byte order of the rest.
    PatchBigEndian32(file, 0, layout.metadataSize);
    PatchBigEndian32(file, 4, layout.fileSize);
    PatchBigEndian32(file, 8, m_Version);
    PatchBigEndian32(file, 12, layout.dataOffset);
    // Up to format 8 this stays 0, because the flag is written just before the metadata instead.
    file[16] = !dataAfterHeader && m_BigEndian ? 1 : 0;

    if (layoutOut != nullptr)
        *layoutOut = layout;
    return file;
}

SerializedFileBytes StreamedDataOf(Object& object, uint32_t options)
{
    dynamic_array<uint8_t> bytes(MemoryLabel::TempAlloc);
    WriteObjectToVector(object, bytes, options);
    return SerializedFileBytes(bytes.begin(), bytes.end());
}

// Overwrites four existing bytes and never grows the vector, so offset + 4 must not exceed its
// size. The value 300 becomes 00 00 01 2C.
void PatchBigEndian32(SerializedFileBytes& bytes, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}
