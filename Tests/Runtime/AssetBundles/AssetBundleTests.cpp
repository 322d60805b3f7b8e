// The bundle object: its stored image and older layouts, the lookup tables rebuilt after every
// read, preload queries, and preload runs of a downloaded bundle that point outside its table.

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/Transfer/InternedStringTransfer.h"
#include "Tests/Support/AssetBundleTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Without a file being read, a stored reference's file ID is the instance ID.
BundleReference Ref(int32_t instanceID)
{
    return BundleReference{instanceID, 0};
}

// Runs one query into a fresh list, since GetPreloadData appends. The flag matters as much as the
// IDs: an empty result is either a known asset with an empty run or an asset the bundle does not
// know.
std::vector<int32_t> PreloadOf(const AssetBundle& bundle, int32_t instanceID, bool* found = nullptr)
{
    dynamic_array<int32_t> ids(MemoryLabel::DynamicArray);
    const bool known = bundle.GetPreloadData(instanceID, ids);
    if (found != nullptr)
        *found = known;
    return std::vector<int32_t>(ids.begin(), ids.end());
}

// The first stored layout: plain references, no preload table.
struct AssetBundleVersion1
{
    CoreString m_Name;
    std::multimap<CoreString, PPtr<Object>> m_Container;
    PPtr<Object> m_MainAsset;

    static const char* GetTypeString() { return "AssetBundle"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // These calls yield both the type tree and the stored bytes of the conversion test, so the
        // version, the field names and their order are the old layout itself. Changing one changes
        // what is being tested.
        transfer.SetVersion(1);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Container, "m_Container");
        transfer.Transfer(m_MainAsset, "m_MainAsset");
    }
};

// The second: the current fields without the runtime compatibility.
struct AssetBundleVersion2
{
    CoreString m_Name;
    std::vector<PPtr<Object>> m_PreloadTable;
    // The entries use the bundle's own AssetInfo, so a change to that type changes this stored
    // layout too.
    std::multimap<CoreString, AssetBundle::AssetInfo> m_Container;
    AssetBundle::AssetInfo m_MainAsset;
    CoreString m_AssetBundleName;

    static const char* GetTypeString() { return "AssetBundle"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_PreloadTable, "m_PreloadTable");
        transfer.Transfer(m_Container, "m_Container");
        transfer.Transfer(m_MainAsset, "m_MainAsset");
        transfer.Transfer(m_AssetBundleName, "m_AssetBundleName");
    }
};

class AssetBundleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Bundle = ProduceManager<AssetBundle>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test works on a null
        // bundle.
        ASSERT_NE(m_Bundle, nullptr);
    }
    void TearDown() override { DeleteObjectImmediately(m_Bundle); }

    AssetBundle* m_Bundle = nullptr;
};

TEST(AssetBundleShortNameTest, LastComponentWithoutExtension)
{
    const struct
    {
        // The part after the last slash is taken first and then cut at its last dot: "a/b.c.d"
        // gives "b.c.d" and then "b.c". In that order the dot in "old.data/readme" does no harm,
        // and a key that ends in a slash gives an empty name.
        const char* key;
        const char* shortName;
    } rows[] = {
        {"assets/ui/Icon.prefab", "Icon"},
        {"Textures/Hero.png", "Hero"},
        {"Plain", "Plain"},
        {"old.data/readme", "readme"},
        {"a/b.c.d", "b.c"},
        {"trailing/", ""},
    };
    for (const auto& row : rows)
        EXPECT_STREQ(GetAssetBundleShortName(CoreString(row.key)).c_str(), row.shortName) << row.key;
}

TEST_F(AssetBundleTest, ANewBundleIsHiddenAndCompatible)
{
    EXPECT_EQ(m_Bundle->GetHideFlags(), AssetBundle::kHideFlags);
    // A bundle made at runtime starts with 1, while reading one of the older layouts sets 0.
    EXPECT_EQ(m_Bundle->m_RuntimeCompatibility, 1u);
    EXPECT_EQ(m_Bundle->GetClassID(), 142);
}

