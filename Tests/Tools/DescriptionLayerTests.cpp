// A game's description lays files over the shared configuration: each member of a layer replaces
// the configuration's member of its name or is added, and a malformed layer is refused.

#include "Tools/kestrum-datagen/DescriptionJson.h"
#include "Tools/kestrum-datagen/SceneDescription.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The results are compared as text, which also fixes their form: written without spaces, even
// under an empty layer, with the old members in their order and a new one at the end.
TEST(DescriptionLayerTest, ALayersMembersReplaceOrJoinTheDescriptionsAndTheRestStays)
{
    // "versionOverride" and "overrideVersion" are different members, so the second layer adds one
    // and leaves the other at false.
    const struct
    {
        const char* layer;
        const char* laid;
    } cases[] = {
        {R"({"enemySettings": {"enemyScale": 2}})",
         R"({"heroCatalog":{"definitions":[]},"enemySettings":{"enemyScale":2},"overrideVersion":false})"},
        {R"({"versionOverride": "1.2"})",
         R"({"heroCatalog":{"definitions":[]},"enemySettings":{"enemyScale":1},"overrideVersion":false,)"
         R"("versionOverride":"1.2"})"},
        {"{}", R"({"heroCatalog":{"definitions":[]},"enemySettings":{"enemyScale":1},"overrideVersion":false})"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.layer);
        // A new copy for each case, because the layer is laid into the string itself.
        std::string json =
            R"({"heroCatalog": {"definitions": []}, "enemySettings": {"enemyScale": 1}, "overrideVersion": false})";
        std::string error;
        ASSERT_TRUE(LayDescriptionMembers(json, entry.layer, error)) << error;
        EXPECT_EQ(json, entry.laid);
    }
}

TEST(DescriptionLayerTest, AMalformedLayerOrOneThatIsNoObjectIsRefusedAndNothingChanges)
{
    // The last case has a sound layer over a description that is an array: both sides have to be
    // objects.
    const struct
    {
        const char* base;
        const char* layer;
        const char* error;
    } cases[] = {
        {R"({"a": 1})", R"({"b": )", "the layer: JSON error at offset"},
        {R"({"a": 1})", "[1, 2]", "the layer must be an object"},
        {"[1]", R"({"b": 2})", "the description must be an object"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.layer);
        std::string json = entry.base;
        std::string error;
        EXPECT_FALSE(LayDescriptionMembers(json, entry.layer, error));
        // rfind from position 0 asks whether the message begins with the text, which leaves the
        // offset behind it free.
        EXPECT_EQ(error.rfind(entry.error, 0), 0u) << error;
        // A refused layer does not even reformat the description: the space in {"a": 1} is still
        // there, while a successful call would have removed it.
        EXPECT_EQ(json, entry.base);
    }
}

TEST(DescriptionLayerTest, LayersAreReadInOrderAndNeedAConfigurationToLieOver)
{
    SceneDescription description;
    std::string error;
    ASSERT_TRUE(ParseSceneDescription(R"({"scenes": ["A.scene"], "objects": [], "gameConfig": "GameConfig.json",
                                          "gameConfigLayers": ["Looks.json", "More.json"]})",
                                      description, error))
        << error;
    // The order counts: laid one after the other, a later layer replaces members that an earlier
    // one set.
    EXPECT_EQ(description.gameConfigLayerPaths, (std::vector<std::string>{"Looks.json", "More.json"}));

    // A separate object, so that the "gameConfig" read above cannot stand in for the one left out
    // here.
    SceneDescription alone;
    EXPECT_FALSE(ParseSceneDescription(R"({"scenes": ["A.scene"], "objects": [], "gameConfigLayers": ["Looks.json"]})",
                                       alone, error));
    EXPECT_NE(error.find("\"gameConfigLayers\" need a \"gameConfig\" to lie over"), std::string::npos) << error;
}
}
