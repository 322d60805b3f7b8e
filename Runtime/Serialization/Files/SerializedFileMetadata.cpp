// Reading a serialized file's header and metadata block: the checks that accept or reject a file
// and the fields derived while loading (script types of old files, class-ID fix-ups).

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/EngineVersion.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"
#include "Runtime/Serialization/Caches/FileCacherRead.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
#include "Runtime/Serialization/Transfer/SwapEndianBytes.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/TypeTrees/TypeTree.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace
{
// Recursive type trees deeper or wider than this are refused.
constexpr int kMaximumTypeTreeDepth = 50;
constexpr uint32_t kMaximumTypeTreeChildren = 5000;
// Format versions grow by one per release; a larger number is not a version but other data.
constexpr uint32_t kHighestPlausibleVersion = 255;

// Header numbers are stored most significant byte first, whatever byte order the rest of the file
// uses. Building the value from shifts gives the same result on any host: the bytes 0, 0, 0, 17
// read as 17.
uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

// A bounded cursor over the metadata block. A fixed-size read that would leave the block fails,
// and every read after a failure fails too; texts end at their NUL or at the end of the block.
// Reads and skips with kChecked false leave the check to the caller, who has made sure that the
// bytes are there.
class MetadataCursor
{
public:
    // Borrows the range [begin, end), which must outlive the cursor. The swap flag applies to each
    // fixed-size value read later; texts and ReadBytes are taken as they are stored.
    MetadataCursor(const uint8_t* begin, const uint8_t* end, bool swap)
        : m_Begin(begin),
          m_Cursor(begin),
          m_End(end),
          m_Swap(swap),
          m_Failed(false)
    {
    }

    template<bool kChecked = true, class T>
    bool Read(T& value)
    {
        if (kChecked && (m_Failed || Remaining() < sizeof(T)))
            return Fail();
        // Values in the block are packed, so one may start at any address. Copying the bytes
        // avoids reading through a misaligned pointer.
        memcpy(&value, m_Cursor, sizeof(T));
        m_Cursor += sizeof(T);
        if (m_Swap)
            SwapEndianBytes(value);
        return true;
    }

    // Four 32-bit words, each in the file's byte order.
    bool ReadWords(uint32_t (&words)[4])
    {
        for (uint32_t& word : words)
        {
            if (!Read(word))
                return false;
        }
        return true;
    }

    template<bool kChecked = true>
    bool Skip(size_t length)
    {
        if (kChecked && (m_Failed || Remaining() < length))
            return Fail();
        m_Cursor += length;
        return true;
    }

    // Copies raw bytes without any byte swapping, so it suits character data and not arrays of
    // multi-byte numbers.
    bool ReadBytes(void* destination, size_t length)
    {
        if (m_Failed || Remaining() < length)
            return Fail();
        // An empty destination or block may have a null address, which memcpy must not be given
        // even for zero bytes.
        if (length != 0)
            memcpy(destination, m_Cursor, length);
        m_Cursor += length;
        return true;
    }

    // To the next multiple of 4 counted from the start of the block.
    template<bool kChecked = true>
    bool AlignTo4()
    {
        // The outer mask turns a padding of 4 into 0 when the cursor is already aligned: offset 5
        // gives 3 bytes to skip, offset 8 gives none.
        const size_t padding = (4 - (Offset() & 3)) & 3;
        return Skip<kChecked>(padding);
    }

    // Neither tests nor sets the failure flag. A text that lacks its NUL swallows the rest of the
    // block, so it is the next fixed-size read that fails. Callers that end on a text therefore
    // learn nothing from it about truncation.
    void ReadText(CoreString& text)
    {
        const char* cursor = reinterpret_cast<const char*>(m_Cursor);
        ReadCStringFromBuffer(text, cursor, reinterpret_cast<const char*>(m_End));
        m_Cursor = reinterpret_cast<const uint8_t*>(cursor);
    }

    void SkipText()
    {
        // An empty block may have no address at all.
        if (Remaining() == 0)
            return;
        // Searches at most the remaining bytes, so a missing terminator stops the cursor at the
        // end of the block, just as ReadText does.
        const void* terminator = memchr(m_Cursor, 0, Remaining());
        m_Cursor = terminator != nullptr ? static_cast<const uint8_t*>(terminator) + 1 : m_End;
    }

    // True when count entries of at least minimumSize bytes each fit in the rest of the block
    // (a count below 1 is an empty list). Checked before anything is allocated for the entries.
    bool CountFits(int32_t count, size_t minimumSize)
    {
        if (count < 1)
            return !m_Failed;
        // The product is formed in 64 bits, so a huge count cannot wrap to a small size. With
        // entries of 20 bytes, a count of 3 needs 60 bytes left; with 59 left the list is refused.
        if (m_Failed || static_cast<uint64_t>(count) * minimumSize > Remaining())
            return Fail();
        return true;
    }

    size_t Remaining() const { return static_cast<size_t>(m_End - m_Cursor); }
    size_t Offset() const { return static_cast<size_t>(m_Cursor - m_Begin); }
    bool Failed() const { return m_Failed; }

private:
    // Failure is permanent and leaves the cursor where it was. This lets a caller issue several
    // reads in a row and test only the last one.
    bool Fail()
    {
        m_Failed = true;
        return false;
    }

    const uint8_t* m_Begin;
    const uint8_t* m_Cursor;
    const uint8_t* m_End;
    bool m_Swap;
    bool m_Failed;
};
}

