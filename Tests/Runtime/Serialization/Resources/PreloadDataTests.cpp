// Preload data: the stored image of its two lists, reading over earlier contents, and references
// resolved through the persistent manager.

#include "Runtime/Serialization/Resources/PreloadData.h"
#include "Tests/Support/FakePersistentManager.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace kestrum::test;

namespace
{
// Writes the low byte first, so -20 in four bytes becomes EC FF FF FF. The value is widened to 64
// bits with its sign before the shift. The width must not exceed 8, because a shift by 64 or more
// is undefined.
void AppendInt(Bytes& bytes, int64_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
}

// A string is a four-byte length, its characters and zeros up to the next multiple of 4. The
// padding is measured on the whole buffer, so it matches the string's own padding only when the
// string starts on a multiple of 4. "a" takes 8 bytes and "bundl" takes 12.
void AppendString(Bytes& bytes, const std::string& text)
{
    AppendInt(bytes, static_cast<int64_t>(text.size()), 4);
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

class PreloadDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Data = ProduceManager<PreloadData>();
        ASSERT_NE(m_Data, nullptr);
    }
    void TearDown() override { DeleteObjectImmediately(m_Data); }

    // The entry is created in place at the end of the list and its text is set afterwards, so
    // dependencies keep the order of the calls.
    void AddDependency(const char* name) { m_Data->m_Dependencies.emplace_back().SetText(name, MemoryLabel::String); }

    PreloadData* m_Data = nullptr;
};

// The 64 bytes are a count of 4, three references of 12 (36), a second count of 4, and the names
// "a" (8) and "bundl" (12).
TEST_F(PreloadDataTest, ThreeReferencesAndTwoNamesTakeSixtyFourBytesAfterTheName)
{
    for (int32_t id : {-20, -22, -24})
        m_Data->m_Assets.push_back(PPtr<Object>(id));
    AddDependency("a");
    AddDependency("bundl");
    const Bytes bytes = WriteObject(*m_Data);
    Bytes expected;
    AppendString(expected, "");
    AppendInt(expected, 3, 4);
    for (int32_t id : {-20, -22, -24})
    {
        // With no reference option given, the instance ID itself fills the four-byte file ID and
        // the eight-byte path ID stays zero.
        AppendInt(expected, id, 4);
        AppendInt(expected, 0, 8);
    }
    AppendInt(expected, 2, 4);
    AppendString(expected, "a");
    AppendString(expected, "bundl");
    EXPECT_EQ(bytes, expected);
    // The four bytes taken off are the length of the empty object name.
    EXPECT_EQ(bytes.size() - 4, 64u);

    PreloadData* copy = ProduceManager<PreloadData>();
    ReadObject(*copy, bytes);
    dynamic_array<int32_t> ids(MemoryLabel::BaseObject);
    copy->GetAssetInstanceIDs(ids);
    EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.end()), (std::vector<int32_t>{-20, -22, -24}));
    ASSERT_EQ(copy->m_Dependencies.size(), 2u);
    EXPECT_STREQ(copy->m_Dependencies[1].GetText(), "bundl");
    // Reading sizes the list to exactly the stored count, with no spare room from growth.
    EXPECT_EQ(copy->m_Dependencies.capacity(), 2u);
    DeleteObjectImmediately(copy);
}

// The image holds an empty name and two zero counts. A reader that only appended would leave "one"
// and "two" in place.
TEST_F(PreloadDataTest, ReadingNoNamesEmptiesTheNamesHeld)
{
    AddDependency("one");
    AddDependency("two");
    Bytes bytes;
    AppendString(bytes, "");
    AppendInt(bytes, 0, 4);
    AppendInt(bytes, 0, 4);
    ReadObject(*m_Data, bytes);
    EXPECT_TRUE(m_Data->m_Dependencies.empty());
    EXPECT_TRUE(m_Data->m_Assets.empty());
}

TEST_F(PreloadDataTest, StoredReferencesResolveThroughThePersistentManager)
{
    FakePersistentManager persistent;
    // Instance ID 5002 is registered under file ID 0 and path ID 7, the pair written into the
    // image below.
    persistent.AddStoredObject(5002, PreloadData::kClassID, 0, 7);
    Bytes bytes;
    AppendString(bytes, "");
    // After the name come one reference (file ID 0 in four bytes, path ID 7 in eight) and a zero
    // count of dependencies.
    AppendInt(bytes, 1, 4);
    AppendInt(bytes, 0, 4);
    AppendInt(bytes, 7, 8);
    AppendInt(bytes, 0, 4);
    // The option makes the reader treat the pair as a location to look up. Without it the file ID
    // field would be taken as the instance ID, as in the first test.
    ReadObject(*m_Data, bytes, kReferencesAsFileAndPathID);
    ASSERT_EQ(m_Data->m_Assets.size(), 1u);
    EXPECT_EQ(m_Data->m_Assets[0].GetInstanceID(), 5002);
    // Nothing is loaded by reading the list.
    EXPECT_TRUE(persistent.loadRequests.empty());
}

TEST_F(PreloadDataTest, TheTreeNamesTheListsAndTheirElements)
{
    // Each row gives name, type, depth, index, flags and byte size, with -1 where the size depends
    // on the content. The index runs depth first, and a reference is 12 bytes because its two
    // children take 4 and 8.
    ExpectTypeTree(ObjectTypeTree(*m_Data), {
                                                {"Base", "PreloadData", 0, 0, 0x8000, -1},
                                                {"m_Name", "string", 1, 1, 0x8001, -1},
                                                {"Array", "Array", 2, 2, 0x4001, -1},
                                                {"size", "int", 3, 3, 0x1, 4},
                                                {"data", "char", 3, 4, 0x1, 1},
                                                {"m_Assets", "vector", 1, 5, 0, -1},
                                                {"Array", "Array", 2, 6, 0, -1},
                                                {"size", "int", 3, 7, 0, 4},
                                                {"data", "PPtr<Object>", 3, 8, 0, 12},
                                                {"m_FileID", "int", 4, 9, 0x1, 4},
                                                {"m_PathID", "SInt64", 4, 10, 0x1, 8},
                                                {"m_Dependencies", "vector", 1, 11, 0x8000, -1},
                                                {"Array", "Array", 2, 12, 0x8000, -1},
                                                {"size", "int", 3, 13, 0, 4},
                                                {"data", "string", 3, 14, 0x8000, -1},
                                                {"Array", "Array", 4, 15, 0x4001, -1},
                                                {"size", "int", 5, 16, 0x1, 4},
                                                {"data", "char", 5, 17, 0x1, 1},
                                            });
}
}
