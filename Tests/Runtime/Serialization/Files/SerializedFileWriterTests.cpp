// Pins the fixture writer to the stored layout of serialized files, byte by byte, so that the
// reader's tests cannot pass on a misreading the writer shares.

#include "Runtime/Serialization/TypeTrees/TypeTree.h"
#include "Tests/Support/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace kestrum::test;

namespace
{
uint32_t BigEndian32At(const Bytes& bytes, size_t offset)
{
    return (uint32_t(bytes[offset]) << 24) | (uint32_t(bytes[offset + 1]) << 16) | (uint32_t(bytes[offset + 2]) << 8) |
           uint32_t(bytes[offset + 3]);
}

template<class T>
T LittleEndianAt(const Bytes& bytes, size_t offset)
{
    T value;
    memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// The four big-endian header words.
void ExpectHeader(const Bytes& file, uint32_t metadataSize, uint32_t fileSize, uint32_t version, uint32_t dataOffset)
{
    ASSERT_EQ(file.size(), fileSize);
    EXPECT_EQ(BigEndian32At(file, 0), metadataSize);
    EXPECT_EQ(BigEndian32At(file, 4), fileSize);
    EXPECT_EQ(BigEndian32At(file, 8), version);
    EXPECT_EQ(BigEndian32At(file, 12), dataOffset);
}

Bytes Slice(const Bytes& bytes, size_t offset, size_t length)
{
    return Bytes(bytes.begin() + offset, bytes.begin() + offset + length);
}

// A root "Base" of the type with one 4-byte "int" child.
TypeTree OneFieldTree(const char* rootType, uint16_t rootVersion, uint32_t rootFlags, const char* field,
                      uint32_t fieldFlags)
{
    TypeTree tree;
    tree.SetType(0, rootType);
    tree.SetName(0, "Base");
    tree.GetNode(0).byteSize = 4;
    tree.GetNode(0).index = 0;
    tree.GetNode(0).version = rootVersion;
    tree.GetNode(0).metaFlags = rootFlags;
    const size_t child = tree.AddChildNode(0);
    tree.SetType(child, "int");
    tree.SetName(child, field);
    tree.GetNode(child).byteSize = 4;
    tree.GetNode(child).index = 1;
    tree.GetNode(child).metaFlags = fieldFlags;
    return tree;
}

TEST(SerializedFileWriterTest, AnEmptyFormat17FileByteForByte)
{
    SerializedFileWriter writer(17);
    writer.SetEngineVersion("1.0");
    SerializedFileLayout layout;
    const Bytes file = writer.Write(&layout);

    const Bytes expected = {
        0,   0,   0,   26, 0, 0, 0, 48, 0, 0, 0, 17, 0, 0, 0, 48, 0, 0, 0, 0, // header
        '1', '.', '0', 0,                                                     // engine version
        9,   0,   0,   0,                                                     // target platform
        1,                                                                    // type trees enabled
        0,   0,   0,   0,                                                     // types
        0,   0,   0,   0,                                                     // objects
        0,   0,   0,   0,                                                     // script types
        0,   0,   0,   0,                                                     // externals
        0,                                                                    // user information
        0,   0,                                                               // padding to the data offset
    };
    EXPECT_EQ(file, expected);
    EXPECT_EQ(layout.metadataStart, 20u);
    EXPECT_EQ(layout.typeCountOffset, 9u);
    EXPECT_EQ(layout.objectCountOffset, 13u);
    EXPECT_EQ(layout.scriptTypeCountOffset, 17u);
    EXPECT_EQ(layout.externalCountOffset, 21u);
}

// One script type with a two-node blob tree, one object, one script type entry and one external,
// in both byte orders: every field at its offset.
TEST(SerializedFileWriterTest, Format17RecordsAtTheirOffsetsInBothByteOrders)
{
    for (const bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        SerializedFileWriter writer(17);
        writer.SetEngineVersion("1.0").SetBigEndian(bigEndian);
        SerializedFileType type;
        type.classID = 114;
        type.isStripped = 1;
        type.scriptTypeIndex = 0;
        type.scriptID[0] = 1;
        type.scriptID[3] = 4;
        type.oldTypeHash[0] = 5;
        type.oldTypeHash[3] = 8;
        type.layout = OneFieldTree("Script", 3, 0, "m_Value", 0x4000);
        EXPECT_EQ(writer.AddType(type), 0);
        SerializedFileObject object;
        object.pathID = -2;
        object.typeID = 0;
        object.data = {0x2A, 0, 0, 0};
        writer.AddObject(object);
        writer.AddScriptType(0, 11);
        SerializedFileExternal external;
        external.guid.data[0] = 0x01020304;
        external.type = 3;
        external.pathName = "lib";
        writer.AddExternal(external);
        SerializedFileLayout layout;
        const Bytes file = writer.Write(&layout);

        // Metadata from 20: version text 0-3, platform 4-7, tree flag 8, type count 9-12, type
        // 13-122, object count 123-126, one padding byte, object 128-147, script types 148-163,
        // externals 164-192, user information 193.
        ExpectHeader(file, 194, 228, 17, 224);
        ASSERT_EQ(file.size(), 228u);
        EXPECT_EQ(file[16], bigEndian ? 1 : 0);
        EXPECT_EQ(layout.objectStarts, std::vector<uint32_t>{224});
        EXPECT_EQ(layout.pathIDOffsets, std::vector<uint32_t>{128});

        const size_t m = 20;
        auto word = [&](size_t offset, uint32_t value) {
            SCOPED_TRACE(offset);
            const Bytes big = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
            const Bytes little(big.rbegin(), big.rend());
            EXPECT_EQ(Slice(file, m + offset, 4), bigEndian ? big : little);
        };
        word(9, 1);                 // type count
        word(13, 114);              // class ID
        EXPECT_EQ(file[m + 17], 1); // stripped
        EXPECT_EQ(Slice(file, m + 18, 2), (Bytes{0, 0}));
        word(20, 1); // script ID, each word in the file's order
        word(32, 4);
        word(36, 5); // old type hash
        word(48, 8);
        word(52, 2);  // node count
        word(56, 15); // "Script\0m_Value\0"
        // Root node: version, depth, array flag, type (own 0), name (common "Base"), size, index, flags.
        EXPECT_EQ(Slice(file, m + 60, 2), bigEndian ? (Bytes{0, 3}) : (Bytes{3, 0}));
        EXPECT_EQ(file[m + 62], 0);
        EXPECT_EQ(file[m + 63], 0);
        word(64, 0);
        word(68, 0x80000037);
        word(72, 4);
        word(76, 0);
        word(80, 0);
        // Child: depth 1, type common "int", name own at 7, flags 0x4000.
        EXPECT_EQ(file[m + 86], 1);
        word(88, 0x800000E1);
        word(92, 7);
        word(104, 0x4000);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()) + m + 108, 15),
                  std::string("Script\0m_Value\0", 15));
        word(123, 1);                // object count
        EXPECT_EQ(file[m + 127], 0); // padding before the 8-byte identifier
        const Bytes minusTwo = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        EXPECT_EQ(Slice(file, m + 128, 8), bigEndian ? Bytes(minusTwo.rbegin(), minusTwo.rend()) : minusTwo);
        word(136, 0); // byte start, relative to the data offset
        word(140, 4); // byte size
        word(144, 0); // type position
        word(148, 1); // script types
        word(152, 0);
        const Bytes eleven = {11, 0, 0, 0, 0, 0, 0, 0}; // the i64 at 156, aligned already
        EXPECT_EQ(Slice(file, m + 156, 8), bigEndian ? Bytes(eleven.rbegin(), eleven.rend()) : eleven);
        word(164, 1);                // externals
        EXPECT_EQ(file[m + 168], 0); // the dropped text
        word(169, 0x01020304);       // GUID words
        word(185, 3);                // type
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()) + m + 189), "lib");
        EXPECT_EQ(file[m + 193], 0); // user information
        // The object's data goes through the type's layout: its int is swapped in a big-endian file.
        EXPECT_EQ(Slice(file, 224, 4), bigEndian ? (Bytes{0, 0, 0, 0x2A}) : (Bytes{0x2A, 0, 0, 0}));
    }
}

