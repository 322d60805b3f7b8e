/*
 * Loads a serialized file into memory and turns its metadata into a table of object ranges,
 * checked against the file's bounds. ReadPlainFile fills the buffer, which ParsePlainMetadata
 * walks with two cursors, one for the big-endian header and one limited to the metadata block. A
 * cursor's failure sticks and its later reads yield zeros, so the parser reads several fields
 * before it tests Ok once.
 */
#include "Benchmarks/PlainSerializedFile.h"

#include <cstdio>

namespace
{
constexpr uint32_t kHeaderSize = 20;
constexpr int32_t kScriptClassID = 114;
constexpr size_t kLayoutNodeSize = 24;
}

void PlainCursor::SkipText()
{
    // Without a terminator in the remaining bytes the cursor fails and moves to the end.
    const void* terminator = memchr(m_Cursor, 0, static_cast<size_t>(m_End - m_Cursor));
    m_Ok = m_Ok && terminator != nullptr;
    m_Cursor = m_Ok ? static_cast<const uint8_t*>(terminator) + 1 : m_End;
}

void PlainCursor::ReadString(PlainString& text)
{
    const int32_t length = Read<int32_t>();
    if (length < 0 || !Ensure(static_cast<size_t>(length)))
        return;
    text.assign(reinterpret_cast<const char*>(m_Cursor), static_cast<size_t>(length));
    m_Cursor += length;
    // A length of 5 read at an aligned position ends 9 bytes further on, so 3 padding bytes are
    // skipped.
    Align4();
}

bool ReadPlainFile(const std::string& path, PlainBytes& buffer)
{
    FILE* stream = fopen(path.c_str(), "rb");
    if (stream == nullptr)
        return false;
    bool read = fseek(stream, 0, SEEK_END) == 0;
    const long size = read ? ftell(stream) : -1;
    read = size >= 0 && fseek(stream, 0, SEEK_SET) == 0;
    if (read)
    {
        buffer.resize(static_cast<size_t>(size));
        // An empty file counts as read: zero bytes are asked for and zero arrive.
        read = fread(buffer.data(), 1, buffer.size(), stream) == buffer.size();
    }
    fclose(stream);
    return read;
}

bool ParsePlainMetadata(const PlainBytes& bytes, PlainObjectTable& table, uint32_t& dataOffset)
{
    PlainCursor header(bytes.data(), bytes.data() + bytes.size());
    const uint32_t metadataSize = header.ReadBigEndian32();
    const uint32_t fileSize = header.ReadBigEndian32();
    header.ReadBigEndian32(); // version
    dataOffset = header.ReadBigEndian32();
    // The sum is taken in 64 bits, so a huge metadataSize cannot wrap around and pass.
    if (!header.Ok() || fileSize > bytes.size() || kHeaderSize + static_cast<uint64_t>(metadataSize) > fileSize ||
        dataOffset > fileSize)
        return false;

    PlainCursor metadata(bytes.data() + kHeaderSize, bytes.data() + kHeaderSize + metadataSize);
    metadata.SkipText();      // engine version
    metadata.Read<int32_t>(); // target platform
    const bool storedLayouts = metadata.Read<uint8_t>() != 0;
    const int32_t typeCount = metadata.Read<int32_t>();
    for (int32_t i = 0; i < typeCount && metadata.Ok(); ++i)
    {
        const int32_t classID = metadata.Read<int32_t>();
        // 19 bytes, or 35 for class 114.
        metadata.Skip(1 + 2 + (classID == kScriptClassID ? 16 : 0) + 16);
        if (!storedLayouts)
            continue;
        // Skipped: plain code decodes no field by them.
        const uint32_t nodeCount = metadata.Read<uint32_t>();
        const uint32_t stringsSize = metadata.Read<uint32_t>();
        metadata.Skip(static_cast<size_t>(nodeCount) * kLayoutNodeSize + stringsSize);
    }
    const int32_t objectCount = metadata.Read<int32_t>();
    // An entry takes at least 20 bytes (8 + 4 + 4 + 4), so 100 bytes of metadata hold at most 5;
    // this bounds the reserve below.
    if (!metadata.Ok() || objectCount < 0 || static_cast<uint64_t>(objectCount) * 20 > metadataSize)
        return false;
    table.clear();
    table.reserve(static_cast<size_t>(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
    {
        PlainObjectInfo info;
        metadata.Align4();
        info.pathID = metadata.Read<int64_t>();
        info.byteStart = metadata.Read<uint32_t>();
        info.byteSize = metadata.Read<uint32_t>();
        info.typeID = metadata.Read<int32_t>();
        // byteStart counts from dataOffset, which is known here not to exceed fileSize, so the
        // subtraction cannot wrap.
        if (static_cast<uint64_t>(info.byteStart) + info.byteSize > fileSize - dataOffset)
            return false;
        table.push_back(info);
    }
    const int32_t scriptTypeCount = metadata.Read<int32_t>();
    for (int32_t i = 0; i < scriptTypeCount && metadata.Ok(); ++i)
    {
        metadata.Read<int32_t>(); // file index
        metadata.Align4();
        metadata.Read<int64_t>(); // local identifier
    }
    const int32_t externalCount = metadata.Read<int32_t>();
    for (int32_t i = 0; i < externalCount && metadata.Ok(); ++i)
    {
        metadata.SkipText(); // empty
        metadata.Skip(16);   // GUID
        metadata.Read<int32_t>();
        metadata.SkipText(); // path
    }
    metadata.SkipText(); // user information
    // Negative counts run no loop and are rejected here, as is any read that failed in the loops
    // above.
    return metadata.Ok() && scriptTypeCount >= 0 && externalCount >= 0;
}