// Fills a SerializedFile from its header and metadata.
class SerializedFileMetadataReader
{
public:
    // Meant for a file whose tables are still empty: the read methods append to the file's lists
    // and do not clear them first.
    explicit SerializedFileMetadataReader(SerializedFile& file)
        : m_File(file),
          m_Version(0),
          m_DataOffset(0),
          m_DataLimit(0)
    {
    }

    SerializedFileLoadResult Read();

private:
    SerializedFileLoadResult RejectMetadataPastEnd(uint32_t metadataSize, uint32_t fileSize);
    bool ReadMetadata(MetadataCursor& cursor);
    bool ReadTypes(MetadataCursor& cursor);
    bool ReadTypeTree(MetadataCursor& cursor, TypeTree& tree);
    bool ReadBlobTypeTree(MetadataCursor& cursor, TypeTree& tree);
    bool ReadRecursiveNode(MetadataCursor& cursor, TypeTree& tree, size_t position, int depth);
    bool ReadObjects(MetadataCursor& cursor);
    bool ReadScriptTypes(MetadataCursor& cursor);
    bool ReadExternals(MetadataCursor& cursor);
    bool CheckEngineVersion(const CoreString& storedVersion);
    bool ExtractScriptTypes();
    bool ScriptExtractionFailed();
    void FixClassIDs();
    // Local identifiers: an i32 before format 14, else an i64 at the next 4-byte boundary.
    template<bool kChecked = true>
    bool ReadLocalIdentifier(MetadataCursor& cursor, int64_t& identifier);
    // The fields of one object-table entry as this format stores them.
    template<bool kChecked>
    bool ReadObjectRecord(MetadataCursor& cursor, ObjectInfo& info, uint32_t& byteStart);
    // The size without the alignment bytes that may precede an identifier from format 14 on, so it
    // serves as a lower bound when counts are checked.
    size_t LocalIdentifierSize() const { return m_Version >= 14 ? 8 : 4; }
    std::string PathName() const { return m_File.GetPathName().c_str(); }

    SerializedFile& m_File;
    uint32_t m_Version;
    // Added to each object's stored start to make it relative to the serialized file. It is 0
    // before format 9, where the stored starts are already relative to the file.
    uint64_t m_DataOffset;
    // The end that object data may reach, relative to the start of the serialized file: the file
    // size from format 9 on, and the start of the metadata block at the file's tail before that.
    uint64_t m_DataLimit;
};