TEST(SerializedFileWriterTest, AClassWithoutFieldsIsWrittenInBigEndianFiles)
{
    // The root of a class without fields has no children and no fixed size: it stores nothing.
    TypeTree fieldless;
    fieldless.SetType(0, "Marker");
    fieldless.SetName(0, "Base");
    fieldless.GetNode(0).byteSize = -1;
    SerializedFileType marker;
    marker.classID = 1001;
    marker.layout = fieldless;
    SerializedFileType counter;
    counter.classID = 1002;
    counter.layout = OneFieldTree("Counter", 1, 0, "m_Count", 0);

    SerializedFileWriter writer(17);
    writer.SetBigEndian(true);
    SerializedFileObject empty;
    empty.pathID = 1;
    empty.typeID = writer.AddType(marker);
    SerializedFileObject counted;
    counted.pathID = 2;
    counted.typeID = writer.AddType(counter);
    counted.data = {1, 0, 0, 0};
    writer.AddObject(empty);
    writer.AddObject(counted);
    SerializedFileLayout layout;
    const Bytes file = writer.Write(&layout);

    ASSERT_EQ(layout.objectStarts.size(), 2u);
    EXPECT_EQ(layout.objectStarts[1], layout.objectStarts[0]);
    EXPECT_EQ(Slice(file, layout.objectStarts[1], 4), (Bytes{0, 0, 0, 1}));
    EXPECT_EQ(file.size(), layout.objectStarts[1] + 4u);
}

