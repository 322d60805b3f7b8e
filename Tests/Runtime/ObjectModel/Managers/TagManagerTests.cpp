// Tags, layers and sorting layers: the defaults, stored names read, written and converted from the
// first stored version, and the limit of stored tag numbers.

#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TagManagerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// CoreString elements let a whole list of names be compared with one EXPECT_EQ.
typedef std::vector<CoreString> Names;

// The first stored version: one string field per layer.
struct StoredTagsVersion1
{
    Names tags;
    CoreString layers[32];

    // Declares the fields in stored order, tags first and then 32 separate strings. Index 7 gives
    // "Builtin Layer 7" and index 8 gives "User Layer 8". Conversion finds fields by these names,
    // so a changed spelling would no longer stand for the old form.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(tags, "tags", kMetaDebugProperty);
        for (int index = 0; index < 32; ++index)
        {
            char name[32];
            snprintf(name, sizeof(name), index < 8 ? "Builtin Layer %d" : "User Layer %d", index);
            transfer.Transfer(layers[index], name);
        }
    }
};

Names NamesOf(std::initializer_list<const char*> texts)
{
    Names names;
    for (const char* text : texts)
        names.emplace_back(text);
    return names;
}

// Each test gets its own manager, already reset to the defaults and deleted afterwards, so names
// registered by one test can't reach the next.
class TagManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Tags = ProduceManager<TagManager>();
        m_Tags->Reset();
    }
    void TearDown() override { DeleteObjectImmediately(m_Tags); }

    // Streams the stored form to bytes and reads them into the manager by the plain path, without
    // a type tree. The conversion tests call ReadObjectConverting instead.
    void Read(StoredTags stored) { ReadObject(*m_Tags, WriteStreamed(stored)); }
    // Returns a std::string so that EXPECT_EQ against a literal compares the text and not two
    // pointers.
    std::string Layer(int32_t index) { return m_Tags->LayerToName(index).c_str(); }

    TagManager* m_Tags = nullptr;
};

// The default tag numbers have a gap: 0 to 3 and 5 to 7 are named, while 4 belongs to no tag and
// reads back as an empty name. The builtin layers have gaps too, at 3, 6 and 7.
TEST_F(TagManagerTest, ResetRegistersTheDefaultTagsAndBuiltinLayers)
{
    const struct
    {
        const char* name;
        uint32_t tag;
    } tags[] = {{"Untagged", 0},   {"Respawn", 1},        {"Finish", 2}, {"EditorOnly", 3},
                {"MainCamera", 5}, {"GameController", 7}, {"Player", 6}, {"Enemy", TagManager::kUndefinedTag}};
    for (const auto& row : tags)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(m_Tags->StringToTag(CoreString(row.name)), row.tag);
        // An unknown name such as "Enemy" yields kUndefinedTag, which has no name to read back, so
        // the round trip is checked for registered tags only.
        if (row.tag != TagManager::kUndefinedTag)
        {
            EXPECT_STREQ(m_Tags->TagToString(row.tag).c_str(), row.name);
        }
    }
    EXPECT_STREQ(m_Tags->TagToString(4).c_str(), "");
    const char* layers[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", ""};
    for (int32_t index = 0; index < 9; ++index)
        EXPECT_EQ(Layer(index), layers[index]) << index;
    EXPECT_EQ(m_Tags->NameToLayer(CoreString("Water")), 4);
    // An unknown layer name gives -1 because 0 is a real layer, "Default".
    EXPECT_EQ(m_Tags->NameToLayer(CoreString("Nothing")), -1);
    EXPECT_EQ(m_Tags->GetSortingLayers().size(), 1u);
}

// Valid indices run from 0 to 31, so 32 is the first one past the end and -1 covers the negative
// side. A fresh ConsoleCapture per index keeps each count at 1.
TEST_F(TagManagerTest, LayerIndicesOutsideTheLayersAreLoggedAndUnnamed)
{
    for (int32_t index : {32, 100, -1})
    {
        ConsoleCapture console;
        EXPECT_EQ(Layer(index), "") << index;
        EXPECT_EQ(console.Count("Layer index out of bounds"), 1) << index;
    }
}