// Validates the fixed header, locates the metadata block for the format, settles the byte order,
// loads the block into memory and hands it to ReadMetadata. The file's cacher, offsets and options
// must be set beforehand. A rejected file may be left partly filled.
SerializedFileLoadResult SerializedFileMetadataReader::Read()
{
    FileCacherRead& cacher = *m_File.m_Cacher;
    const uint64_t start = m_File.m_StartOffset;
    // Nothing beyond the physical file can be read, whatever end the caller gave.
    const uint64_t end = std::min<uint64_t>(m_File.m_ReadableEnd, cacher.GetFileLength());
    // The first test keeps the subtraction in the second from wrapping when fewer than 20 bytes
    // are readable.
    if (end < kSerializedFileHeaderSize || start > end - kSerializedFileHeaderSize)
        return SerializedFileLoadResult::kRejected;

    uint8_t header[kSerializedFileHeaderSize];
    if (!cacher.DirectRead(header, start, sizeof(header)))
        return SerializedFileLoadResult::kRejected;
    const uint32_t metadataSize = ReadBigEndian32(header);
    const uint32_t fileSize = ReadBigEndian32(header + 4);
    const uint32_t version = ReadBigEndian32(header + 8);
    const uint32_t dataOffset = ReadBigEndian32(header + 12);
    uint8_t endianness = header[16];

    if (metadataSize == 0xFFFFFFFFu || version == 1)
        return SerializedFileLoadResult::kRejected;
    // Any bytes read as a version number; only a plausible header is taken for a newer format.
    if (version > kNewestSerializedFileVersion)
        return version <= kHighestPlausibleVersion && endianness <= 1 ? SerializedFileLoadResult::kTooNew
                                                                      : SerializedFileLoadResult::kNotSerializedFile;
    // Both copies are set before any metadata is parsed, because nearly every later step chooses
    // its layout by the version.
    m_Version = version;
    m_File.m_FormatVersion = version;

    // Sizes are added in 64 bits: a sum that would wrap in 32 bits cannot pass for a small one.
    const uint64_t fileEnd = start + fileSize;
    uint64_t metadataStart;
    uint64_t metadataLength;
    if (version >= 9)
    {
        // Object data may start no later than the end of the file, and the whole serialized file
        // must lie in the readable range. Both later serve as limits for the object table.
        if (dataOffset > fileSize || fileSize == 0 || fileSize == 0xFFFFFFFFu || fileEnd > end)
            return SerializedFileLoadResult::kRejected;
        // The metadata block must lie inside the serialized file.
        if (kSerializedFileHeaderSize + static_cast<uint64_t>(metadataSize) > fileSize)
            return RejectMetadataPastEnd(metadataSize, fileSize);
        metadataStart = kSerializedFileHeaderSize;
        metadataLength = metadataSize;
        m_DataOffset = dataOffset;
        m_DataLimit = fileSize;
    }
    else
    {
        // A block of size 0 would lack even its byte-order byte, and the length computed below as
        // metadataSize - 1 would wrap.
        if (metadataSize == 0 || fileEnd > end)
            return SerializedFileLoadResult::kRejected;
        if (metadataSize > fileSize)
            return RejectMetadataPastEnd(metadataSize, fileSize);
        // Before format 9 the metadata is the tail of the file and its first byte gives the byte
        // order. With a file size of 1000 and a metadata size of 200, that byte is at 800, the
        // metadata fills 801 to 999 (199 bytes), and objects must end by 800.
        const uint64_t blockStart = fileSize - metadataSize;
        if (!cacher.DirectRead(&endianness, start + blockStart, 1))
            return SerializedFileLoadResult::kRejected;
        metadataStart = blockStart + 1;
        metadataLength = metadataSize - 1;
        m_DataOffset = 0;
        m_DataLimit = blockStart;
    }
    // Tested only here because the older formats replace the header's byte with the one read from
    // the metadata block.
    if (endianness > 1)
        return SerializedFileLoadResult::kRejected;
    m_File.m_SwapEndian = endianness;

    // The raw block lives only while it is parsed.
    dynamic_array<uint8_t> block(MemoryLabel::Serialization);
    block.resize_uninitialized(static_cast<size_t>(metadataLength));
    if (metadataLength != 0 && !cacher.DirectRead(block.data(), start + metadataStart, block.size()))
        return SerializedFileLoadResult::kRejected;
    // The objects' first bytes are read while the metadata is parsed.
    cacher.ReadAheadFrom(start + m_DataOffset);
    // The header was decoded as big-endian by hand; from here on the cursor swaps each fixed-size
    // value when the byte-order flag is 1.
    MetadataCursor cursor(block.data(), block.data() + block.size(), endianness != 0);
    return ReadMetadata(cursor) ? SerializedFileLoadResult::kAccepted : SerializedFileLoadResult::kRejected;
}

SerializedFileLoadResult SerializedFileMetadataReader::RejectMetadataPastEnd(uint32_t metadataSize, uint32_t fileSize)
{
    ErrorStringF("The serialized file '%s' is corrupted: its metadata (%u bytes) extends past its end (%u bytes).",
                 PathName().c_str(), metadataSize, fileSize);
    return SerializedFileLoadResult::kRejected;
}

// Parses the sections in the order they are stored, since none carries a position of its own: a
// section read with a wrong length shifts all those after it. The derived steps come last because
// they need the finished tables.
bool SerializedFileMetadataReader::ReadMetadata(MetadataCursor& cursor)
{
    CoreString storedVersion;
    if (m_Version >= 7)
        cursor.ReadText(storedVersion);
    if (m_Version >= 8)
    {
        int32_t platform = 0;
        if (!cursor.Read(platform))
            return false;
        m_File.m_TargetPlatform = platform;
        if (platform != kSerializedFileTargetPlatform)
        {
            ErrorStringF("The file can not be loaded because it was created for another build target that is not "
                         "compatible with this platform.\nPlease make sure to build AssetBundles using the build "
                         "target platform that it is used by.\nFile's Build target is: %d\n",
                         platform);
            return false;
        }
    }
    if (!ReadTypes(cursor))
        return false;
    // Formats 7 to 13 have four more bytes between the types and the objects. Their value is not
    // used, but without the skip the object count would be read from the wrong place.
    if (m_Version >= 7 && m_Version <= 13 && !cursor.Skip(4))
        return false;
    // The version check follows the object table because it lets a file without objects pass. It
    // also depends on the type-tree flag set by ReadTypes.
    if (!ReadObjects(cursor) || !CheckEngineVersion(storedVersion))
        return false;
    if (m_Version >= 11 && !ReadScriptTypes(cursor))
        return false;
    if (!ReadExternals(cursor))
        return false;
    // The user information text is read past and dropped.
    if (m_Version >= 5)
        cursor.SkipText();
    // Format 11 and later store the script list; for older ones it is gathered from the objects'
    // own data. This must precede FixClassIDs, which finds a behaviour's script through that list.
    if (m_Version <= 10 && !ExtractScriptTypes())
        return false;
    FixClassIDs();
    return true;
}

