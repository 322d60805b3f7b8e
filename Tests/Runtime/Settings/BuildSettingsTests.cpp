// The build description: level names, scene lookup by name, the layout hashes looked up by halving
// (also when the stored maps are out of order), the stream forms and data without a version text.

#include "Runtime/CoreServices/Utilities/NumberConversion.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Tests/Runtime/Settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
typedef Produced<BuildSettings> Manager;

// The awake mode of an object read from a file.
constexpr int32_t kAwakeAfterLoad = 1;

// Builds a key or value from two readable numbers, so that a failed comparison shows which entry
// was meant.
Hash128 MakeHash(uint64_t first, uint64_t second)
{
    Hash128 hash;
    hash.first = first;
    hash.second = second;
    return hash;
}

// Replaces the scene list only. The level names follow at the next AwakeFromLoad, so tests that
// read those names must call it afterwards.
void SetScenes(BuildSettings& settings, const std::vector<const char*>& paths)
{
    settings.scenes.clear();
    for (const char* path : paths)
        settings.scenes.push_back(CoreString(path));
}

class BuildSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

TEST_F(BuildSettingsTest, EachSceneGetsALevelName)
{
    Manager settings;
    settings->AwakeFromLoad(kAwakeAfterLoad);
    EXPECT_TRUE(settings->GetLevelNames().empty());
    // Without scenes there is no level 0, and the answer is an empty string.
    EXPECT_EQ(settings->GetLevelName(0), CoreString());

    SetScenes(*settings, {"Assets/A.kestrum", "Assets/B.kestrum", "Assets/C.kestrum"});
    settings->AwakeFromLoad(kAwakeAfterLoad);
    ASSERT_EQ(settings->GetLevelNames().size(), 3u);
    EXPECT_EQ(settings->GetLevelName(0), CoreString("level0"));
    EXPECT_EQ(settings->GetLevelName(2), CoreString("level2"));
    // Three scenes give the indices 0 to 2. Both 3 and -1 are outside and must give an empty
    // string.
    EXPECT_EQ(settings->GetLevelName(3), CoreString());
    EXPECT_EQ(settings->GetLevelName(-1), CoreString());

    // Fewer scenes after a reload leave no stale names.
    SetScenes(*settings, {"Assets/A.kestrum"});
    settings->AwakeFromLoad(kAwakeAfterLoad);
    EXPECT_EQ(settings->GetLevelNames().size(), 1u);
}