// An empty stored name is dropped and uses up no number: "Enemy", "", "Boss" become 20000 and
// 20001. Numbers follow from the position among the kept names, so they can change when the stored
// list changes.
TEST_F(TagManagerTest, StoredTagsAreNumberedFromTwentyThousandAndWrittenBack)
{
    Read(StoredTags{NamesOf({"Enemy", "", "Boss"}), {}, {}});
    EXPECT_EQ(m_Tags->StringToTag(CoreString("Enemy")), 20000u);
    EXPECT_EQ(m_Tags->StringToTag(CoreString("Boss")), 20001u);
    EXPECT_STREQ(m_Tags->TagToString(20001).c_str(), "Boss");
    EXPECT_EQ(m_Tags->StringToTag(CoreString("Player")), 6u);

    StoredTags written;
    ReadStreamed<StreamedReader>(written, WriteObject(*m_Tags));
    // Only the stored tags are written. The defaults are left out, since reading them back would
    // register them a second time, and the empty entry is gone.
    EXPECT_EQ(written.tags, NamesOf({"Enemy", "Boss"}));
    // Layers are written as a full set of 32 with the builtin names included, although the read
    // above supplied none.
    ASSERT_EQ(written.layers.size(), 32u);
    EXPECT_EQ(written.layers[4], CoreString("Water"));
    ASSERT_EQ(written.sortingLayers.size(), 1u);
    EXPECT_EQ(written.sortingLayers[0].name, CoreString("Default"));

    // A second read starts from the defaults again.
    Read(StoredTags{NamesOf({"Boss"}), {}, {}});
    EXPECT_EQ(m_Tags->StringToTag(CoreString("Boss")), 20000u);
    EXPECT_EQ(m_Tags->StringToTag(CoreString("Enemy")), TagManager::kUndefinedTag);
}

// The stored "Player" still takes number 20000, so objects saved with that number keep a name.
// Looking up the name gives the default number 6, which leaves two numbers for one name and one
// number for the name.
TEST_F(TagManagerTest, AStoredDefaultTagKeepsItsNumberAndIsLogged)
{
    ConsoleCapture console;
    Read(StoredTags{NamesOf({"Player"}), {}, {}});
    EXPECT_EQ(console.Count("Default GameObject Tag: Player already registered"), 1);
    EXPECT_EQ(m_Tags->StringToTag(CoreString("Player")), 6u);
    EXPECT_STREQ(m_Tags->TagToString(20000).c_str(), "Player");
}

// The names t0 to t10002 would take 20000 to 30002. The last number granted is 30000, which is
// t10000, so 10001 tags fit and the two after it stay undefined.
TEST_F(TagManagerTest, TagsBeyondTheStorableRangeAreRefusedWithAnError)
{
    StoredTags stored;
    for (int i = 0; i < 10003; ++i)
        stored.tags.emplace_back(("t" + std::to_string(i)).c_str());
    ConsoleCapture console;
    Read(stored);
    EXPECT_EQ(m_Tags->StringToTag(CoreString("t10000")), 30000u);
    EXPECT_EQ(m_Tags->StringToTag(CoreString("t10001")), TagManager::kUndefinedTag);
    EXPECT_EQ(m_Tags->StringToTag(CoreString("t10002")), TagManager::kUndefinedTag);
    EXPECT_EQ(console.Count("Tag 't10001' is not registered: no more than 10001 tags can be stored."), 1);
    // Everything registered is written again.
    StoredTags written;
    ReadStreamed<StreamedReader>(written, WriteObject(*m_Tags));
    EXPECT_EQ(written.tags.size(), 10001u);
}

// The stored list may be shorter than 32 layers; here it has 10. The name at index 3 is ignored
// because indices below 8 belong to the builtin layers, while 8 and 9 are taken over.
TEST_F(TagManagerTest, OnlyStoredLayersFromEightOnAreRegistered)
{
    Names layers(10);
    layers[3] = CoreString("Three");
    layers[8] = CoreString("Eight");
    layers[9] = CoreString("Water");
    ConsoleCapture console;
    Read(StoredTags{{}, layers, {}});
    EXPECT_EQ(Layer(3), "");
    EXPECT_EQ(Layer(8), "Eight");
    EXPECT_EQ(m_Tags->NameToLayer(CoreString("Eight")), 8);
    EXPECT_EQ(m_Tags->NameToLayer(CoreString("Three")), -1);
    // A duplicate name keeps its first layer and still names the new one.
    EXPECT_EQ(console.Count("Default GameObject BitMask: Water already registered"), 1);
    EXPECT_EQ(m_Tags->NameToLayer(CoreString("Water")), 4);
    EXPECT_EQ(Layer(9), "Water");
}