TEST_F(AssetBundleTest, StoredImageReadsWithItsTablesAndWritesBackByteForByte)
{
    // Each container row is a key, a start index into the preload table, a run length and the
    // asset. The keys stand in ascending order, so a container sorted by key writes them in the
    // same sequence and the byte comparison at the end can hold.
    BundleContent content;
    content.name = "heroes";
    content.preloadTable = {Ref(-100), Ref(-102), Ref(-104)};
    // Two keys share a short name; the asset -20 is listed twice, and its first entry is indexed.
    content.container = {{"Models/Hero.fbx", 1, 2, Ref(-20)},
                         {"Textures/Hero.png", 0, 1, Ref(-22)},
                         {"Textures/Zed.png", 2, 0, Ref(-20)}};
    content.mainAsset = {"", 0, 3, Ref(-22)};
    // Differs from the 1 of a new bundle, so the value seen below must come from the read.
    content.runtimeCompatibility = 7;
    content.assetBundleName = "heroes";
    content.dependencies = {"base", "shaders"};
    content.isStreamedSceneAssetBundle = true;
    const Bytes bytes = StreamAssetBundle(content);

    ReadObject(*m_Bundle, bytes);
    EXPECT_STREQ(m_Bundle->GetName(), "heroes");
    EXPECT_EQ(m_Bundle->m_RuntimeCompatibility, 7u);
    EXPECT_STREQ(m_Bundle->m_AssetBundleName.GetText(), "heroes");
    ASSERT_EQ(m_Bundle->m_Dependencies.size(), 2u);
    EXPECT_STREQ(m_Bundle->m_Dependencies[1].GetText(), "shaders");
    EXPECT_TRUE(m_Bundle->m_IsStreamedSceneAssetBundle);
    // "Models/Hero.fbx" and "Textures/Hero.png" both shorten to "Hero", so one short name can lead
    // to several assets.
    EXPECT_EQ(m_Bundle->m_NameToAsset.count(CoreString("Hero")), 2u);
    EXPECT_EQ(m_Bundle->m_NameToAsset.count(CoreString("Zed")), 1u);

    bool found = false;
    // The first entry of -20 has index 1 and length 2, so its run is table[1] and table[2], -102
    // and -104. Its later Zed entry would have given an empty run.
    EXPECT_EQ(PreloadOf(*m_Bundle, -20, &found), (std::vector<int32_t>{-102, -104}));
    EXPECT_TRUE(found);
    // The run comes from the container entry, index 0 and length 1, and not from the main asset's
    // run of three for the same asset.
    EXPECT_EQ(PreloadOf(*m_Bundle, -22, &found), (std::vector<int32_t>{-100}));
    EXPECT_EQ(PreloadOf(*m_Bundle, -99, &found), std::vector<int32_t>());
    EXPECT_FALSE(found);
    EXPECT_EQ(PreloadOf(*m_Bundle, 0, &found), std::vector<int32_t>());
    EXPECT_FALSE(found);

    EXPECT_EQ(WriteObject(*m_Bundle), bytes);
}

TEST_F(AssetBundleTest, AnEmptyRunIsKnownAndAppendsNothing)
{
    BundleContent content;
    // A null reference is an entry like any other, but names no asset to ask for.
    content.container = {{"a", 0, 0, Ref(-30)}, {"missing", 0, 0, Ref(0)}};
    ReadObject(*m_Bundle, StreamAssetBundle(content));
    EXPECT_EQ(m_Bundle->m_Container.size(), 2u);
    bool found = false;
    // A run of length 0 at index 0 fits even an empty preload table, so the asset is known and
    // only its list is empty.
    EXPECT_EQ(PreloadOf(*m_Bundle, -30, &found), std::vector<int32_t>());
    EXPECT_TRUE(found);
}

