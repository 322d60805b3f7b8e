/*
 * Builds serialized files in memory, opens them, and checks both the verdict and what an accepted
 * file yields. A typical test fills a SerializedFileWriter with types, objects, script types and
 * externals, writes the bytes, perhaps patches fields at offsets reported in a
 * SerializedFileLayout, then opens the result and compares lookups or objects read back. Header
 * numbers are patched big-endian and metadata numbers little-endian, so the two kinds of helper
 * cannot be swapped. A ConsoleCapture has to exist before the call whose messages it counts. The
 * last tests cut and corrupt files byte by byte.
 */
#include "Runtime/CoreServices/Utilities/EngineVersion.h"
#include "Runtime/Serialization/Caches/FileCacherRead.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/TypeTrees/TypeTree.h"
#include "Tests/Runtime/Serialization/SerializedFileTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace kestrum::test;
using enum SerializedFileLoadResult;

namespace
{
// Reads a number of the file header. The tests use offset 0 for the metadata size, 4 for the file
// size, 8 for the format and 12 for the data offset. The bytes 00 00 00 11 give 17.
uint32_t BigEndian32(const Bytes& bytes, size_t offset)
{
    return (uint32_t(bytes[offset]) << 24) | (uint32_t(bytes[offset + 1]) << 16) | (uint32_t(bytes[offset + 2]) << 8) |
           uint32_t(bytes[offset + 3]);
}

// Copies the bytes in the host's order, so the result is little-endian on a little-endian host.
// Going through memcpy also allows offsets that are not multiples of 4, which are common in the
// metadata.
uint32_t LittleEndian32(const Bytes& bytes, size_t offset)
{
    uint32_t value;
    memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Overwrites four bytes in place without a bounds check. The file keeps its length, so the other
// offsets of its layout stay valid after a patch.
void PatchLittleEndian32(Bytes& bytes, size_t offset, uint32_t value)
{
    memcpy(bytes.data() + offset, &value, 4);
}

// The first script holds a zero byte in the middle, so its length of 16 is given explicitly: 9
// characters up to the line break, the zero, and 6 more. The identifiers 1 and 7 are ascending
// with a gap, and tests refer to the assets by index, so index 1 means identifier 7.
const std::vector<TextAssetContent> kTwoAssets = {
    {1, "Hero Roster", std::string("name,dps\n\0hidden", 16), "Assets/roster.csv"},
    {7, "Boss Table", "level,hp", "Assets/boss.csv"},
};

// When a layout is passed it receives the offsets for exactly these bytes. They depend on version,
// type trees and byte order, so a layout must not be used with a file written from other
// arguments.
Bytes TwoAssetFile(uint32_t version, bool typeTrees = true, bool bigEndian = false,
                   SerializedFileLayout* layout = nullptr)
{
    SerializedFileWriter writer(version);
    writer.SetTypeTreesEnabled(typeTrees).SetBigEndian(bigEndian);
    AddTextAssets(writer, kTwoAssets);
    return writer.Write(layout);
}

// With no types and no objects there is no object data, so the data offset equals the file size.
// The header cases start from this and change a field or two.
Bytes EmptyFile(uint32_t version)
{
    return SerializedFileWriter(version).Write();
}

// Script and path are compared by pointer and size because a script may contain a zero byte, at
// which a C string comparison would stop early. The checks do not end the caller, which has to
// look for failures itself.
void ExpectAsset(TextAsset& asset, const TextAssetContent& content)
{
    EXPECT_STREQ(asset.GetName(), content.name.c_str());
    EXPECT_EQ(std::string(asset.GetScript().data(), asset.GetScript().size()), content.script);
    EXPECT_EQ(std::string(asset.GetPathName().data(), asset.GetPathName().size()), content.path);
}

// Reads the assets in the order given, each into an object of its own; stops at the first wrong one.
void ExpectAssetsInOrder(SerializedFile& file, const std::vector<TextAssetContent>& assets,
                         const std::vector<size_t>& order)
{
    for (const size_t index : order)
    {
        Produced<TextAsset> asset;
        // The two null arguments are optional outputs: the stored type tree and whether the read
        // converted.
        file.ReadObject(assets[index].pathID, 1, true, nullptr, nullptr, *asset);
        ExpectAsset(*asset, assets[index]);
        // This also sees failures recorded earlier in the same test, in which case the loop ends
        // after its first object. Stopping keeps one broken read from being reported thousands of
        // times.
        if (::testing::Test::HasFailure())
        {
            ADD_FAILURE() << "object " << index;
            return;
        }
    }
}

// A chain of nested "int" fields below the root, the deepest at the given depth.
TypeTree NestedTree(int deepest)
{
    TypeTree tree;
    tree.SetType(0, "Deep");
    tree.SetName(0, "Base");
    // Node 0 is the root at depth 0. Each pass hangs one node below the previous one and descends
    // to it, so a deepest level of 49 gives 50 nodes.
    size_t parent = 0;
    for (int depth = 1; depth <= deepest; ++depth)
    {
        parent = tree.AddChildNode(parent);
        tree.SetType(parent, "int");
        tree.SetName(parent, "level");
    }
    return tree;
}

// A root with the given number of "int" children.
TypeTree WideTree(int children)
{
    TypeTree tree;
    tree.SetType(0, "Wide");
    tree.SetName(0, "Base");
    for (int child = 0; child < children; ++child)
    {
        // Each child is attached to node 0, so the tree stays one level deep and just its width
        // grows; 5000 children make 5001 nodes.
        const size_t position = tree.AddChildNode(0);
        tree.SetType(position, "int");
        tree.SetName(position, "field");
        tree.GetNode(position).byteSize = 4;
    }
    return tree;
}

// Adds nothing to the base fixture, which supplies members such as m_Path and m_Folder; it gives
// these tests a suite name of their own.
class SerializedFileTest : public SerializedFileTestBase
{
};

struct HeaderCase
{
    const char* name;
    // A function rather than ready bytes, so that a file is built while its case runs and a failed
    // check inside it is reported under the case's name.
    std::function<Bytes()> make;
    SerializedFileLoadResult expected;
};

TEST_F(SerializedFileTest, HeaderChecks)
{
    // Written once and shared by the format 8 cases, whose lambdas capture both by reference and
    // copy the file before patching it. In format 8 the metadata lies after the object data, so
    // these cases take their offsets from the layout instead of fixed positions.
    SerializedFileLayout format8;
    const Bytes format8File = TwoAssetFile(8, false, false, &format8);
    const std::vector<HeaderCase> cases = {
        {"format 17 as written", [] { return TwoAssetFile(17); }, kAccepted},
        {"data offset equal to the file size",
         [] {
             Bytes file = EmptyFile(17);
             // Confirms the premise of this case and the next: offset equal to size is the last
             // accepted value.
             EXPECT_EQ(BigEndian32(file, 12), BigEndian32(file, 4));
             return file;
         },
         kAccepted},
        {"data offset one past the file size",
         [] {
             Bytes file = EmptyFile(17);
             PatchBigEndian32(file, 12, BigEndian32(file, 4) + 1);
             return file;
         },
         kRejected},
        {"file size 0",
         [] {
             Bytes file = EmptyFile(17);
             // The data offset is cleared along with the size so that it does not exceed the size,
             // which would be a different reason for refusal.
             PatchBigEndian32(file, 4, 0);
             PatchBigEndian32(file, 12, 0);
             return file;
         },
         kRejected},
        {"file size 0xFFFFFFFF",
         [] {
             Bytes file = EmptyFile(17);
             PatchBigEndian32(file, 4, 0xFFFFFFFFu);
             return file;
         },
         kRejected},
        {"file size beyond the readable end",
         [] {
             Bytes file = TwoAssetFile(17);
             // Claims one byte more than is present, the smallest excess.
             PatchBigEndian32(file, 4, static_cast<uint32_t>(file.size() + 1));
             return file;
         },
         kRejected},
        {"metadata running past the file size",
         [] {
             Bytes file = EmptyFile(17);
             // The metadata follows the 20-byte header, so a metadata size equal to the file size
             // ends 20 bytes too far.
             PatchBigEndian32(file, 0, BigEndian32(file, 4));
             return file;
         },
         kRejected},
        {"format 1",
         [] {
             Bytes file = EmptyFile(17);
             PatchBigEndian32(file, 8, 1);
             return file;
         },
         kRejected},
        {"format 18",
         [] {
             Bytes file = EmptyFile(17);
             // One above 17, the newest format accepted here. A newer file gets a result of its
             // own, unlike format 1, so a caller can tell the two apart.
             PatchBigEndian32(file, 8, 18);
             return file;
         },
         kTooNew},
        // Bytes of another kind read as a version far beyond any real one.
        {"a version no format ever had",
         [] {
             Bytes file = EmptyFile(17);
             // The four bytes are equal, so the value is the same in either byte order and
             // swapping cannot turn it into a plausible version.
             PatchBigEndian32(file, 8, 0xA7A7A7A7u);
             return file;
         },
         SerializedFileLoadResult::kNotSerializedFile},
        {"a newer version with no byte order",
         [] {
             Bytes file = EmptyFile(17);
             PatchBigEndian32(file, 8, 18);
             // Byte 16 holds the byte order, which is 0 or 1 in a real file. With 7 there, a high
             // version is no longer believed to be a newer file. The same kind of damage under a
             // known version is a plain refusal, as the case with endianness 2 shows.
             file[16] = 7;
             return file;
         },
         SerializedFileLoadResult::kNotSerializedFile},
        {"metadata size 0xFFFFFFFF",
         [] {
             Bytes file = EmptyFile(17);
             // Adding the 20 header bytes in 32 bits would wrap to 19 and look harmless, so the
             // sum must not be taken that way.
             PatchBigEndian32(file, 0, 0xFFFFFFFFu);
             return file;
         },
         kRejected},
        {"endianness 2",
         [] {
             Bytes file = EmptyFile(17);
             file[16] = 2;
             return file;
         },
         kRejected},
        {"an empty metadata block",
         [] {
             Bytes file = EmptyFile(17);
             PatchBigEndian32(file, 0, 0);
             return file;
         },
         kRejected},
        {"shorter than a header", [] { return Bytes(19, 0); }, kRejected},
        {"an object running one byte past the data",
         [] {
             SerializedFileLayout layout;
             Bytes file = TwoAssetFile(17, true, false, &layout);
             // A format 17 object record begins with an 8-byte identifier and a 4-byte start, so
             // the size is at +12. Index 1 is the last object, with no data after it.
             const size_t size = layout.metadataStart + layout.pathIDOffsets[1] + 12;
             const uint32_t stored = LittleEndian32(file, size);
             // Only the lowest byte is replaced. That adds exactly one as long as this byte is not
             // already 0xFF.
             file[size] = static_cast<uint8_t>(stored + 1);
             return file;
         },
         kRejected},
        {"format 8 as written: the last object ends where the metadata begins", [&] { return format8File; }, kAccepted},
        {"format 8 with a metadata size above the file size",
         [&] {
             Bytes file = format8File;
             PatchBigEndian32(file, 0, format8.fileSize + 1);
             return file;
         },
         kRejected},
        {"format 8 with an empty metadata block",
         [&] {
             Bytes file = format8File;
             PatchBigEndian32(file, 0, 0);
             return file;
         },
         kRejected},
        {"format 8 with a metadata block of its endianness byte alone",
         [&] {
             Bytes file = format8File;
             // The format 8 metadata size counts the endianness byte too, so a size of 1 leaves
             // nothing for the actual metadata.
             PatchBigEndian32(file, 0, 1);
             return file;
         },
         kRejected},
        {"format 8 with endianness 2",
         [&] {
             Bytes file = format8File;
             // In format 8 the endianness byte stands directly before the metadata, not at byte 16
             // of the header.
             file[format8.metadataStart - 1] = 2;
             return file;
         },
         kRejected},
        {"format 8 with an object reaching into the metadata",
         [&] {
             Bytes file = format8File;
             // Format 8 identifiers take 4 bytes instead of 8, so the size is at +8. The metadata
             // begins right where the last object ends, and one more byte reaches into it.
             const size_t size = format8.metadataStart + format8.pathIDOffsets[1] + 8;
             file[size] = static_cast<uint8_t>(file[size] + 1);
             return file;
         },
         kRejected},
    };
    for (const HeaderCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(ResultOf(test.make()), test.expected);
    }
}

// Files refused for what their metadata says are named in one line saying why.
TEST_F(SerializedFileTest, RejectedMetadataIsReportedWithTheFile)
{
    SerializedFileLayout layout;
    // Each case copies this file before patching, so the changes do not add up from one case to
    // the next.
    const Bytes valid = TwoAssetFile(17, true, false, &layout);
    struct Case
    {
        const char* name;
        std::function<Bytes()> make;
        const char* message;
    };
    const Case cases[] = {
        {"metadata past the end of the file",
         [&] {
             Bytes file = valid;
             PatchBigEndian32(file, 0, BigEndian32(file, 4));
             return file;
         },
         "its metadata"},
        {"an object of a type the file does not list",
         [&] {
             Bytes file = valid;
             // The type index follows the identifier, start and size of the first object.
             const size_t type = layout.metadataStart + layout.pathIDOffsets[0] + 16;
             // The index is little-endian and small, so changing its lowest byte is enough to make
             // it 7.
             file[type] = 7;
             return file;
         },
         "names type 7, which it does not list"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ConsoleCapture console;
        EXPECT_EQ(ResultOf(test.make()), kRejected);
        // The reason and the path must each turn up exactly once, which rules out both a silent
        // refusal and a repeated report.
        EXPECT_EQ(console.Count(test.message), 1) << console.Text();
        EXPECT_EQ(console.Count(m_Path), 1) << console.Text();
    }
}

// Alignment inside object data counts from the serialized file's own start, wherever it lies in
// the physical file (inside an archive, at any offset).
TEST_F(SerializedFileTest, FilesAtAnyOffsetReadTheirTextsAligned)
{
    // None of these starts is a multiple of 4, so padding counted from the physical file would
    // differ from padding counted from the serialized file's own start, and the texts would come
    // out shifted.
    for (const uint64_t start : {1u, 2u, 3u, 5u})
    {
        SCOPED_TRACE(start);
        for (const bool typeTrees : {false, true})
        {
            SerializedFileWriter writer(17);
            writer.SetTypeTreesEnabled(typeTrees);
            // Names of lengths that leave their texts unaligned.
            const std::vector<TextAssetContent> assets = {{1, "abc", "x", "p"}, {2, "defgh", "yz", "qrs"}};
            AddTextAssets(writer, assets);
            // The filler is not zero, so bytes taken from before the start would not pass for
            // padding or an empty length.
            Bytes physical(start, 0xEE);
            const Bytes serialized = writer.Write();
            physical.insert(physical.end(), serialized.begin(), serialized.end());
            SerializedFileLoadResult result = kRejected;
            SerializedFilePtr file = Open(physical, &result, 0, start);
            ASSERT_EQ(result, kAccepted);
            for (const TextAssetContent& content : assets)
            {
                Produced<TextAsset> asset;
                ConsoleCapture console;
                // A fresh object and a fresh capture for each read keep an earlier result or
                // message from hiding a problem in this one.
                file->ReadObject(content.pathID, 1, true, nullptr, nullptr, *asset);
                ExpectAsset(*asset, content);
                EXPECT_EQ(console.Text(), "");
            }
        }
    }
}

// A serialized file inside a larger physical file whose stored size would wrap around 32 bits when
// added to its start: the sum is taken in 64 bits and the file is refused.
TEST_F(SerializedFileTest, SizesAddedToTheStartOffsetDoNotWrap)
{
    const uint64_t start = 64;
    Bytes physical(start, 0xAB);
    const Bytes serialized = EmptyFile(17);
    physical.insert(physical.end(), serialized.begin(), serialized.end());

    SerializedFileLoadResult result = kNotOpened;
    // The unpatched file is opened first, which shows that the offset itself is fine and that the
    // refusals below come from the changes.
    SerializedFilePtr file = Open(physical, &result, 0, start);
    EXPECT_EQ(result, kAccepted) << "the file read at its offset";

    // 64 + 0xFFFFFFD0 is 0x10 in 32 bits, well inside the readable end.
    Bytes wrapping = physical;
    // The size field of the inner header is at 4 from the serialized file's start, so its place in
    // the physical file is 64 + 4 = 68.
    PatchBigEndian32(wrapping, start + 4, 0xFFFFFFD0u);
    Open(wrapping, &result, 0, start);
    EXPECT_EQ(result, kRejected);

    // A readable end short of the serialized file.
    Open(physical, &result, 0, start, static_cast<int64_t>(physical.size() - 1));
    EXPECT_EQ(result, kRejected);
}

TEST_F(SerializedFileTest, ObjectTablesMustBeStrictlyAscending)
{
    struct Case
    {
        std::vector<int64_t> identifiers;
        SerializedFileLoadResult expected;
    };
    // Negative identifiers and ones beyond 32 bits are valid. An identifier smaller than its
    // predecessor is refused, and so is an equal one, whether at the start of the table or in its
    // middle.
    const Case cases[] = {
        {{-4, 2, 9, 100000000000}, kAccepted},
        {{5, 2, 9}, kRejected},
        {{2, 2}, kRejected},
        {{1, 3, 3, 8}, kRejected},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(test.identifiers));
        SerializedFileWriter writer(17);
        // Sorting is switched off so that the table keeps the order given here. A sorting writer
        // would turn 5, 2, 9 into a valid table and the case would test nothing.
        writer.SetSortObjects(false);
        std::vector<TextAssetContent> assets;
        for (int64_t identifier : test.identifiers)
            assets.push_back({identifier, "asset " + std::to_string(identifier), "", ""});
        AddTextAssets(writer, assets);
        SerializedFileLoadResult result = kNotOpened;
        SerializedFilePtr file = Open(writer.Write(), &result);
        ASSERT_EQ(result, test.expected);
        // Just the first case gets past this point, so the fixed identifiers checked below belong
        // to it.
        if (result != kAccepted)
            continue;
        for (int64_t identifier : test.identifiers)
        {
            EXPECT_TRUE(file->IsAvailable(identifier));
            EXPECT_EQ(file->GetClassID(identifier), TextAsset::kClassID);
        }
        // 3 lies between the stored 2 and 9, so a search that settles for a neighbour would be
        // caught. A missing identifier has class ID -1.
        EXPECT_FALSE(file->IsAvailable(3));
        EXPECT_EQ(file->GetClassID(3), -1);
        EXPECT_EQ(file->GetHighestLocalIdentifier(), 100000000000);
    }
}

// Lookups go straight to the object as far from the first as its identifier when the objects are
// numbered one after another; whatever the numbering, each stored object is found and no other.
TEST_F(SerializedFileTest, EveryStoredIdentifierIsFoundAndOnlyThoseWhateverTheNumbering)
{
    // The absent identifiers lie just outside the range, inside gaps and at the 64-bit limits.
    // With 1, 2, 3, 10, 11, 40 the direct guess for 4 is slot 4 - 1 = 3, which holds 10, so the
    // identifier in the slot has to be compared. INT64_MIN minus a first identifier of 1 does not
    // fit in 64 bits and must not end up as a valid slot.
    const struct
    {
        const char* name;
        std::vector<int64_t> identifiers;
        std::vector<int64_t> absent;
    } cases[] = {
        {"one after another from 1", {1, 2, 3, 4, 5, 6}, {0, 7, -1, INT64_MIN, INT64_MAX}},
        {"one after another from far", {1000000000000, 1000000000001, 1000000000002}, {999999999999, 3}},
        {"a gap after a run", {1, 2, 3, 10, 11, 40}, {4, 9, 12, 39, 41, 6}},
        {"negative ones first", {-3, -2, -1, 5, 6}, {-4, 0, 1, 2, 4, 7}},
        {"sparse", {2, 9, 100, 100000000000}, {1, 3, 8, 10, 99, 101}},
        {"a single object", {7}, {6, 8, 0}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Sorting stays at the writer's default here; the identifiers are listed in ascending
        // order already.
        SerializedFileWriter writer(17);
        std::vector<TextAssetContent> assets;
        for (const int64_t identifier : row.identifiers)
            assets.push_back({identifier, "asset " + std::to_string(identifier), "", ""});
        AddTextAssets(writer, assets);
        SerializedFileLoadResult result = kNotOpened;
        SerializedFilePtr file = Open(writer.Write(), &result);
        ASSERT_EQ(result, kAccepted);
        for (const int64_t identifier : row.identifiers)
        {
            EXPECT_TRUE(file->IsAvailable(identifier)) << identifier;
            EXPECT_EQ(file->GetClassID(identifier), TextAsset::kClassID) << identifier;
        }
        for (const int64_t identifier : row.absent)
        {
            EXPECT_FALSE(file->IsAvailable(identifier)) << identifier;
            EXPECT_EQ(file->GetClassID(identifier), -1) << identifier;
        }
    }
}

// Every count is checked against the metadata bytes left before anything is allocated for it.
TEST_F(SerializedFileTest, CountsLargerThanTheMetadataAreRefused)
{
    for (const uint32_t version : {9u, 14u, 17u})
    {
        SerializedFileWriter writer(version);
        AddTextAssets(writer, kTwoAssets);
        // The file gets a script type and an external as well, so the counts patched below all
        // belong to lists with entries.
        writer.AddScriptType(0, 5);
        SerializedFileExternal external;
        external.pathName = "sharedobjects0.assets";
        writer.AddExternal(external);
        SerializedFileLayout layout;
        const Bytes file = writer.Write(&layout);
        // The file is accepted before patching, so each refusal below is due to the changed count.
        ASSERT_EQ(ResultOf(file), kAccepted);

        std::vector<uint32_t> counts = {layout.typeCountOffset, layout.objectCountOffset, layout.externalCountOffset};
        // Formats before 11 have no script type list, hence no such count to patch.
        if (version >= 11)
            counts.push_back(layout.scriptTypeCountOffset);
        for (const uint32_t offset : counts)
        {
            // The counts are large enough for a byte total to overflow: 0x10000000 records of 16
            // bytes are exactly 2^32, which is 0 in 32 bits. Checking after such a multiplication
            // would let them through.
            for (const uint32_t count : {0x7FFFFFFFu, 0x10000000u, 0x01000000u})
            {
                SCOPED_TRACE(::testing::Message() << "format " << version << ", count at " << offset << " = " << count);
                Bytes patched = file;
                PatchLittleEndian32(patched, layout.metadataStart + offset, count);
                EXPECT_EQ(ResultOf(patched), kRejected);
            }
        }
    }
}

// The i64 identifiers start at the next multiple of 4 of the metadata block, whatever the padding
// bytes hold.
TEST_F(SerializedFileTest, LocalIdentifiersAreReadAtTheNextFourByteBoundary)
{
    struct Case
    {
        const char* engineVersion;
        uint32_t pathIDOffset;
    };
    // Version text, platform, tree flag and two empty counts: the table starts at 17 or at 20.
    for (const Case& test : {Case{"abc", 20}, Case{"abcdef", 20}})
    {
        SCOPED_TRACE(test.engineVersion);
        SerializedFileWriter writer(14);
        writer.SetEngineVersion(test.engineVersion).SetTypeTreesEnabled(false);
        Produced<TextAsset> asset;
        // The eight bytes of the identifier are all different, so starting even one byte off gives
        // another value.
        writer.AddObject(SerializedFileObject::Of(*asset, 0x0102030405060708, TextAsset::kClassID));
        SerializedFileLayout layout;
        Bytes file = writer.Write(&layout);
        ASSERT_EQ(layout.pathIDOffsets[0], test.pathIDOffset);
        // With "abc" the text takes 4 bytes including its terminator, the platform 4, the flag 1
        // and the counts 4 each, 17 together, so the bytes 17 to 19 are padding and become 0xFF.
        // With "abcdef" the sum is 7 + 13 = 20 and the loop does nothing.
        const uint32_t tableStart = layout.objectCountOffset + 4;
        for (uint32_t padding = tableStart; padding < test.pathIDOffset; ++padding)
            file[layout.metadataStart + padding] = 0xFF;

        // Built-in data: the version text is not checked.
        SerializedFileLoadResult result = kNotOpened;
        SerializedFilePtr opened = Open(file, &result, kBuiltinResourceData);
        ASSERT_EQ(result, kAccepted);
        ASSERT_EQ(opened->GetObjects().size(), 1u);
        EXPECT_EQ(opened->GetObjects()[0].pathID, 0x0102030405060708);
    }
}

// The stored version matters when a file has objects, lacks type trees and is not opened as
// built-in data. The last three cases lift one of these conditions each, and the foreign version
// 9.9.9 is then accepted.
TEST_F(SerializedFileTest, EngineVersionCheck)
{
    struct Case
    {
        std::string storedVersion;
        bool typeTrees;
        uint32_t options;
        bool withObjects;
        SerializedFileLoadResult expected;
    };
    // The part after the line break is compared whole: 2 passes, while 3 and 22 are refused, so a
    // shared first digit is not enough.
    const Case cases[] = {
        {kEngineVersionText, false, 0, true, kAccepted},
        {"1.2.3\n2", false, 0, true, kAccepted},
        {"1.2.3\n3", false, 0, true, kRejected},
        {"1.2.3\n22", false, 0, true, kRejected},
        {"9.9.9", false, 0, true, kRejected},
        {"9.9.9", true, 0, true, kAccepted},
        {"9.9.9", false, kBuiltinResourceData, true, kAccepted},
        {"9.9.9", false, 0, false, kAccepted},
    };
    for (const Case& test : cases)
    {
        // Printing through gtest escapes the line break, which keeps the trace on one line.
        SCOPED_TRACE(::testing::PrintToString(test.storedVersion));
        SerializedFileWriter writer(17);
        writer.SetEngineVersion(test.storedVersion).SetTypeTreesEnabled(test.typeTrees);
        AddTextAssets(writer, test.withObjects ? kTwoAssets : std::vector<TextAssetContent>());
        ConsoleCapture console;
        SerializedFileLoadResult result = kNotOpened;
        SerializedFilePtr file = Open(writer.Write(), &result, test.options);
        EXPECT_EQ(result, test.expected);
        if (test.expected == kAccepted)
        {
            EXPECT_EQ(console.Count("Invalid serialized file version"), 0);
            continue;
        }
        // The expected message quotes the stored version as it is, including a line break and what
        // follows it.
        const std::string message = "Invalid serialized file version. File: \"" + m_Path +
                                    "\". Expected version: " + kEngineVersionText +
                                    ". Actual version: " + test.storedVersion + ".";
        EXPECT_EQ(console.Count(message), 1) << console.Text();
    }
}

TEST_F(SerializedFileTest, TargetPlatformAndThirtyTwoBitClassIDs)
{
    {
        SerializedFileWriter writer(17);
        // A build target of 5 refuses the file even though it holds no objects. The message has to
        // name the number, so the whole text is compared.
        writer.SetTargetPlatform(5);
        ConsoleCapture console;
        EXPECT_EQ(ResultOf(writer.Write()), kRejected);
        EXPECT_EQ(console.Count("The file can not be loaded because it was created for another build target that is "
                                "not compatible with this platform.\nPlease make sure to build AssetBundles using the "
                                "build target platform that it is used by.\nFile's Build target is: 5\n"),
                  1)
            << console.Text();
    }
    // 65535 is the largest class ID that fits in 16 bits and 65536 the first that does not. The
    // type has no objects, so the limit must be applied to the type records themselves.
    for (const int32_t classID : {65535, 65536})
    {
        SerializedFileWriter writer(17);
        SerializedFileType type;
        type.classID = classID;
        writer.AddType(type);
        ConsoleCapture console;
        SerializedFileLoadResult result = kNotOpened;
        SerializedFilePtr file = Open(writer.Write(), &result);
        EXPECT_EQ(result, classID == 65535 ? kAccepted : kRejected);
        EXPECT_EQ(console.Count("Invalid serialized file version. File: \"" + m_Path +
                                "\" uses new 32-bit ClassIDs and cannot be loaded with this version anymore."),
                  classID == 65535 ? 0 : 1);
    }
}

TEST_F(SerializedFileTest, RecursiveTypeTreesAreLimitedInDepthAndWidth)
{
    struct Case
    {
        const char* name;
        TypeTree tree;
        bool accepted;
    };
    // Each limit is tested on both sides: depth 49 passes and 50 fails, 5000 children pass and
    // 5001 fail. A failure refuses the whole file and is logged once.
    const Case cases[] = {
        {"deepest node at 49", NestedTree(49), true},
        {"a node at depth 50", NestedTree(50), false},
        {"5000 children", WideTree(5000), true},
        {"5001 children", WideTree(5001), false},
    };
    // These two formats are the ones used here for trees stored node by node; the test after this
    // one covers the form with a node count and a string size.
    for (const uint32_t version : {9u, 11u})
    {
        for (const Case& test : cases)
        {
            SCOPED_TRACE(::testing::Message() << "format " << version << ", " << test.name);
            SerializedFileWriter writer(version);
            SerializedFileType type;
            type.classID = 300;
            type.layout = test.tree;
            writer.AddType(type);
            ConsoleCapture console;
            SerializedFileLoadResult result = kNotOpened;
            SerializedFilePtr file = Open(writer.Write(), &result);
            EXPECT_EQ(result, test.accepted ? kAccepted : kRejected);
            EXPECT_EQ(console.Count("Fatal error while reading file. Header is invalid!"), test.accepted ? 0 : 1);
            if (test.accepted)
            {
                // These formats key types by class ID, hence the lookup by 300. Equal node counts
                // show that the accepted tree was read to its end and not cut at the limit.
                EXPECT_EQ(file->GetTypes().at(300).typeTree->GetNodeCount(), test.tree.GetNodeCount());
            }
        }
    }
}

TEST_F(SerializedFileTest, BlobTypeTreesLongerThanTheMetadataAreRefused)
{
    SerializedFileLayout layout;
    const Bytes file = TwoAssetFile(17, true, false, &layout);
    // The node count follows the type count and the 23 bytes of the text asset's type record.
    const size_t nodeCount = layout.metadataStart + layout.typeCountOffset + 4 + 23;
    // The size of the string data is stored right after the 4-byte node count.
    const size_t stringSize = nodeCount + 4;
    // The count is one root plus three strings of four nodes each, 1 + 3 * 4 = 13. Finding it here
    // proves the offset, without which the patches would hit some other field.
    ASSERT_EQ(LittleEndian32(file, nodeCount), 13u) << "Base, then name, script and path as string, Array, size, data";
    // Each field gets a huge value and a moderate one. A string size of 0xFFFFFFF0 wraps to 0 once
    // 16 is added in 32 bits, while 1000 nodes or 5000 bytes are simply more than the metadata
    // holds. The first entry spells out the pair type that the others take.
    for (const auto& [offset, value] : {std::pair<size_t, uint32_t>{nodeCount, 0x0AAAAAAB},
                                        {nodeCount, 1000},
                                        {stringSize, 0xFFFFFFF0u},
                                        {stringSize, 5000}})
    {
        SCOPED_TRACE(::testing::Message() << offset << " = " << value);
        Bytes patched = file;
        PatchLittleEndian32(patched, offset, value);
        EXPECT_EQ(ResultOf(patched), kRejected);
    }
}

// Type records by format: script IDs only for script types, format 17 objects taking their class
// from their type, the per-format object fields.
TEST_F(SerializedFileTest, TypeAndObjectRecordsByFormat)
{
    for (const uint32_t version : {13u, 17u})
    {
        SCOPED_TRACE(version);
        SerializedFileWriter writer(version);
        writer.SetTypeTreesEnabled(false);
        // Format 13 marks the script type with a negative ID, format 17 with class 114. Either way
        // its record carries a script ID, which the plain type's record lacks.
        const int32_t scriptClass = version >= 17 ? 114 : -5;
        SerializedFileType script;
        script.classID = scriptClass;
        script.scriptTypeIndex = 0;
        // The marks differ and sit in different words. Reading a script ID for the plain type, or
        // skipping the one of the script type, would shift the hash behind it, and the values
        // would turn up in the wrong place or not at all.
        script.scriptID[0] = 0x11;
        script.scriptID[3] = 0x44;
        script.oldTypeHash[1] = 0x55;
        SerializedFileType plain;
        plain.classID = 49;
        plain.oldTypeHash[2] = 0x66;
        // AddType returns the key under which the opened file lists the type, so the lookups below
        // work for both formats without knowing how each one forms its keys.
        const int32_t scriptKey = writer.AddType(script);
        const int32_t plainKey = writer.AddType(plain);
        SerializedFileObject object;
        object.pathID = 3;
        object.typeID = plainKey;
        object.classID = 49;
        // Four zero bytes are enough, because this object is looked up but its data is not read.
        object.data = {0, 0, 0, 0};
        writer.AddObject(object);
        writer.SetEngineVersion(kEngineVersionText);

        SerializedFileLoadResult result = kNotOpened;
        SerializedFilePtr file = Open(writer.Write(), &result);
        ASSERT_EQ(result, kAccepted);
        const SerializedType& scriptType = file->GetTypes().at(scriptKey);
        const SerializedType& plainType = file->GetTypes().at(plainKey);
        EXPECT_EQ(scriptType.scriptID[0], 0x11u);
        EXPECT_EQ(scriptType.scriptID[3], 0x44u);
        EXPECT_EQ(scriptType.oldTypeHash[1], 0x55u);
        EXPECT_EQ(plainType.scriptID[0], 0u);
        EXPECT_EQ(plainType.oldTypeHash[2], 0x66u);
        EXPECT_EQ(file->GetClassID(3), 49);
        EXPECT_EQ(file->GetObjects()[0].typeID, plainKey);
    }

    // Format 17: the object record has no class of its own.
    SerializedFileWriter writer(17);
    SerializedFileType type;
    type.classID = 43;
    type.isStripped = 1;
    type.scriptTypeIndex = 0;
    writer.AddType(type);
    writer.AddScriptType(0, 9);
    SerializedFileObject object;
    object.pathID = 1;
    object.typeID = 0;
    // Class 49 is set on the object on purpose, while its type says 43. The opened file must
    // report 43, and it takes the stripped flag and script type index from the type as well.
    object.classID = 49;
    writer.AddObject(object);
    SerializedFileLoadResult result = kNotOpened;
    SerializedFilePtr file = Open(writer.Write(), &result);
    ASSERT_EQ(result, kAccepted);
    const ObjectInfo& info = file->GetObjects()[0];
    EXPECT_EQ(info.classID, 43);
    EXPECT_EQ(info.isStripped, 1);
    EXPECT_EQ(info.scriptTypeIndex, 0);

    // An object naming a type the list does not hold.
    object.pathID = 2;
    // The writer still holds the first object and its single type, so index 1 is the first one
    // that does not exist. One bad object is enough to refuse the whole file.
    object.typeID = 1;
    writer.AddObject(object);
    EXPECT_EQ(ResultOf(writer.Write()), kRejected);
}

TEST_F(SerializedFileTest, ClassIDFixUps)
{
    struct Case
    {
        uint16_t stored;
        int64_t script;
        const char* externalPath;
        KestrumGUID externalGUID;
        uint16_t expected;
        int16_t expectedScriptIndex;
    };
    const KestrumGUID none;
    const KestrumGUID builtin{{0, 0, 14, 0}};
    // The first four rows are renumbered classes and 49 shows one that is left alone. Class 114
    // becomes 218 when its script is 12000 in the built-in resources, recognised by path or by
    // GUID; either is enough. It then loses its script index. With script 12001 it stays 114, even
    // though path and GUID both point there.
    const Case cases[] = {
        {241, 0, "", none, 240, 0},
        {243, 0, "", none, 273, 0},
        {245, 0, "", none, 272, 0},
        {1012, 0, "", none, 1011, 0},
        {49, 0, "", none, 49, 0},
        {114, 12000, "Library/Kestrum Default Resources", none, 218, -1},
        {114, 12000, "other.assets", builtin, 218, -1},
        {114, 12000, "other.assets", none, 114, 0},
        {114, 12001, "library/kestrum default resources", builtin, 114, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(::testing::Message() << test.stored << " " << test.script << " " << test.externalPath);
        SerializedFileWriter writer(16);
        writer.SetTypeTreesEnabled(false);
        SerializedFileObject object;
        object.pathID = 1;
        // In format 16 the object record carries type and class itself, so no type has to be
        // added.
        object.typeID = test.stored;
        object.classID = test.stored;
        object.scriptTypeIndex = 0;
        writer.AddObject(object);
        // File index 1 means the first external, which is why the external added below decides
        // whether the script counts as built-in.
        writer.AddScriptType(1, test.script);
        SerializedFileExternal external;
        external.pathName = test.externalPath;
        external.guid = test.externalGUID;
        writer.AddExternal(external);
        SerializedFileLoadResult result = kNotOpened;
        SerializedFilePtr file = Open(writer.Write(), &result);
        ASSERT_EQ(result, kAccepted);
        EXPECT_EQ(file->GetObjects()[0].classID, test.expected);
        EXPECT_EQ(file->GetObjects()[0].scriptTypeIndex, test.expectedScriptIndex);
    }
}

// A script behaviour's layout up to its script reference: game object (12 bytes), enabled flag
// (aligned to 4), then m_Script.
TypeTree BehaviourTree(bool variableBeforeScript, bool withScript)
{
    TypeTree tree;
    tree.SetType(0, "CorvaneBehaviour");
    tree.SetName(0, "Base");
    // Adds a node below the given parent and returns its position, so that children can be
    // attached to it. A byte size of -1 marks a field of variable length.
    auto add = [&](size_t parent, const char* type, const char* name, int32_t size, uint32_t flags = 0) {
        const size_t position = tree.AddChildNode(parent);
        tree.SetType(position, type);
        tree.SetName(position, name);
        tree.GetNode(position).byteSize = size;
        tree.GetNode(position).metaFlags = flags;
        return position;
    };
    const size_t gameObject = add(0, "PPtr<GameObject>", "m_GameObject", 8);
    add(gameObject, "int", "m_FileID", 4);
    add(gameObject, "int", "m_PathID", 4);
    // The flag is one byte at offset 8, after the 8 bytes of the game object reference. Aligning
    // after it moves m_Script to offset 12, so the reference ends at 20.
    add(0, "UInt8", "m_Enabled", 1, kMetaAlignAfter);
    // Placed before m_Script, a string leaves the offset of the script reference unknown from the
    // layout alone.
    if (variableBeforeScript)
        add(0, "string", "m_Label", -1);
    if (withScript)
    {
        const size_t script = add(0, "PPtr<CorvaneScript>", "m_Script", 8);
        add(script, "int", "m_FileID", 4);
        add(script, "int", "m_PathID", 4);
    }
    return tree;
}

// Matches BehaviourTree without the label: bytes 0 to 7 are an empty game object reference, byte 8
// is the enabled flag, 9 to 11 are padding, 12 holds the file ID and 16 the path ID. Changing the
// tree's fields means changing these offsets too.
Bytes BehaviourData(int32_t fileID, int32_t pathID)
{
    Bytes data(20, 0);
    data[8] = 1;
    memcpy(data.data() + 12, &fileID, 4);
    memcpy(data.data() + 16, &pathID, 4);
    return data;
}

// Files before format 11 keep no script-type list: it is rebuilt from the script references in the
// behaviours' data.
TEST_F(SerializedFileTest, OldFilesTakeTheirScriptTypesFromTheObjectData)
{
    for (const bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        SerializedFileWriter writer(9);
        writer.SetBigEndian(bigEndian);
        SerializedFileType type;
        type.classID = 114;
        type.layout = BehaviourTree(false, true);
        writer.AddType(type);
        // Three behaviours share two scripts. The rebuilt list keeps the order of first
        // appearance, so (1, 40) becomes entry 0 and (0, 7) entry 1, and the third object goes
        // back to entry 0 instead of adding another.
        const std::pair<int32_t, int32_t> scripts[] = {{1, 40}, {0, 7}, {1, 40}};
        for (int index = 0; index < 3; ++index)
        {
            SerializedFileObject object;
            object.pathID = index + 1;
            // The type ID links the object to the layout added above, which is what gives the
            // position of m_Script in its data.
            object.typeID = 114;
            object.classID = 114;
            object.data = BehaviourData(scripts[index].first, scripts[index].second);
            writer.AddObject(object);
        }
        SerializedFileLoadResult result = kNotOpened;
        SerializedFilePtr file = Open(writer.Write(), &result);
        ASSERT_EQ(result, kAccepted);
        const dynamic_array<LocalSerializedObjectIdentifier>& found = file->GetScriptTypes();
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].fileIndex, 1);
        EXPECT_EQ(found[0].localIdentifier, 40);
        EXPECT_EQ(found[1].fileIndex, 0);
        EXPECT_EQ(found[1].localIdentifier, 7);
        EXPECT_EQ(file->GetObjects()[0].scriptTypeIndex, 0);
        EXPECT_EQ(file->GetObjects()[1].scriptTypeIndex, 1);
        EXPECT_EQ(file->GetObjects()[2].scriptTypeIndex, 0);
        int32_t classID = 0;
        LocalSerializedObjectIdentifier script{};
        MemoryLabel label = MemoryLabel::Default;
        // Identifier 2 is the second behaviour, whose script is (0, 7). The outputs start with
        // other values, so a match shows that they were filled in.
        ASSERT_TRUE(file->GetProduceData(2, classID, script, label));
        EXPECT_EQ(classID, 114);
        EXPECT_EQ(script.fileIndex, 0);
        EXPECT_EQ(script.localIdentifier, 7);
        EXPECT_EQ(label, MemoryLabel::BaseObject);
    }
}

TEST_F(SerializedFileTest, ScriptExtractionFailures)
{
    struct Case
    {
        const char* name;
        bool typeTrees;
        TypeTree tree;
        size_t dataSize;
    };
    // Each case takes away one thing the extraction needs: the layout, the field, a fixed offset,
    // or enough data.
    const Case cases[] = {
        {"no stored layout", false, BehaviourTree(false, true), 20},
        {"no m_Script field", true, BehaviourTree(false, false), 20},
        {"a variable-size field before m_Script", true, BehaviourTree(true, true), 20},
        {"m_Script beyond the object's data", true, BehaviourTree(false, true), 16},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        SerializedFileWriter writer(9);
        writer.SetTypeTreesEnabled(test.typeTrees);
        SerializedFileType type;
        type.classID = 114;
        type.layout = test.tree;
        writer.AddType(type);
        SerializedFileObject object;
        object.pathID = 1;
        object.typeID = 114;
        object.classID = 114;
        object.data = BehaviourData(0, 3);
        // m_Script occupies bytes 12 to 20. Cut to 16, the data still has the file ID but no
        // longer the path ID.
        object.data.resize(test.dataSize);
        writer.AddObject(object);
        ConsoleCapture console;
        // The file has to be refused as a whole; leaving the object without a script is not an
        // accepted outcome.
        EXPECT_EQ(ResultOf(writer.Write()), kRejected);
        EXPECT_EQ(console.Count("Script extraction failure"), 1) << console.Text();
    }
}

// A file and its big-endian twin give the same metadata and the same objects.
TEST_F(SerializedFileTest, BigEndianTwinsReadTheSame)
{
    for (const uint32_t version : {8u, 9u, 11u, 14u, 15u, 17u})
    {
        for (const bool typeTrees : {true, false})
        {
            SCOPED_TRACE(::testing::Message()
                         << "format " << version << (typeTrees ? " with" : " without") << " type trees");
            // Index 0 is the little-endian file and index 1 its big-endian twin. Apart from the
            // byte order both writers get the same calls, so a difference found below comes from
            // swapping.
            SerializedFileWriter writers[2] = {SerializedFileWriter(version), SerializedFileWriter(version)};
            SerializedFilePtr files[2];
            for (int big = 0; big < 2; ++big)
            {
                SerializedFileWriter& writer = writers[big];
                writer.SetBigEndian(big != 0).SetTypeTreesEnabled(typeTrees);
                AddTextAssets(writer, kTwoAssets);
                writer.AddScriptType(2, -12);
                SerializedFileExternal external;
                // The GUID words change when their bytes are reversed, 0x2000 into 0x00200000 and
                // 0x40000 into 0x400, so a missed or doubled swap is visible. The script type's
                // -12 does the same for a negative identifier.
                external.guid = KestrumGUID{{1, 0x2000, 3, 0x40000}};
                external.type = 3;
                external.pathName = "shared/icons.assets";
                writer.AddExternal(external);
                SerializedFileLoadResult result = kNotOpened;
                files[big] = Open(writer.Write(), &result);
                ASSERT_EQ(result, kAccepted);
            }
            const SerializedFile& little = *files[0];
            const SerializedFile& big = *files[1];
            EXPECT_FALSE(little.IsSwapEndian());
            EXPECT_TRUE(big.IsSwapEndian());
            EXPECT_EQ(big.HasTypeTrees(), little.HasTypeTrees());
            ASSERT_EQ(big.GetTypes().size(), little.GetTypes().size());
            for (const auto& [key, type] : little.GetTypes())
            {
                const SerializedType& twin = big.GetTypes().at(key);
                // The hash is compared as 16 raw bytes, so it has to be the same whichever byte
                // order the file was written in.
                EXPECT_EQ(memcmp(twin.oldTypeHash, type.oldTypeHash, 16), 0);
                // An assertion rather than an expectation, because the trees are dereferenced next
                // and must be present on both sides.
                ASSERT_EQ(twin.typeTree != nullptr, type.typeTree != nullptr);
                if (type.typeTree != nullptr)
                {
                    EXPECT_EQ(DescribeTree(*twin.typeTree), DescribeTree(*type.typeTree));
                }
            }
            ASSERT_EQ(big.GetObjects().size(), little.GetObjects().size());
            // Field by field: the records' padding bytes are whatever the reader's stack held.
            const auto fields = [](const ObjectInfo& o) {
                return std::tuple(o.pathID, o.objectStart, o.byteSize, o.typeID, o.classID, o.scriptTypeIndex,
                                  o.isStripped);
            };
            for (size_t i = 0; i < little.GetObjects().size(); ++i)
                EXPECT_EQ(fields(big.GetObjects()[i]), fields(little.GetObjects()[i]));
            ASSERT_EQ(big.GetScriptTypes().size(), little.GetScriptTypes().size());
            for (size_t i = 0; i < little.GetScriptTypes().size(); ++i)
            {
                EXPECT_EQ(big.GetScriptTypes()[i].fileIndex, little.GetScriptTypes()[i].fileIndex);
                EXPECT_EQ(big.GetScriptTypes()[i].localIdentifier, little.GetScriptTypes()[i].localIdentifier);
            }
            ASSERT_EQ(big.GetExternals().size(), 1u);
            EXPECT_EQ(big.GetExternals()[0].pathName, little.GetExternals()[0].pathName);
            EXPECT_TRUE(big.GetExternals()[0].guid == little.GetExternals()[0].guid);
            EXPECT_EQ(big.GetExternals()[0].type, little.GetExternals()[0].type);

            for (const TextAssetContent& content : kTwoAssets)
            {
                Produced<TextAsset> fromBig;
                // Read from the big-endian file alone and compared with the original content, so
                // the check does not depend on the other twin being right.
                files[1]->ReadObject(content.pathID, 1, true, nullptr, nullptr, *fromBig);
                ExpectAsset(*fromBig, content);
            }
        }
    }
}

// Which read each object takes: plain when there is no stored layout or it equals the class's,
// byte-swapping for big-endian files, converting when the stored layout differs.
TEST_F(SerializedFileTest, ReadObjectChoosesItsReader)
{
    struct Case
    {
        const char* name;
        uint32_t version;
        bool typeTrees;
        bool bigEndian;
        bool oldLayout;
        bool expectConvert;
        int32_t expectState;
    };
    const Case cases[] = {
        {"no type trees", 17, false, false, false, false, SerializedType::kNotCompared},
        {"no type trees, big-endian", 16, false, true, false, false, SerializedType::kNotCompared},
        {"stored layout equals the current one", 16, true, false, false, false, SerializedType::kEqualsCurrent},
        {"equal layout, big-endian", 16, true, true, false, false, SerializedType::kEqualsCurrent},
        {"older layout", 16, true, false, true, true, SerializedType::kDiffersFromCurrent},
        {"older layout, big-endian", 16, true, true, true, true, SerializedType::kDiffersFromCurrent},
        // Format 17 keys types by position: a type whose position is not its class ID is never
        // compared, so its objects always convert.
        {"format 17 type at position 0", 17, true, false, false, true, SerializedType::kNotCompared},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        SerializedFileWriter writer(test.version);
        writer.SetTypeTreesEnabled(test.typeTrees).SetBigEndian(test.bigEndian);
        Produced<TextAsset> current;
        // This class writes a text asset without its path, standing for an older layout of the
        // same class.
        PathlessTextAsset* old = static_cast<PathlessTextAsset*>(
            ProduceObjectOfClass<PathlessTextAsset>(MemoryLabel::BaseObject, kCreateObjectDefault));
        // Both source objects are filled on each pass below, but only this one is serialized.
        Object& written = test.oldLayout ? static_cast<Object&>(*old) : static_cast<Object&>(*current);
        const int32_t type = writer.AddType(SerializedFileType::Of(written));
        for (const TextAssetContent& content : kTwoAssets)
        {
            old->SetName(content.name.c_str());
            old->script.assign(content.script.data(), content.script.size());
            current->SetName(content.name.c_str());
            current->SetScriptText(CoreString(content.script.data(), content.script.size()));
            current->SetPathName(CoreString(content.path.data(), content.path.size()));
            // The object is serialized here, at once. That is why the same source can be refilled
            // for the next asset and deleted before the file is opened.
            writer.AddObject(SerializedFileObject::Of(written, content.pathID, type));
        }
        DeleteObjectImmediately(old);

        SerializedFileLoadResult result = kNotOpened;
        SerializedFilePtr file = Open(writer.Write(), &result);
        ASSERT_EQ(result, kAccepted);
        for (const TextAssetContent& content : kTwoAssets)
        {
            Produced<TextAsset> asset;
            // The path shows which fields were read: an old layout has no path, so this text must
            // survive, while a current one replaces it.
            asset->SetPathName(CoreString("kept when absent"));
            // Both outputs start with values that cannot be right, an invalid pointer and the
            // opposite flag, so ReadObject has to set them even when the answer is null or false.
            // The pointer is compared and not followed.
            const TypeTree* stored = reinterpret_cast<const TypeTree*>(1);
            bool converted = !test.expectConvert;
            ConsoleCapture console;
            file->ReadObject(content.pathID, 1, true, &stored, &converted, *asset);
            EXPECT_EQ(converted, test.expectConvert);
            // The caller must get the file's own tree, not a copy, so it is valid only as long as
            // the file is.
            EXPECT_EQ(stored, file->GetTypes().at(type).typeTree);
            // Checked after each of the two reads, so the state has to hold for a second object of
            // the same type too.
            EXPECT_EQ(file->GetTypes().at(type).comparisonState, test.expectState);
            EXPECT_STREQ(asset->GetName(), content.name.c_str());
            EXPECT_EQ(std::string(asset->GetScript().data(), asset->GetScript().size()), content.script);
            const std::string path(asset->GetPathName().data(), asset->GetPathName().size());
            EXPECT_EQ(path, test.oldLayout ? "kept when absent" : content.path);
            EXPECT_TRUE(console.Entries().empty()) << console.Text();
        }
    }
}

TEST_F(SerializedFileTest, ObjectsReadWithTheFilesOptions)
{
    SerializedFileWriter writer(17);
    AddTextAssets(writer, kTwoAssets);
    const Bytes bytes = writer.Write();
    for (const uint32_t options : {0u, uint32_t(kBuiltinResourceData)})
    {
        SerializedFileLoadResult result = kNotOpened;
        SerializedFilePtr file = Open(bytes, &result, options);
        ASSERT_EQ(result, kAccepted);
        // The file keeps the options it was opened with and adds the reading flag to them.
        EXPECT_EQ(file->GetOptions(), options | kReadingSerializedFile);
        EXPECT_EQ(file->GetCacher()->GetCacheSize(), kSerializedFileCacheBlockSize);
        for (const bool persistent : {true, false})
        {
            Produced<TextAsset> asset;
            file->ReadObject(1, 1, persistent, nullptr, nullptr, *asset);
            EXPECT_EQ(asset->IsPersistent(), persistent);
            // An object from built-in data comes out with hide flags 0x3F, one from an ordinary
            // file with 0. The object is new on each pass, so no flags carry over.
            EXPECT_EQ(asset->GetHideFlags(), options != 0 ? 0x3F : 0);
            ExpectAsset(*asset, kTwoAssets[0]);
        }
        // In any order, each identifier reads its own object.
        for (const size_t index : {1, 0, 0, 1, 1})
        {
            // The order goes back once and repeats both objects, so a read must not depend on
            // where the previous one left the cursor.
            Produced<TextAsset> asset;
            file->ReadObject(kTwoAssets[index].pathID, 1, true, nullptr, nullptr, *asset);
            ExpectAsset(*asset, kTwoAssets[index]);
        }
    }
}

// A file of thousands of objects over many blocks, read in file order (the cursor keeps its block
// from one object to the next and the cache streams ahead in spans), backwards and in a scattered
// order in between: every object reads whole, whatever was read before it.
TEST_F(SerializedFileTest, ManyObjectsReadRightInAnyOrder)
{
    std::vector<TextAssetContent> assets;
    for (int i = 0; i < 3000; ++i)
    {
        // Some scripts span several cache blocks; some names are common ones.
        const size_t scriptLength = i % 97 == 0 ? 20000 + static_cast<size_t>(i) : static_cast<size_t>(i % 40);
        std::string script(scriptLength, static_cast<char>('a' + i % 26));
        assets.push_back(
            {i + 1, i % 50 == 0 ? "Transform" : "asset " + std::to_string(i), script, "path/" + std::to_string(i)});
    }
    SerializedFileWriter writer(17);
    writer.SetTypeTreesEnabled(false);
    AddTextAssets(writer, assets);
    SerializedFileLoadResult result = kNotOpened;
    SerializedFilePtr file = Open(writer.Write(), &result);
    ASSERT_EQ(result, SerializedFileLoadResult::kAccepted);

    std::vector<size_t> order;
    for (size_t i = 0; i < assets.size(); ++i)
        order.push_back(i);
    // The index is unsigned, so it is tested before it is lowered: the body sees 2999 down to 0
    // and the loop ends without wrapping.
    for (size_t i = assets.size(); i-- > 0;)
        order.push_back(i);
    // A scattered tail of 429 reads. 1237 shares no factor with 3000, so no object comes up twice:
    // the order begins 0, 2659, 2318.
    for (size_t i = 0; i < assets.size(); i += 7)
        order.push_back((i * 1237) % assets.size());
    ConsoleCapture console;
    ExpectAssetsInOrder(*file, assets, order);
    EXPECT_EQ(console.Text(), "");
}

TEST_F(SerializedFileTest, FilesLargerThanOneReadRoundTripInEveryLayout)
{
    // Past the size read whole at open: the objects stream in spans read ahead of the cursor.
    std::vector<TextAssetContent> assets;
    // Each script has 100 to 136 characters, so the scripts alone come to more than 800000 bytes.
    for (int i = 0; i < 8000; ++i)
        assets.push_back({i + 1, "asset " + std::to_string(i),
                          std::string(100 + i % 37, static_cast<char>('a' + i % 26)), "path/" + std::to_string(i)});
    for (const uint32_t version : {8u, 9u, 17u})
    {
        for (const bool typeTrees : {true, false})
        {
            for (const bool bigEndian : {false, true})
            {
                SCOPED_TRACE(::testing::Message() << "format " << version << (typeTrees ? " with" : " without")
                                                  << " type trees" << (bigEndian ? ", big-endian" : ""));
                SerializedFileWriter writer(version);
                writer.SetTypeTreesEnabled(typeTrees).SetBigEndian(bigEndian);
                AddTextAssets(writer, assets);
                const Bytes bytes = writer.Write();
                // Guards the premise of the test. If the limit were raised above this size, the
                // file would be read whole and the streaming would no longer be exercised, so the
                // test stops here instead.
                ASSERT_GT(bytes.size(), FileCacherRead::kSmallFileBytes);
                SerializedFileLoadResult result = kNotOpened;
                SerializedFilePtr file = Open(bytes, &result);
                ASSERT_EQ(result, SerializedFileLoadResult::kAccepted);
                // In order, then a jump back and on from there.
                std::vector<size_t> order;
                for (size_t i = 0; i < assets.size(); ++i)
                    order.push_back(i);
                // Objects 10 to 39 lie far behind the cursor after the full pass, so the first
                // needs a jump back and the rest continue from it in order.
                for (size_t i = 10; i < 40; ++i)
                    order.push_back(i);
                ExpectAssetsInOrder(*file, assets, order);
                // Ends the test at the first layout that fails; the trace names it, and the
                // remaining combinations would mostly add noise.
                if (HasFailure())
                    return;
            }
        }
    }
}

// A stored length that disagrees with what the class reads is reported once; the object keeps
// what was read. A class asking for more than the stored bytes meets the end of the object's range:
// that is reported as corruption where it happens, then the size message names the class.
TEST_F(SerializedFileTest, MismatchedLengthsAreReported)
{
    struct Case
    {
        const char* name;
        bool typeTrees;
        int64_t sizeChange;
        bool reported;
        bool corrupted;
    };
    // The size change is what the record claims beyond the real length. A plain read must match it
    // exactly, while a converting read that uses fewer bytes is accepted in silence. Running short
    // is reported in both modes.
    const Case cases[] = {
        {"plain read, stored longer", false, 8, true, false},
        {"plain read, stored shorter", false, -4, true, true},
        {"converting read, stored longer (fewer bytes read)", true, 8, false, false},
        {"converting read, stored shorter", true, -4, true, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        SerializedFileWriter writer(16);
        writer.SetTypeTreesEnabled(test.typeTrees);
        Produced<TextAsset> asset;
        // The path is left empty and is stored last, so taking four bytes off the end hits its
        // length. The name comes well before that and must be intact in each case.
        asset->SetName("Quest Table");
        asset->SetScriptText(CoreString("id,reward"));
        // Stored under a negative type ID, the way script types are: never compared, so a stored
        // layout is always read by converting.
        const int32_t type = test.typeTrees ? -TextAsset::kClassID : TextAsset::kClassID;
        SerializedFileType stored = SerializedFileType::Of(*asset);
        // The type and the object below must carry the same ID, or the object would not be matched
        // with its stored layout.
        stored.classID = type;
        writer.AddType(stored);
        SerializedFileObject object = SerializedFileObject::Of(*asset, 4, type);
        const uint32_t actual = static_cast<uint32_t>(object.data.size());
        object.storedByteSize = actual + test.sizeChange;
        // Extra bytes are added when the record claims more, so that the object stays inside the
        // file. When it claims less, the data keeps its full length and just the recorded size
        // shrinks.
        object.data.resize(actual + (test.sizeChange > 0 ? test.sizeChange : 0), 0);
        writer.AddObject(object);
        SerializedFileLoadResult result = kNotOpened;
        SerializedFilePtr file = Open(writer.Write(), &result);
        ASSERT_EQ(result, kAccepted);

        Produced<TextAsset> read;
        ConsoleCapture console;
        file->ReadObject(4, 1, true, nullptr, nullptr, *read);
        // Reads that run out of the stored bytes count up to where the refused one would have ended.
        const uint32_t readBytes = actual;
        const std::string message = "Mismatched serialization in the builtin class 'TextAsset'. (Read " +
                                    std::to_string(readBytes) + " bytes but expected " +
                                    std::to_string(actual + test.sizeChange) + " bytes)";
        EXPECT_EQ(console.Count(message), test.reported ? 1 : 0) << console.Text();
        // Counting the bare prefix as well catches a message that names other numbers, which the
        // exact text above would miss.
        EXPECT_EQ(console.Count("Mismatched serialization"), test.reported ? 1 : 0) << console.Text();
        EXPECT_EQ(console.Count("is corrupted! Remove it and launch kestrum again!"), test.corrupted ? 1 : 0);
        EXPECT_STREQ(read->GetName(), "Quest Table");
    }
}

TEST_F(SerializedFileTest, LookupsOverTheObjectTable)
{
    SerializedFileWriter writer(16);
    writer.SetTypeTreesEnabled(false);
    AddTextAssets(writer, kTwoAssets);
    // These identifiers are added after 1 and 7 although 3 and 5 belong between them. The file
    // opens because the writer sorts its objects by default.
    for (const auto& [pathID, classID] : {std::pair<int64_t, uint16_t>{3, 130}, {5, 999}, {9, 2}})
    {
        SerializedFileObject object;
        object.pathID = pathID;
        object.typeID = classID;
        object.classID = classID;
        // Only object 9 refers to the script type, so it must report (2, 77), while an object with
        // index -1 reports file index -1 and identifier 0.
        object.scriptTypeIndex = pathID == 9 ? 0 : -1;
        writer.AddObject(object);
    }
    writer.AddScriptType(2, 77);
    SerializedFileLoadResult result = kNotOpened;
    SerializedFilePtr file = Open(writer.Write(), &result);
    ASSERT_EQ(result, kAccepted);

    dynamic_array<int64_t> identifiers;
    file->GetAllLocalIdentifiers(identifiers);
    EXPECT_EQ(std::vector<int64_t>(identifiers.begin(), identifiers.end()), (std::vector<int64_t>{1, 7, 9}))
        << "an abstract class (130) and an unknown one (999) cannot be produced";
    EXPECT_EQ(file->GetHighestLocalIdentifier(), 9);
    EXPECT_EQ(file->GetStoredTypeTreeOfObject(1), nullptr);

    int32_t classID = 0;
    LocalSerializedObjectIdentifier script{};
    MemoryLabel label = MemoryLabel::Default;
    // An identifier that is not in the table yields false, so callers have to test the result
    // before using the outputs.
    EXPECT_FALSE(file->GetProduceData(4, classID, script, label));
    ASSERT_TRUE(file->GetProduceData(1, classID, script, label));
    EXPECT_EQ(classID, 49);
    EXPECT_EQ(script.fileIndex, -1);
    EXPECT_EQ(script.localIdentifier, 0);
    ASSERT_TRUE(file->GetProduceData(9, classID, script, label));
    EXPECT_EQ(script.fileIndex, 2);
    EXPECT_EQ(script.localIdentifier, 77);

    // An identifier that is not listed reads nothing.
    Produced<TextAsset> untouched;
    untouched->SetName("untouched");
    // Starts as true so that the false below proves the flag is written even when no object is
    // found. The target keeps its name and does not become persistent.
    bool converted = true;
    file->ReadObject(4, 1, true, nullptr, &converted, *untouched);
    EXPECT_FALSE(converted);
    EXPECT_STREQ(untouched->GetName(), "untouched");
    EXPECT_FALSE(untouched->IsPersistent());

    FileIdentifier added;
    added.pathName = "level1";
    file->AddExternalReference(added);
    // The same reference added twice gives two entries; duplicates are not merged. The file was
    // written without externals, so the total is 2.
    file->AddExternalReference(added);
    EXPECT_EQ(file->GetExternals().size(), 2u);

    SerializedFileLoadResult emptyResult = kNotOpened;
    SerializedFilePtr empty = Open(EmptyFile(17), &emptyResult);
    ASSERT_EQ(emptyResult, kAccepted);
    // An empty table has no highest identifier and reports 0, which cannot be told apart from a
    // table whose highest one is 0.
    EXPECT_EQ(empty->GetHighestLocalIdentifier(), 0);
}

TEST_F(SerializedFileTest, CompanionResourceFilesAreReadWhole)
{
    const std::string path = m_Folder.Path() + "/sharedobjects0.assets";
    // The companions are found by appending an extension to the full file name, so they have to
    // lie beside the main file in the same folder.
    WriteFixtureFile(m_Folder.Path(), "sharedobjects0.assets", TwoAssetFile(17));
    WriteWholeFile(path + ".resG", std::string(300, 'g'));
    WriteWholeFile(path + ".res", "sound bank");
    WriteWholeFile(path + ".resS", std::string(64, 's'));

    ResourceImageGroup images;
    LoadCompanionResourceImages(path.c_str(), images);
    // Slot 0 holds the .resG file and slot 1 the .res file, which the sizes and contents below
    // confirm.
    ASSERT_NE(images.images[0], nullptr);
    ASSERT_NE(images.images[1], nullptr);
    EXPECT_EQ(images.images[2], nullptr) << "streamed data is never read whole";
    EXPECT_EQ(images.images[0]->GetSize(), 300u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(images.images[1]->GetData()), images.images[1]->GetSize()),
              "sound bank");

    SerializedFilePtr file(KS_NEW(SerializedFile, MemoryLabel::Serialization)());
    // The pointer is remembered now because InitializeRead clears the caller's slot. Finding the
    // same pointer inside the file shows that the image was moved and not loaded again.
    ResourceImage* first = images.images[0];
    EXPECT_EQ(file->InitializeRead(path.c_str(), images, kSerializedFileCacheBlockSize, 2, 0), kAccepted);
    EXPECT_EQ(images.images[0], nullptr) << "the file takes the images over";
    EXPECT_EQ(file->GetResourceImages().images[0], first);
    Produced<TextAsset> asset;
    file->ReadObject(7, 1, true, nullptr, nullptr, *asset);
    ExpectAsset(*asset, kTwoAssets[1]);

    ResourceImageGroup none;
    // Companion files that do not exist leave their slots null; that is an ordinary case and not
    // an error.
    LoadCompanionResourceImages((m_Folder.Path() + "/level0").c_str(), none);
    EXPECT_EQ(none.images[0], nullptr);
    EXPECT_EQ(none.images[1], nullptr);
}

// Every prefix of a valid file, and every smaller stored size, opens or is refused; a file that
// opens can read all its objects. Nothing reads outside its buffers (the test runs under the
// address sanitizer).
TEST_F(SerializedFileTest, TruncatedFilesNeverReadOutOfBounds)
{
    // Format 15 adds the aligned i64 identifiers and the stripped flag of the object records.
    for (const uint32_t version : {8u, 9u, 15u, 17u})
    {
        SCOPED_TRACE(version);
        const Bytes file = TwoAssetFile(version, version != 8);
        ConsoleCapture console;
        // The full length is left out, so each prefix is shorter than the file size in its header
        // and must be refused.
        for (size_t length = 0; length < file.size(); ++length)
        {
            SCOPED_TRACE(length);
            const Bytes prefix(file.begin(), file.begin() + length);
            EXPECT_EQ(ResultOf(prefix), kRejected);

            // The header claims the prefix is the whole file, and its metadata is cut to fit.
            if (length < kSerializedFileHeaderSize)
                continue;
            // From here the length is at least the header size. Below that, the patches could fall
            // outside the prefix and length - 20 would wrap around to a huge number.
            Bytes claimed = prefix;
            PatchBigEndian32(claimed, 4, static_cast<uint32_t>(length));
            // From format 9 the metadata follows the header, so its size is capped at what
            // remains: a prefix of 100 bytes leaves at most 80. Format 8 keeps its metadata at the
            // end, and its stored size stays unchanged.
            if (version >= 9)
                PatchBigEndian32(claimed, 0,
                                 std::min<uint32_t>(BigEndian32(file, 0), static_cast<uint32_t>(length - 20)));
            SerializedFileLoadResult result = kNotOpened;
            SerializedFilePtr opened = Open(claimed, &result);
            // The version field is not touched, so a cut file must not be mistaken for one of a
            // newer format.
            EXPECT_NE(result, kTooNew);
            if (result != kAccepted)
                continue;
            for (const ObjectInfo& info : opened->GetObjects())
            {
                // The content is not compared, since the cut may have taken part of it. What
                // counts is that reading it stays inside the buffers.
                Produced<TextAsset> asset;
                opened->ReadObject(info.pathID, 1, true, nullptr, nullptr, *asset);
            }
        }
    }
}

// Every byte of the header and metadata replaced in turn: the file opens or is refused, and a file
// that opens reads all its objects, without reading outside any buffer (run under the address
// sanitizer).
TEST_F(SerializedFileTest, CorruptedMetadataBytesNeverReadOutOfBounds)
{
    for (const uint32_t version : {9u, 15u, 17u})
    {
        SCOPED_TRACE(version);
        SerializedFileLayout layout;
        // Format 15 is written big-endian, so the swapping reader is exposed to damaged bytes as
        // well.
        const Bytes file = TwoAssetFile(version, true, version == 15, &layout);
        ConsoleCapture console;
        // The range covers the header and the metadata after it. Object data is left alone, so
        // what changes is how the file describes it.
        for (size_t offset = 0; offset < layout.metadataStart + layout.metadataSize; ++offset)
        {
            // Zero and 0xFF push a field to its extremes, while one more than the present value
            // gives a near miss; for 0xFF it wraps to 0. A replacement can equal the original
            // byte, and then the file opens as before.
            for (const uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(file[offset] + 1)})
            {
                SCOPED_TRACE(::testing::Message() << offset << " = " << int(value));
                Bytes corrupted = file;
                corrupted[offset] = value;
                SerializedFileLoadResult result = kNotOpened;
                SerializedFilePtr opened = Open(corrupted, &result);
                // The result starts as kNotOpened, which is not in this list, so Open has to reach
                // a verdict for each damaged file.
                ASSERT_TRUE(result == kAccepted || result == kTooNew || result == kRejected ||
                            result == SerializedFileLoadResult::kNotSerializedFile);
                if (result != kAccepted)
                    continue;
                for (const ObjectInfo& info : opened->GetObjects())
                {
                    // The target is a text asset whatever class the damaged record now names, so
                    // the reader may meet data that does not fit the object.
                    Produced<TextAsset> asset;
                    opened->ReadObject(info.pathID, 1, true, nullptr, nullptr, *asset);
                }
            }
        }
    }
}
}