// A sorting layer's value is its position minus the position of "Default". Background, Default and
// Front stand at 0, 1 and 2, which gives -1, 0 and 1. The unique IDs 17 and 42 have no influence
// on the order.
TEST_F(TagManagerTest, SortingLayerValuesAreRelativeToDefault)
{
    Read(StoredTags{{}, {}, {{CoreString("Background"), 17}, {CoreString("Default"), 0}, {CoreString("Front"), 42}}});
    const struct
    {
        uint32_t id;
        int32_t value;
        const char* name;
        bool valid;
    } rows[] = {{17, -1, "Background", true},
                {0, 0, "Default", true},
                {42, 1, "Front", true},
                {99, 0, "<unknown layer>", false}};
    // The unknown ID 99 gets value 0, the same as "Default", so only IsSortingLayerUniqueIDValid
    // can tell the two apart.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(m_Tags->GetSortingLayerValueFromUniqueID(row.id), row.value);
        EXPECT_EQ(m_Tags->GetSortingLayerNameFromUniqueID(row.id), CoreString(row.name));
        EXPECT_EQ(m_Tags->IsSortingLayerUniqueIDValid(row.id), row.valid);
    }
    EXPECT_EQ(m_Tags->GetSortingLayerUniqueIDFromName(CoreString("Front")), 42u);
    // A name that isn't found gives ID 0, which is also the ID of "Default". The lookup is
    // case-sensitive, so "front" doesn't match "Front".
    EXPECT_EQ(m_Tags->GetSortingLayerUniqueIDFromName(CoreString("")), 0u);
    EXPECT_EQ(m_Tags->GetSortingLayerUniqueIDFromName(CoreString("front")), 0u);
}

// With "Default" inserted at position 0, the stored layers move up by one and all their values are
// positive: "Front" ends at position 2 and has value 2.
TEST_F(TagManagerTest, StoredSortingLayersWithoutDefaultGetItInFront)
{
    Read(StoredTags{{}, {}, {{CoreString("Back"), 5}, {CoreString("Front"), 6}}});
    const TagManager::SortingLayers& layers = m_Tags->GetSortingLayers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].name, CoreString("Default"));
    EXPECT_EQ(layers[0].uniqueID, 0u);
    EXPECT_EQ(m_Tags->GetSortingLayerValueFromUniqueID(6), 2);
}

// The type tree built from the old structure tells the reader how the bytes are laid out. The
// builtin rule holds here too: the new name for layer 2 is ignored, while 8 and 31, the first and
// last user layers, are taken. That version has no sorting layers, so the one default remains.
TEST_F(TagManagerTest, TheFirstStoredVersionIsConvertedLayerByLayer)
{
    StoredTagsVersion1 stored;
    stored.tags = NamesOf({"Enemy"});
    stored.layers[2] = CoreString("Renamed builtin");
    stored.layers[8] = CoreString("Ground");
    stored.layers[31] = CoreString("Last");
    ReadObjectConverting(*m_Tags, BuildTypeTree(stored, "TagManager"), WriteStreamed(stored));
    EXPECT_EQ(m_Tags->StringToTag(CoreString("Enemy")), 20000u);
    EXPECT_EQ(Layer(2), "Ignore Raycast");
    EXPECT_EQ(Layer(8), "Ground");
    EXPECT_EQ(Layer(31), "Last");
    EXPECT_EQ(m_Tags->NameToLayer(CoreString("Last")), 31);
    EXPECT_EQ(m_Tags->GetSortingLayers().size(), 1u);
}

// Eight empty names put "Ground" at index 8, the first index a stored layer may fill. "Top" is
// stored without "Default", which is added in front of it, so its value is 1.
TEST_F(TagManagerTest, TheCurrentFormConvertsByFieldName)
{
    StoredTags stored{
        NamesOf({"Enemy"}), NamesOf({"", "", "", "", "", "", "", "", "Ground"}), {{CoreString("Top"), 3}}};
    ReadObjectConverting(*m_Tags, BuildTypeTree(stored, "TagManager"), WriteStreamed(stored));
    EXPECT_EQ(m_Tags->StringToTag(CoreString("Enemy")), 20000u);
    EXPECT_EQ(Layer(8), "Ground");
    EXPECT_EQ(m_Tags->GetSortingLayerValueFromUniqueID(3), 1);
    // The manager's own tree is the one the data files carry.
    EXPECT_EQ(DescribeTree(ObjectTypeTree(*m_Tags)), DescribeTree(BuildTypeTree(stored, "TagManager")));
}
}