TEST_F(AssetBundleTest, ReadingReplacesTheContainerAndItsIndex)
{
    BundleContent first;
    first.container = {{"old", 0, 0, Ref(-40)}};
    // Both reads go into the same object with no reset between them; anything left from the first
    // would show as a second container row or as a hit on "old".
    ReadObject(*m_Bundle, StreamAssetBundle(first));
    BundleContent second;
    second.container = {{"new", 0, 0, Ref(-42)}};
    ReadObject(*m_Bundle, StreamAssetBundle(second));
    ASSERT_EQ(m_Bundle->m_Container.size(), 1u);
    EXPECT_STREQ(m_Bundle->m_Container.begin()->first.c_str(), "new");
    // Starts as true, so the false below can only come from the query.
    bool found = true;
    PreloadOf(*m_Bundle, -40, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(m_Bundle->m_NameToAsset.count(CoreString("old")), 0u);
}

// A downloaded bundle may name any run; one outside the table is dropped on reading, so no query
// reads past the table.
TEST_F(AssetBundleTest, PreloadRunsOutsideTheTableAreDroppedWithAnError)
{
    BundleContent content;
    content.preloadTable = {Ref(-100), Ref(-102)};
    // The table has 2 entries, so 0 + 2 fits and 1 + 2 = 3 does not. The last row tests the check
    // itself: 2147483647 + 2147483647 wrapped to 32 bits is -2, which a plain test for a sum of at
    // most 2 would let through.
    content.container = {{"fits", 0, 2, Ref(-50)},
                         {"past-end", 1, 2, Ref(-52)},
                         {"negative-index", -1, 1, Ref(-54)},
                         {"negative-size", 0, -1, Ref(-56)},
                         {"overflow", 2147483647, 2147483647, Ref(-58)}};
    content.mainAsset = {"", 5, 1, Ref(-50)};
    LogEntryRecorder log;
    ReadObject(*m_Bundle, StreamAssetBundle(content));
    // The two messages are counted apart: "it is dropped" belongs to a container entry and does
    // not occur inside "its run is dropped", the text for the main asset.
    EXPECT_EQ(CountLogged(log, "it is dropped"), 4);
    EXPECT_EQ(CountLogged(log, "its run is dropped"), 1);
    ASSERT_EQ(m_Bundle->m_Container.size(), 1u);
    EXPECT_STREQ(m_Bundle->m_Container.begin()->first.c_str(), "fits");
    // The main asset's run ends at 5 + 1 = 6, past the 2 entries, and is emptied by setting its
    // length to 0.
    EXPECT_EQ(m_Bundle->m_MainAsset.preloadSize, 0);
    for (int32_t id : {-52, -54, -56, -58})
    {
        bool found = true;
        EXPECT_EQ(PreloadOf(*m_Bundle, id, &found), std::vector<int32_t>()) << id;
        EXPECT_FALSE(found) << id;
    }
    // The valid entry survives its neighbours, and the main asset's bad run for the same asset
    // does not take its place.
    EXPECT_EQ(PreloadOf(*m_Bundle, -50), (std::vector<int32_t>{-100, -102}));
}

TEST_F(AssetBundleTest, OlderLayoutsReadWithEmptyRunsAndNoCompatibility)
{
    AssetBundleVersion1 first;
    first.m_Name = "v1";
    first.m_Container.emplace(CoreString("b/Two.asset"), PPtr<Object>(-62));
    first.m_Container.emplace(CoreString("a/One.asset"), PPtr<Object>(-60));
    first.m_MainAsset = PPtr<Object>(-60);
    // A converting read gets the old type tree along with the bytes and maps the stored fields
    // onto the current ones, where ReadObject is given the bytes alone.
    ReadObjectConverting(*m_Bundle, BuildTypeTree(first, "AssetBundle"), WriteStreamed(first));
    EXPECT_EQ(m_Bundle->m_RuntimeCompatibility, 0u);
    ASSERT_EQ(m_Bundle->m_Container.size(), 2u);
    EXPECT_STREQ(m_Bundle->m_Container.begin()->first.c_str(), "a/One.asset");
    // The first layout has no runs to read, so its entries get length 0. The asset -62 is still
    // known to the lookup below, with nothing to preload.
    EXPECT_EQ(m_Bundle->m_Container.begin()->second.preloadSize, 0);
    EXPECT_EQ(m_Bundle->m_MainAsset.asset.GetInstanceID(), -60);
    bool found = false;
    PreloadOf(*m_Bundle, -62, &found);
    EXPECT_TRUE(found);

    AssetBundleVersion2 second;
    second.m_PreloadTable = {PPtr<Object>(-70)};
    second.m_Container.emplace(CoreString("c"), AssetBundle::AssetInfo{0, 1, PPtr<Object>(-72)});
    second.m_AssetBundleName = "second";
    // Set by hand, so that the 0 after the read shows that a field missing from the stored data is
    // reset and does not keep its former value.
    m_Bundle->m_RuntimeCompatibility = 5;
    ReadObjectConverting(*m_Bundle, BuildTypeTree(second, "AssetBundle"), WriteStreamed(second));
    EXPECT_EQ(m_Bundle->m_RuntimeCompatibility, 0u);
    EXPECT_STREQ(m_Bundle->m_AssetBundleName.GetText(), "second");
    // The stored run, index 0 and length 1, picks the only table entry, so this layout keeps its
    // runs through the conversion.
    EXPECT_EQ(PreloadOf(*m_Bundle, -72), (std::vector<int32_t>{-70}));

    // The current layout through the converting slot keeps the stored value.
    BundleContent current;
    current.runtimeCompatibility = 3;
    ReadObjectConverting(*m_Bundle, ObjectTypeTree(*m_Bundle), StreamAssetBundle(current));
    EXPECT_EQ(m_Bundle->m_RuntimeCompatibility, 3u);
}
}
