/*
 * Checks how GI data files are named, found, streamed and parsed. The archive tests mount a fake
 * handler at archive:/, add files under names from GIDataFileName and open them with OpenGIFile or
 * FileAccessor, whose handle KestrumGeoStream then reads in elements. The chart map tests bypass
 * the file system and feed ChartMap hand-built bytes.
 */
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Runtime/GI/Enlighten/KestrumGeoStream.h"
#include "Tests/Platform/Enlighten/KitTestStream.h"
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Byte i holds the value i, so the hex digits count up in memory order and a swapped byte would
// show in the name.
Hash128 GIFilesCountingHash()
{
    uint8_t bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    Hash128 hash;
    std::memcpy(&hash, bytes, sizeof(hash));
    return hash;
}

class GIDataFilesTest : public ::testing::Test
{
protected:
    // Mounting waits for the constructor body, when both members exist, and the destructor body
    // unmounts before either is destroyed, so no mount outlives its handler.
    GIDataFilesTest() { GetFileSystem()->Mount(&m_Archive); }
    ~GIDataFilesTest() override { GetFileSystem()->Unmount(&m_Archive); }

    kestrum::test::ScopedFileSystem m_FileSystem;
    kestrum::test::FakeFileSystemHandler m_Archive{"archive:/"};
};
}

TEST(GIDataFileNameTest, NamesAreTheHashDigitsInASubFolderOfTheFirstTwo)
{
    EXPECT_EQ(GIDataFileName(GIFilesCountingHash(), "rsc.neo"), "00/000102030405060708090a0b0c0d0e0f.rsc.neo");
    Hash128 hash;
    // Just the lowest byte of first is set. On a little-endian machine it comes first in memory,
    // so ab leads the digits and names the folder.
    hash.first = 0xab;
    EXPECT_EQ(GIDataFileName(hash, "ecm"), "ab/ab000000000000000000000000000000.ecm");
}

TEST(GIDataFileNameTest, PlatformNamesFollowTheKitsTableWithThisBuildAsNeo)
{
    const char* expected[] = {"ref", "sse", "nil", "ps3", "nil", "neo"};
    for (int index = 0; index < 6; ++index)
        EXPECT_STREQ(PlatformName(index), expected[index]) << index;
    EXPECT_STREQ(PlatformName(-1), "neo");
    EXPECT_STREQ(PlatformName(6), "nil");
    EXPECT_STREQ(PlatformName(-2), "nil");
}

// A scene read from an archive keeps its GI data in the archive's Lightmaps folder two levels up.
TEST_F(GIDataFilesTest, AFileMissingInAnArchiveFolderIsTakenFromItsLightmapsFolder)
{
    std::string name = GIDataFileName(GIFilesCountingHash(), "vis");
    // The file exists in the fallback place alone: archive:/CAB-1/GI/Level without GI/Level, plus
    // Lightmaps, gives this folder.
    m_Archive.AddFile("archive:/CAB-1/Lightmaps/" + name, "data");
    kestrum::test::LogEntryRecorder log;
    FileAccessor file;
    ASSERT_TRUE(OpenGIFile(file, "archive:/CAB-1/GI/Level", name, false));
    char bytes[4] = {};
    uint64_t read = 0;
    EXPECT_TRUE(file.Read(4, bytes, read));
    EXPECT_EQ(std::string(bytes, 4), "data");
    file.Close();
    EXPECT_EQ(log.Count(), 0);
}

TEST_F(GIDataFilesTest, AFileFoundNowhereIsLoggedByItsRelativeNameUnlessSilent)
{
    std::string name = GIDataFileName(GIFilesCountingHash(), "rgb");
    kestrum::test::LogEntryRecorder log;
    FileAccessor silent;
    EXPECT_FALSE(OpenGIFile(silent, "archive:/CAB-1/GI/Level", name, true));
    EXPECT_EQ(log.Count(), 0);
    FileAccessor loud;
    EXPECT_FALSE(OpenGIFile(loud, "archive:/CAB-1/GI/Level", name, false));
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Failed opening GI file: '" + name + "'.\n");
    // A file in the folder itself is opened there.
    m_Archive.AddFile("archive:/Level/GI/Level/" + name, "x");
    FileAccessor found;
    EXPECT_TRUE(OpenGIFile(found, "archive:/Level/GI/Level", name, false));
    found.Close();
}