bool SerializedFileMetadataReader::ReadTypes(MetadataCursor& cursor)
{
    if (m_Version >= 13)
    {
        uint8_t enableTypeTree = 0;
        if (!cursor.Read(enableTypeTree))
            return false;
        m_File.m_HasTypeTrees = enableTypeTree != 0 ? 1 : 0;
    }
    int32_t count = 0;
    if (!cursor.Read(count))
        return false;
    // Older formats have no flag for type trees: any listed type comes with its tree, so a
    // non-empty list means that trees are present.
    if (m_Version < 13)
        m_File.m_HasTypeTrees = count > 0 ? 1 : 0;

    // The least a type entry can take: 4 bytes for the class ID, plus 16 for the hash from format
    // 13, plus 3 for the stripped flag and script index from format 17, which makes 23. Script
    // hashes and trees come on top and are checked as they are read.
    size_t minimumSize = 4;
    if (m_Version >= 17)
        minimumSize += 1 + 2 + 16;
    else if (m_Version >= 13)
        minimumSize += 16;
    if (!cursor.CountFits(count, minimumSize))
        return false;

    for (int32_t index = 0; index < count; ++index)
    {
        SerializedType type;
        int32_t classID = 0;
        if (!cursor.Read(classID))
            return false;
        if (m_Version >= 17)
        {
            if (!cursor.Read(type.isStripped) || !cursor.Read(type.scriptTypeIndex))
                return false;
            // Object records hold the class ID in 16 bits, so a larger one would be cut to a
            // different class when ReadObjects copies it from the type.
            if (classID >= 65536)
            {
                ErrorStringF("Invalid serialized file version. File: \"%s\" uses new 32-bit ClassIDs and cannot be "
                             "loaded with this version anymore.",
                             PathName().c_str());
                return false;
            }
        }
        type.classID = classID;
        if (m_Version >= 13)
        {
            // Script types carry an extra 16-byte hash. Format 17 marks them by class 114, formats
            // 13 to 16 by a negative ID. A wrong choice here would misplace every field that
            // follows.
            const bool isScript = m_Version >= 17 ? classID == kScriptBehaviourClassID : classID < 0;
            if (isScript && !cursor.ReadWords(type.scriptID))
                return false;
            if (!cursor.ReadWords(type.oldTypeHash))
                return false;
        }
        if (m_File.m_HasTypeTrees != 0)
        {
            // The record owns the tree from this point, so returning early from a failed read
            // deletes the partly filled tree with it.
            type.typeTree = KS_NEW(TypeTree, MemoryLabel::TypeTree)(MemoryLabel::TypeTree);
            if (!ReadTypeTree(cursor, *type.typeTree))
                return false;
        }
        // Objects name their type by its position in the list from format 17 on, and by its ID
        // before. The key has to match the typeID that ReadObjects stores, or lookups would miss
        // the record.
        const int32_t key = m_Version >= 17 ? index : classID;
        // Moving hands the tree to the map's record and leaves the local one without a tree to
        // delete. If an older file lists an ID twice, the later entry replaces the earlier one and
        // frees its tree.
        m_File.m_Types[key] = std::move(type);
    }
    return true;
}

bool SerializedFileMetadataReader::ReadTypeTree(MetadataCursor& cursor, TypeTree& tree)
{
    // Format 10 and formats from 12 on store a flat node table with a string buffer; format 11 and
    // those before 10 store nested nodes.
    if (m_Version == 10 || m_Version >= 12)
        return ReadBlobTypeTree(cursor, tree);
    return ReadRecursiveNode(cursor, tree, 0, 0);
}