TEST(SerializedFileWriterTest, Format8KeepsItsMetadataAtTheEndAfterTheObjects)
{
    SerializedFileWriter writer(8);
    writer.SetEngineVersion("1.0").SetTypeTreesEnabled(false);
    SerializedFileObject object;
    object.pathID = 3;
    object.typeID = 49;
    object.classID = 49;
    object.data = {1, 2, 3, 4, 5, 6};
    writer.AddObject(object);
    SerializedFileLayout layout;
    const Bytes file = writer.Write(&layout);

    // Header 0-19, padding to 24, data 24-29, endianness byte 30, metadata 31-75.
    ExpectHeader(file, 46, 76, 8, 0);
    ASSERT_EQ(file.size(), 76u);
    EXPECT_EQ(Slice(file, 24, 6), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(file[30], 0) << "the endianness byte opens the metadata block";
    EXPECT_EQ(layout.metadataStart, 31u);
    EXPECT_EQ(30u, layout.fileSize - layout.metadataSize) << "the object ends where the metadata begins";
    const size_t m = 31;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()) + m), "1.0");
    EXPECT_EQ(LittleEndianAt<int32_t>(file, m + 4), 9);
    EXPECT_EQ(LittleEndianAt<int32_t>(file, m + 8), 0) << "no type trees: no types";
    EXPECT_EQ(LittleEndianAt<uint32_t>(file, m + 12), 0u) << "the four skipped bytes";
    EXPECT_EQ(LittleEndianAt<int32_t>(file, m + 16), 1);
    EXPECT_EQ(LittleEndianAt<int32_t>(file, m + 20), 3);
    EXPECT_EQ(LittleEndianAt<uint32_t>(file, m + 24), 24u) << "absolute before format 9";
    EXPECT_EQ(LittleEndianAt<uint32_t>(file, m + 28), 6u);
    EXPECT_EQ(LittleEndianAt<int32_t>(file, m + 32), 49);
    EXPECT_EQ(LittleEndianAt<uint16_t>(file, m + 36), 49);
    EXPECT_EQ(LittleEndianAt<uint16_t>(file, m + 38), 0);
    EXPECT_EQ(LittleEndianAt<int32_t>(file, m + 40), 0);
    EXPECT_EQ(file[m + 44], 0);
}

// The recursive node forms: format 2 has an extra skipped i32, format 3 no index or flags.
TEST(SerializedFileWriterTest, RecursiveNodesInTheFormsOfFormats2To11)
{
    struct Case
    {
        uint32_t version;
        std::vector<int32_t> rootFields;
        std::vector<int32_t> childFields;
    };
    const Case cases[] = {
        {2, {4, 0, 0, 0, 2, 0x8000, 1}, {4, 0, 1, 0, 1, 0, 0}},
        {3, {4, 0, 2, 1}, {4, 0, 1, 0}},
        {9, {4, 0, 0, 2, 0x8000, 1}, {4, 1, 0, 1, 0, 0}},
        {11, {4, 0, 0, 2, 0x8000, 1}, {4, 1, 0, 1, 0, 0}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.version);
        SerializedFileWriter writer(test.version);
        writer.SetEngineVersion("1.0");
        SerializedFileType type;
        type.classID = 7;
        type.layout = OneFieldTree("Holder", 2, 0x8000, "value", 0);
        writer.AddType(type);
        SerializedFileLayout layout;
        const Bytes file = writer.Write(&layout);

        Bytes expected;
        auto text = [&](const char* value) { expected.insert(expected.end(), value, value + strlen(value) + 1); };
        auto fields = [&](const std::vector<int32_t>& values) {
            for (int32_t value : values)
            {
                const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
                expected.insert(expected.end(), bytes, bytes + 4);
            }
        };
        text("Holder");
        text("Base");
        fields(test.rootFields);
        text("int");
        text("value");
        fields(test.childFields);
        // The tree follows the type count and the class ID.
        const size_t tree = layout.metadataStart + layout.typeCountOffset + 8;
        EXPECT_EQ(LittleEndianAt<int32_t>(file, tree - 4), 7);
        EXPECT_EQ(Slice(file, tree, expected.size()), expected);
    }
}