TEST_F(BuildSettingsTest, ScenesAreFoundByFileNameOrByPathBelowTheFirstFolder)
{
    Manager settings;
    // The lookup works on the scene paths themselves, so no AwakeFromLoad is needed here. Two
    // scenes share the file name Main, one lies in no folder, and one has a dot inside its name.
    SetScenes(*settings, {"Assets/Scenes/Main.kestrum", "Assets/Other/Main.kestrum", "Assets/Levels/Boss.kestrum",
                          "Loose.kestrum", "Assets/Deep/er/Name.v2.kestrum"});
    // A name matches without regard to case, either as the bare file name or as the path below the
    // first folder, in both cases without the extension. "Main" fits scenes 0 and 1 and gives the
    // first, while "Other/Main" singles out 1. Only the last extension is dropped, so
    // "Name.v2.kestrum" is found as "Name.v2". An empty name finds nothing.
    const struct
    {
        const char* name;
        int32_t index;
    } rows[] = {
        {"Main", 0},
        {"main", 0},
        {"Scenes/Main", 0},
        {"Other/Main", 1},
        {"other/MAIN", 1},
        {"Assets/Scenes/Main", -1},
        {"Scenes/Main.kestrum", -1},
        {"Boss", 2},
        {"Loose", 3},
        {"Deep/er/Name.v2", 4},
        {"Name.v2", 4},
        {"", -1},
        {"Missing", -1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(settings->GetSceneIndexFromName(row.name), row.index) << row.name;
}

TEST_F(BuildSettingsTest, HashLookupsFindStoredKeysEvenWhenTheMapsWereStoredOutOfOrder)
{
    Manager written;
    // Stored descending: a search by halving over the stored order would miss most keys.
    written->runtimeClassHashes.push_back({141, MakeHash(1, 141)});
    written->runtimeClassHashes.push_back({47, MakeHash(1, 47)});
    written->runtimeClassHashes.push_back({-3, MakeHash(1, 3)});
    written->runtimeClassHashes.push_back({1, MakeHash(1, 1)});
    // These keys descend too. Two of them share the first half 2 and differ only in the second, 7
    // and 5, so the order has to take both halves into account.
    written->scriptHashes.push_back({MakeHash(9, 0), MakeHash(2, 9)});
    written->scriptHashes.push_back({MakeHash(2, 7), MakeHash(2, 27)});
    written->scriptHashes.push_back({MakeHash(2, 5), MakeHash(2, 25)});
    const Bytes bytes = WriteStreamed(*written);

    Manager read;
    // AwakeFromLoad is not called after this read, so the lookups must work on stored data of any
    // order without it.
    ReadStreamed<StreamedReader>(*read, bytes);
    // The entry for class -3 was stored with 3 in its hash, because the hash halves are unsigned.
    // The expected value is adjusted to match.
    for (int32_t classID : {141, 47, -3, 1})
        EXPECT_EQ(read->GetRuntimeClassHash(classID), MakeHash(1, classID == -3 ? 3 : classID)) << classID;
    EXPECT_EQ(read->GetScriptHash(MakeHash(9, 0)), MakeHash(2, 9));
    EXPECT_EQ(read->GetScriptHash(MakeHash(2, 7)), MakeHash(2, 27));
    EXPECT_EQ(read->GetScriptHash(MakeHash(2, 5)), MakeHash(2, 25));

    // Absent keys give sixteen zero bytes.
    EXPECT_EQ(read->GetRuntimeClassHash(2), Hash128());
    // The missing keys cover the different ways a search can end: 2 falls between the stored 1 and
    // 47, 1000 lies past the largest key, and the last check searches an empty map.
    EXPECT_EQ(read->GetRuntimeClassHash(1000), Hash128());
    EXPECT_EQ(read->GetScriptHash(MakeHash(2, 6)), Hash128());
    EXPECT_EQ(Manager()->GetRuntimeClassHash(0), Hash128());
}

TEST_F(BuildSettingsTest, EveryStreamFormRoundTripsByteForByte)
{
    Manager written;
    SetScenes(*written, {"Assets/Main.kestrum", "Assets/Level 2.kestrum"});
    written->preloadedPlugins.push_back(CoreString("libtapper"));
    // The reserved flags away from their defaults: they must come back as stored.
    written->reservedFlag1 = false;
    written->reservedFlag3 = true;
    written->reservedFlag7 = false;
    written->hasClusterRendering = true;
    written->m_Version = "5.3.4p1";
    written->m_AuthToken = "token";
    // All sixteen bytes of this hash differ, so swapped halves or a wrong byte order would show.
    written->runtimeClassHashes.push_back({1, MakeHash(0x0102030405060708ull, 0x1112131415161718ull)});
    written->scriptHashes.push_back({MakeHash(3, 4), MakeHash(5, 6)});
    written->m_GraphicsAPIs.assign({16, 11, 8});
    ExpectByteExactRoundTrip(*written);

    // Two string lists, fourteen switches padded to sixteen, two padded strings, two maps and a list.
    const Bytes bytes = WriteStreamed(*written);
    // Each list and map starts with a 4-byte count and each string with a 4-byte length, and text
    // is padded to a multiple of 4. The scene paths of 19 and 22 characters take 20 and 24 bytes,
    // so that list needs 4 + 4 + 20 + 4 + 24 = 56. The whole sum is 192, and a new stored field
    // changes it.
    const size_t expected =
        (4 + 4 + 20 + 4 + 24) + (4 + 4 + 12) + 16 + (4 + 8) + (4 + 8) + (4 + 4 + 16) + (4 + 32) + (4 + 12);
    EXPECT_EQ(bytes.size(), expected);
}

// A build description stored without a version text.
struct VersionlessBuildSettings
{
    std::vector<CoreString> scenes{CoreString("Assets/Main.kestrum")};
    // Gives the type name of the real settings, so the old layout reads as an earlier form of the
    // same class.
    static const char* GetTypeString() { return "BuildSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(scenes, "scenes");
    }
};

TEST_F(BuildSettingsTest, DataWithoutAVersionKeepsTheDefaultVersion)
{
    VersionlessBuildSettings old;
    Manager settings;
    ReadOldLayout(*settings, old, "BuildSettings");
    // The numeric version is derived from the text on awaking, so it is checked only after this
    // call.
    settings->AwakeFromLoad(kAwakeAfterLoad);
    ASSERT_EQ(settings->GetScenes().size(), 1u);
    EXPECT_EQ(settings->m_Version, CoreString("1.6.0"));
    EXPECT_EQ(settings->GetNumericVersion(), ParseVersionNumber("1.6.0"));
    // Without this check the comparison above would also pass if parsing gave 0 on both sides.
    EXPECT_NE(settings->GetNumericVersion(), 0u);

    settings->m_Version = "2.6.1f3";
    // Awaking again brings the number in line with the changed text.
    settings->AwakeFromLoad(kAwakeAfterLoad);
    EXPECT_EQ(settings->GetNumericVersion(), ParseVersionNumber("2.6.1f3"));
}
}