bool SerializedFileMetadataReader::ReadBlobTypeTree(MetadataCursor& cursor, TypeTree& tree)
{
    uint32_t nodeCount = 0;
    uint32_t stringBufferSize = 0;
    if (!cursor.Read(nodeCount) || !cursor.Read(stringBufferSize))
        return false;
    // Both tables must fit in the rest of the block before anything is allocated. The 64-bit sum
    // keeps a large node count from wrapping to a small length.
    const uint64_t length = static_cast<uint64_t>(nodeCount) * sizeof(TypeTreeNode) + stringBufferSize;
    if (length > cursor.Remaining())
        return false;

    // The node records are read field by field, so the byte order is settled as they are copied.
    dynamic_array<TypeTreeNode> nodes(MemoryLabel::TypeTree);
    nodes.resize_uninitialized(nodeCount);
    for (TypeTreeNode& node : nodes)
    {
        cursor.Read(node.version);
        cursor.Read(node.depth);
        cursor.Read(node.isArray);
        cursor.Read(node.type);
        cursor.Read(node.name);
        cursor.Read(node.byteSize);
        cursor.Read(node.index);
        cursor.Read(node.metaFlags);
    }
    dynamic_array<char> strings(MemoryLabel::TypeTree);
    strings.resize_uninitialized(stringBufferSize);
    // Also catches a failure in the field reads above, whose results are not tested, because a
    // failed cursor refuses this read too.
    if (!cursor.ReadBytes(strings.data(), strings.size()))
        return false;
    tree.Assign(nodes.data(), nodes.size(), strings.data(), strings.size());
    return true;
}

// Reads one node in depth-first order and then its children, each of which calls this again one
// level deeper. The root has depth 0, so depths 0 to 49 are accepted.
bool SerializedFileMetadataReader::ReadRecursiveNode(MetadataCursor& cursor, TypeTree& tree, size_t position, int depth)
{
    if (depth >= kMaximumTypeTreeDepth)
    {
        ErrorString("Fatal error while reading file. Header is invalid!");
        return false;
    }
    CoreString type;
    CoreString name;
    cursor.ReadText(type);
    cursor.ReadText(name);
    int32_t byteSize = 0;
    int32_t index = -1;
    int32_t isArray = 0;
    int32_t version = 1;
    uint32_t metaFlags = 0;
    cursor.Read(byteSize);
    // Format 3 stores no index and no meta flags, so the defaults of -1 and 0 stay. Format 2 has
    // four additional bytes before the index.
    if (m_Version == 3)
    {
        cursor.Read(isArray);
        cursor.Read(version);
    }
    else
    {
        if (m_Version == 2)
            cursor.Skip(4);
        cursor.Read(index);
        cursor.Read(isArray);
        cursor.Read(version);
        cursor.Read(metaFlags);
    }
    int32_t childCount = 0;
    // The only read here whose result is tested. Since failures stick, it also covers the
    // fixed-size fields above.
    if (!cursor.Read(childCount))
        return false;

    // Old trees may use other spellings for two basic types. They are stored under the names "int"
    // and "unsigned int".
    const char* typeName = type.c_str();
    if (type == "SInt32")
        typeName = "int";
    else if (type == "UInt32")
        typeName = "unsigned int";
    tree.SetType(position, typeName);
    tree.SetName(position, name.c_str());
    // The node's fields are all filled in before any child is added, so this reference is not used
    // after AddChildNode changes the tree.
    TypeTreeNode& node = tree.GetNode(position);
    node.byteSize = byteSize;
    node.index = index;
    node.isArray = static_cast<uint8_t>(isArray);
    node.version = static_cast<uint16_t>(version);
    node.metaFlags = metaFlags;

    // The unsigned comparison also refuses negative counts: -1 becomes 4294967295, far above the
    // limit.
    if (static_cast<uint32_t>(childCount) > kMaximumTypeTreeChildren)
    {
        ErrorString("Fatal error while reading file. Header is invalid!");
        return false;
    }
    // Two texts, the size, the fields of this version and the child count.
    const size_t minimumNodeSize = 2 + 4 + (m_Version == 3 ? 8 : m_Version == 2 ? 20 : 16) + 4;
    if (!cursor.CountFits(childCount, minimumNodeSize))
        return false;
    for (int32_t child = 0; child < childCount; ++child)
    {
        const size_t childPosition = tree.AddChildNode(position);
        if (!ReadRecursiveNode(cursor, tree, childPosition, depth + 1))
            return false;
    }
    return true;
}

template<bool kChecked>
bool SerializedFileMetadataReader::ReadLocalIdentifier(MetadataCursor& cursor, int64_t& identifier)
{
    if (m_Version >= 14)
        return cursor.AlignTo4<kChecked>() && cursor.Read<kChecked>(identifier);
    int32_t narrow = 0;
    if (!cursor.Read<kChecked>(narrow))
        return false;
    // Widening from a signed 32-bit value keeps negative identifiers negative, so they compare the
    // same way as 64-bit ones.
    identifier = narrow;
    return true;
}