// Per format: where the identifier lands, the fields after the type ID, the skipped word of
// formats 7 to 13 and the width of a script-type entry.
TEST(SerializedFileWriterTest, ObjectRecordsAndScriptTypesFollowTheirFormat)
{
    struct Case
    {
        uint32_t version;
        uint32_t skippedBytes;
        uint32_t pathIDOffset;
        Bytes afterTypeID;
    };
    // Engine version "1.0": the platform ends at 8. Format 13 adds the tree flag byte; format 14
    // drops the skipped word and aligns the i64 identifier (17 -> 20); format 17 lists one type of
    // 23 bytes.
    const Case cases[] = {
        {9, 4, 20, {0x31, 0, 0, 0}},
        {11, 4, 20, {0x31, 0, 5, 0}},
        {13, 4, 21, {0x31, 0, 5, 0}},
        {14, 0, 20, {0x31, 0, 5, 0}},
        {15, 0, 20, {0x31, 0, 5, 0, 1}},
        {16, 0, 20, {0x31, 0, 5, 0, 1}},
        {17, 0, 40, {}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.version);
        SerializedFileWriter writer(test.version);
        writer.SetEngineVersion("1.0").SetTypeTreesEnabled(false);
        if (test.version >= 17)
        {
            SerializedFileType type;
            type.classID = 0x31;
            writer.AddType(type);
        }
        SerializedFileObject object;
        object.pathID = 7;
        object.typeID = test.version >= 17 ? 0 : 0x31;
        object.classID = 0x31;
        object.scriptTypeIndex = 5;
        object.isStripped = 1;
        object.data = {9, 9, 9, 9};
        writer.AddObject(object);
        writer.AddScriptType(2, 3);
        SerializedFileLayout layout;
        const Bytes file = writer.Write(&layout);
        const size_t m = layout.metadataStart;

        const uint32_t typesEnd = layout.typeCountOffset + 4 + (test.version >= 17 ? 23 : 0);
        EXPECT_EQ(layout.objectCountOffset - typesEnd, test.skippedBytes);
        EXPECT_EQ(layout.pathIDOffsets, std::vector<uint32_t>{test.pathIDOffset});
        EXPECT_EQ(LittleEndianAt<int32_t>(file, m + test.pathIDOffset), 7);
        const uint32_t identifierSize = test.version >= 14 ? 8 : 4;
        const uint32_t typeIDOffset = test.pathIDOffset + identifierSize + 8;
        EXPECT_EQ(LittleEndianAt<int32_t>(file, m + typeIDOffset), object.typeID);
        EXPECT_EQ(Slice(file, m + typeIDOffset + 4, test.afterTypeID.size()), test.afterTypeID);
        const uint32_t recordEnd = typeIDOffset + 4 + static_cast<uint32_t>(test.afterTypeID.size());
        if (test.version < 11)
        {
            EXPECT_EQ(layout.externalCountOffset, recordEnd) << "no script-type list";
            continue;
        }
        EXPECT_EQ(layout.scriptTypeCountOffset, recordEnd);
        const uint32_t entry = layout.scriptTypeCountOffset + 4;
        EXPECT_EQ(LittleEndianAt<int32_t>(file, m + entry), 2);
        const uint32_t identifier = test.version >= 14 ? (entry + 4 + 3) / 4 * 4 : entry + 4;
        EXPECT_EQ(LittleEndianAt<int32_t>(file, m + identifier), 3);
        EXPECT_EQ(layout.externalCountOffset, identifier + identifierSize);
    }
}

TEST(SerializedFileWriterTest, TheObjectTableIsSortedUnlessAskedNotTo)
{
    for (const bool sorted : {true, false})
    {
        SerializedFileWriter writer(17);
        writer.SetSortObjects(sorted);
        SerializedFileType type;
        type.classID = 1;
        writer.AddType(type);
        for (int64_t pathID : {5, 2, 9})
        {
            SerializedFileObject object;
            object.pathID = pathID;
            object.data = {uint8_t(pathID)};
            writer.AddObject(object);
        }
        SerializedFileLayout layout;
        const Bytes file = writer.Write(&layout);
        std::vector<int64_t> identifiers;
        std::vector<uint8_t> data;
        for (size_t i = 0; i < 3; ++i)
        {
            identifiers.push_back(LittleEndianAt<int64_t>(file, layout.metadataStart + layout.pathIDOffsets[i]));
            data.push_back(file[layout.objectStarts[i]]);
        }
        EXPECT_EQ(identifiers, sorted ? (std::vector<int64_t>{2, 5, 9}) : (std::vector<int64_t>{5, 2, 9}));
        EXPECT_EQ(data, sorted ? (std::vector<uint8_t>{2, 5, 9}) : (std::vector<uint8_t>{5, 2, 9}));
        EXPECT_EQ(layout.objectStarts[1] - layout.objectStarts[0], 8u) << "objects start at multiples of 8";
    }
}
}