// Reads that fit one page come from the cached page, the rest straight from the file; a read past
// the end yields the whole elements there were and clears the ok flag without moving.
TEST_F(GIDataFilesTest, TheStreamReadsAcrossPagesAndStopsCleanlyAtTheEnd)
{
    std::string contents(5000, '\0');
    for (size_t i = 0; i < contents.size(); ++i)
        contents[i] = static_cast<char>(i * 7);
    m_Archive.AddFile("archive:/stream", contents);
    FileAccessor file;
    ASSERT_TRUE(file.Open("archive:/stream", kReadPermission, 0));
    KestrumGeoStream stream(file);
    uint8_t head[4];
    ASSERT_EQ(stream.Read(head, 2, 2), 2u);
    EXPECT_EQ(head[3], 21);
    // Ten bytes from 4090 run to 4099 and so cross offset 4096, leaving the position at 4100.
    ASSERT_TRUE(stream.Seek(4090));
    uint8_t straddling[10];
    ASSERT_EQ(stream.Read(straddling, 1, 10), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(straddling[i], static_cast<uint8_t>((4090 + i) * 7)) << i;
    EXPECT_EQ(stream.Tell(), 4100);
    EXPECT_TRUE(stream.IsOk());
    EXPECT_EQ(stream.Read(straddling, 1, 0), 0u);

    ASSERT_TRUE(stream.Seek(4990));
    uint32_t tail[4];
    // Ten bytes remain and sixteen are asked for: two whole elements of four fit, the odd two
    // bytes are not counted, and the position stays at 4990 rather than 4998.
    EXPECT_EQ(stream.Read(tail, 4, 4), 2u);
    EXPECT_FALSE(stream.IsOk());
    EXPECT_EQ(stream.Tell(), 4990);
    file.Close();
}

TEST(ChartMapTest, AMapReadsItsEntriesAndAZeroSideSucceedsEmpty)
{
    ChartMap map;
    gikit::test::MemoryStream stream(
        gikit::test::ByteWriter().Put(int32_t(2)).Put(int32_t(2)).Put(1).Put(1).Put(2).Put(3).Bytes());
    ASSERT_TRUE(map.Read(stream));
    EXPECT_EQ(map.GetWidth(), 2);
    EXPECT_EQ(map.GetTexels(), (std::vector<int32_t>{1, 1, 2, 3}));
    // Zero times nine needs no entries, so the two sizes alone are a complete map. Reading it over
    // the 2 by 2 map shows that success replaces the old contents.
    gikit::test::MemoryStream empty(gikit::test::ByteWriter().Put(int32_t(0)).Put(int32_t(9)).Bytes());
    ASSERT_TRUE(map.Read(empty));
    EXPECT_EQ(map.GetWidth(), 0);
    EXPECT_TRUE(map.GetTexels().empty());
}

// Sizes from a corrupt file: each read fails and the map keeps what it had.
TEST(ChartMapTest, ANegativeSideOrMoreEntriesThanTheFileHoldsFails)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Two products look harmless: -2 * -3 is 6 entries, exactly the 24 bytes supplied, and
    // 0x7FFFFFFF squared has 1 in its low 32 bits, which 64 bytes would cover. Testing the product
    // alone, or in 32 bits, would let them pass. The last case needs 8 bytes and has 4.
    std::vector<Case> cases = {
        {"no height", gikit::test::ByteWriter().Put(int32_t(4)).Bytes()},
        {"negative sides", gikit::test::ByteWriter().Put(int32_t(-2)).Put(int32_t(-3)).Fill(24, 0).Bytes()},
        {"huge", gikit::test::ByteWriter().Put(int32_t(0x7FFFFFFF)).Put(int32_t(0x7FFFFFFF)).Fill(64, 0).Bytes()},
        {"one entry short", gikit::test::ByteWriter().Put(int32_t(2)).Put(int32_t(1)).Put(5).Bytes()},
    };
    for (Case& c : cases)
    {
        ChartMap map;
        // A good 1 by 1 map goes in first, so a failing read that had already stored a size or
        // entries would be noticed.
        gikit::test::MemoryStream good(gikit::test::ByteWriter().Put(int32_t(1)).Put(int32_t(1)).Put(8).Bytes());
        ASSERT_TRUE(map.Read(good));
        gikit::test::MemoryStream stream(c.bytes);
        EXPECT_FALSE(map.Read(stream)) << c.name;
        EXPECT_EQ(map.GetWidth(), 1) << c.name;
        EXPECT_EQ(map.GetTexels(), std::vector<int32_t>{8}) << c.name;
    }
}