template<bool kChecked>
bool SerializedFileMetadataReader::ReadObjectRecord(MetadataCursor& cursor, ObjectInfo& info, uint32_t& byteStart)
{
    if (!ReadLocalIdentifier<kChecked>(cursor, info.pathID) || !cursor.Read<kChecked>(byteStart) ||
        !cursor.Read<kChecked>(info.byteSize) || !cursor.Read<kChecked>(info.typeID))
        return false;
    if (m_Version >= 17)
        return true;
    // The zeroed record would otherwise name script entry 0; -1 means no script. Format 11 and
    // later overwrite it with the stored index, and ExtractScriptTypes may set it for older ones.
    info.scriptTypeIndex = -1;
    if (!cursor.Read<kChecked>(info.classID))
        return false;
    if (m_Version >= 11 ? !cursor.Read<kChecked>(info.scriptTypeIndex) : !cursor.Skip<kChecked>(2))
        return false;
    // Formats 15 and 16 alone keep the stripped flag in the object entry; format 17 returned above
    // and takes it from the type.
    return (m_Version != 15 && m_Version != 16) || cursor.Read<kChecked>(info.isStripped);
}

bool SerializedFileMetadataReader::ReadObjects(MetadataCursor& cursor)
{
    int32_t count = 0;
    if (!cursor.Read(count))
        return false;
    // Identifier plus start, size and type, 4 bytes each. Format 17 needs 8 + 12 = 20 bytes,
    // format 16 needs 8 + 12 + 4 + 1 = 25, and format 10 needs 4 + 12 + 4 = 20.
    size_t minimumSize = LocalIdentifierSize() + 12;
    if (m_Version < 17)
        minimumSize += 4;
    if (m_Version == 15 || m_Version == 16)
        minimumSize += 1;
    if (!cursor.CountFits(count, minimumSize))
        return false;
    // No entry is longer than this (the identifier's alignment included): while that much is
    // left, an entry's fields are read without a check each.
    const size_t largestSize = minimumSize + (m_Version >= 14 ? 3 : 0);

    dynamic_array<ObjectInfo>& objects = m_File.m_Objects;
    objects.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    // Objects of one type mostly follow each other: the type found last is tried first.
    const SerializedType* lastType = nullptr;
    int32_t lastTypeKey = 0;
    for (int32_t index = 0; index < count; ++index)
    {
        ObjectInfo info{};
        uint32_t byteStart = 0;
        // The unchecked variant also ignores the failure flag, which is sound because any earlier
        // failure has already returned. Near the end of the block the checked variant takes over,
        // as the last entries may need less than largestSize.
        const bool read = cursor.Remaining() >= largestSize ? ReadObjectRecord<false>(cursor, info, byteStart)
                                                            : ReadObjectRecord<true>(cursor, info, byteStart);
        if (!read)
            return false;
        if (m_Version >= 17)
        {
            // The object's class comes from its type; a type that is not listed names nothing.
            if (lastType == nullptr || lastTypeKey != info.typeID)
            {
                const auto type = m_File.m_Types.find(info.typeID);
                if (type == m_File.m_Types.end())
                {
                    ErrorStringF("The serialized file '%s' is corrupted: object %lld names type %d, which it does not "
                                 "list.",
                                 PathName().c_str(), static_cast<long long>(info.pathID), info.typeID);
                    return false;
                }
                // Pointers into the map stay valid here, because the loop only looks types up and
                // inserts none.
                lastType = &type->second;
                lastTypeKey = info.typeID;
            }
            info.classID = static_cast<uint16_t>(lastType->classID);
            info.scriptTypeIndex = lastType->scriptTypeIndex;
            info.isStripped = lastType->isStripped;
        }

        // Three 32-bit values are summed in 64 bits so that the limits test the true end. A start
        // of 100 with a data offset of 4096 and a size of 50 ends at 4246, and objectStart becomes
        // 4196.
        const uint64_t objectEnd = static_cast<uint64_t>(byteStart) + m_DataOffset + info.byteSize;
        if (objectEnd > 0xFFFFFFFFu || objectEnd > m_DataLimit)
            return false;
        info.objectStart = static_cast<uint32_t>(byteStart + m_DataOffset);
        // Lookups are binary searches: a table out of ascending order would find wrong objects.
        if (!objects.empty() && info.pathID <= objects.back().pathID)
            return false;
        objects.push_back(info);
    }
    return true;
}

bool SerializedFileMetadataReader::ReadScriptTypes(MetadataCursor& cursor)
{
    int32_t count = 0;
    // Each entry has a 4-byte file index and an identifier. Alignment bytes are not counted, so
    // this only bounds the allocation and the reads in the loop stay checked.
    if (!cursor.Read(count) || !cursor.CountFits(count, 4 + LocalIdentifierSize()))
        return false;
    dynamic_array<LocalSerializedObjectIdentifier>& scriptTypes = m_File.m_ScriptTypes;
    scriptTypes.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (int32_t index = 0; index < count; ++index)
    {
        LocalSerializedObjectIdentifier identifier{0, 0};
        if (!cursor.Read(identifier.fileIndex) || !ReadLocalIdentifier(cursor, identifier.localIdentifier))
            return false;
        scriptTypes.push_back(identifier);
    }
    return true;
}

bool SerializedFileMetadataReader::ReadExternals(MetadataCursor& cursor)
{
    int32_t count = 0;
    if (!cursor.Read(count))
        return false;
    // From format 6 on an entry has a text that is skipped, 16 bytes of GUID, a 4-byte type and
    // the path, at least 22 bytes with both terminators. Format 5 lacks the first text, and
    // earlier formats store the path alone.
    const size_t minimumSize = (m_Version >= 6 ? 1 : 0) + (m_Version >= 5 ? 20 : 0) + 1;
    if (!cursor.CountFits(count, minimumSize))
        return false;
    for (int32_t index = 0; index < count; ++index)
    {
        FileIdentifier file;
        if (m_Version >= 6)
            cursor.SkipText();
        if (m_Version >= 5 && (!cursor.ReadWords(file.guid.data) || !cursor.Read(file.type)))
            return false;
        cursor.ReadText(file.pathName);
        // The order must be kept: references count from 1, so the first entry appended is file
        // number 1.
        m_File.m_Externals.push_back(std::move(file));
    }
    return !cursor.Failed();
}

bool SerializedFileMetadataReader::CheckEngineVersion(const CoreString& storedVersion)
{
    // Without type trees the stored layouts cannot be compared with the current ones, so the
    // engine version has to vouch for them. Files with trees, files without objects and built-in
    // resources are exempt.
    if (m_File.m_Objects.empty() || m_File.m_HasTypeTrees != 0 || (m_File.m_Options & kBuiltinResourceData) != 0)
        return true;
    bool matches;
    const void* lineBreak = memchr(storedVersion.data(), '\n', storedVersion.size());
    if (lineBreak != nullptr)
    {
        const char* rest = static_cast<const char*>(lineBreak) + 1;
        // With a line break, only the text after the first one counts and must be exactly "2"; the
        // part before it is not compared. Without one, the whole text must equal the engine's
        // version.
        matches = strcmp(rest, "2") == 0;
    }
    else
    {
        matches = storedVersion == kEngineVersionText;
    }
    if (!matches)
    {
        ErrorStringF("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.",
                     PathName().c_str(), kEngineVersionText, storedVersion.c_str());
    }
    return matches;
}

bool SerializedFileMetadataReader::ScriptExtractionFailed()
{
    ErrorString("Script extraction failure");
    return false;
}

// Rebuilds the script list for formats up to 10 by finding m_Script in each behaviour's stored
// layout and reading the reference straight from the object's data. A behaviour without a usable
// layout makes the whole file fail.
bool SerializedFileMetadataReader::ExtractScriptTypes()
{
    for (ObjectInfo& info : m_File.m_Objects)
    {
        if (info.classID != kScriptBehaviourClassID)
            continue;
        const auto type = m_File.m_Types.find(info.typeID);
        if (type == m_File.m_Types.end() || type->second.typeTree == nullptr)
            return ScriptExtractionFailed();

        // The offset of m_Script: the fixed sizes of the fields before it, aligned where they say so.
        const TypeTreeIterator root(type->second.typeTree, 0);
        uint64_t offset = 0;
        bool found = false;
        for (TypeTreeIterator child = root.FirstChild(); !child.IsNull(); child = child.NextSibling())
        {
            const TypeTreeNode& node = child.GetNode();
            // A size of -1 means that the field's length is not fixed, so no offset behind it can
            // be computed from the layout alone.
            if (node.byteSize == -1)
                return ScriptExtractionFailed();
            if (strcmp(child.Name(), "m_Script") == 0)
            {
                found = true;
                break;
            }
            // Sizes of 12 and 1 give offset 13, which an alignment flag on the second field raises
            // to 16. An m_Script there needs an object of at least 24 bytes.
            offset += static_cast<uint32_t>(node.byteSize);
            if ((node.metaFlags & kMetaAlignAfter) != 0)
                offset = (offset + 3) & ~uint64_t(3);
        }
        // The reference must lie inside the object's own data.
        if (!found || offset + 8 > info.byteSize)
            return ScriptExtractionFailed();

        int32_t reference[2];
        // objectStart is relative to the serialized file, so the file's own start is added to
        // reach the physical position. The pair is a file index and an identifier, both 32 bits
        // wide in these formats.
        if (!m_File.m_Cacher->DirectRead(reference, m_File.m_StartOffset + info.objectStart + offset,
                                         sizeof(reference)))
            return ScriptExtractionFailed();
        // This read goes directly to the cacher and not through the metadata cursor, so the byte
        // order has to be corrected by hand.
        if (m_File.m_SwapEndian != 0)
        {
            SwapEndianBytes(reference[0]);
            SwapEndianBytes(reference[1]);
        }

        dynamic_array<LocalSerializedObjectIdentifier>& scriptTypes = m_File.m_ScriptTypes;
        size_t entry = 0;
        // Behaviours that share a script share one entry. When the search finds nothing, entry
        // equals the old size, which is the index of the element appended next.
        while (entry < scriptTypes.size() &&
               (scriptTypes[entry].fileIndex != reference[0] || scriptTypes[entry].localIdentifier != reference[1]))
            ++entry;
        if (entry == scriptTypes.size())
            scriptTypes.push_back(LocalSerializedObjectIdentifier{reference[0], reference[1]});
        info.scriptTypeIndex = static_cast<int16_t>(entry);
    }
    return true;
}

// Changes class IDs in the object table only. typeID stays as stored, so an object still finds the
// type record and layout it was written with. Script indexes and externals must be complete by
// now.
void SerializedFileMetadataReader::FixClassIDs()
{
    const dynamic_array<LocalSerializedObjectIdentifier>& scriptTypes = m_File.m_ScriptTypes;
    const SerializedFile::ExternalList& externals = m_File.m_Externals;
    for (ObjectInfo& info : m_File.m_Objects)
    {
        switch (info.classID)
        {
        case 241: info.classID = 240; break;
        case 243: info.classID = 273; break;
        case 245: info.classID = 272; break;
        case 1012: info.classID = 1011; break;
        case kScriptBehaviourClassID:
        {
            // Script behaviours of the built-in resources that name script 12000 there.
            if (info.scriptTypeIndex < 0 || static_cast<size_t>(info.scriptTypeIndex) >= scriptTypes.size())
                break;
            const LocalSerializedObjectIdentifier& script = scriptTypes[info.scriptTypeIndex];
            // File index 0 or below names no external file, and index n means entry n - 1, so an
            // index equal to the number of externals is still valid.
            if (script.fileIndex <= 0 || static_cast<size_t>(script.fileIndex) > externals.size() ||
                script.localIdentifier != 12000)
                break;
            const FileIdentifier& external = externals[script.fileIndex - 1];
            const KestrumGUID builtin{{0, 0, 14, 0}};
            // Either the path, compared without regard to case, or the GUID is enough. Formats
            // before 5 store no GUID, which leaves the path to decide.
            if (StrICmp(external.pathName.c_str(), kDefaultResourcesPath) == 0 || external.guid == builtin)
            {
                info.classID = 218;
                // The object no longer counts as a script behaviour, so GetProduceData must report
                // no script for it.
                info.scriptTypeIndex = -1;
            }
            break;
        }
        default: break;
        }
    }
}

bool ReadCStringFromBuffer(CoreString& text, const char*& cursor, const char* end)
{
    // An empty range may have no address at all.
    if (cursor == end)
    {
        text.clear();
        return true;
    }
    const size_t available = static_cast<size_t>(end - cursor);
    const void* terminator = memchr(cursor, 0, available);
    const size_t length =
        terminator != nullptr ? static_cast<size_t>(static_cast<const char*>(terminator) - cursor) : available;
    text.assign(cursor, length);
    // For the bytes "ab", NUL, "cd" the first call yields "ab" and moves 3 bytes past the
    // terminator; the second yields "cd" and moves 2 bytes, to the end.
    cursor += terminator != nullptr ? length + 1 : length;
    return true;
}

SerializedFileLoadResult SerializedFile::InitializeRead(const char* path, ResourceImageGroup& resourceImages,
                                                        uint32_t cacheBlockSize, uint32_t, uint32_t options,
                                                        uint64_t startOffset, int64_t readableEnd)
{
    // The cache keeps two blocks, the count every opener asks for.
    m_Cacher = KS_NEW(FileCacherRead, MemoryLabel::File)(path, cacheBlockSize);
    // A small file is read whole in one go: header, metadata and objects without a round trip each.
    m_Cacher->ReadSmallFileAhead();
    m_StartOffset = startOffset;
    // A caller's end may lie beyond the physical file; Read limits it to the file's length.
    m_ReadableEnd = readableEnd < 0 ? m_Cacher->GetFileLength() : static_cast<uint64_t>(readableEnd);
    m_ResourceImages = resourceImages;
    // The destructor releases the images held by this file, so the caller's group is emptied to
    // leave a single owner. This happens before the header is read, so the images stay with this
    // file even when it is rejected.
    resourceImages = ResourceImageGroup();
    m_Options = options | kReadingSerializedFile;
    // A provisional value: once the header is accepted, Read replaces it with the byte order
    // stored in the file.
    m_SwapEndian = (m_Options & kSwapByteOrder) != 0 ? 1 : 0;
    return SerializedFileMetadataReader(*this).Read();
}
