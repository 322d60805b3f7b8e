// The data builder's reading of a scene description: what it takes and what it refuses.

#include "Tools/kestrum-datagen/SceneDescription.h"

#include "Classes/UI/BundleInfoFile.h"
#include "Tools/kestrum-datagen/BundleInfoWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Hands JSON text to ParseSceneDescription and checks either the SceneDescription it fills or the
// error text it gives on a refusal. The accepting tests assert on the result and print the error,
// so a failed parse ends the test before fields of a half-read description are looked at. Bundle
// information goes one step further: the parsed dictionary is written with WriteBundleInfo, read
// again with ParseBundleInfo and compared with the same expected value. Refusals share one table,
// for which Nested makes the hierarchy that is too deep.
TEST(SceneDescriptionTest, ReadsTheHierarchyWithItsSettingsAndDefaults)
{
    // The "time" object is present but holds no time scale, so the 1.0 checked below is a default
    // inside a partly filled object. Root likewise leaves out its tag and active flag, while Leaf
    // sets both.
    const std::string json = R"({
        "version": "3.0.0f2", "scenes": ["A.scene", "B.scene"], "time": {"fixedTimestep": 0.05},
        "tags": ["Pickup"], "layers": [{"index": 8, "name": "Gameplay"}],
        "objects": [{"name": "Root", "children": [{"name": "Leaf", "tag": "Pickup", "layer": "Gameplay",
                     "active": false, "position": [1, 2, 3], "scale": [2, 2, 2]}]}]})";
    SceneDescription description;
    std::string error;
    ASSERT_TRUE(ParseSceneDescription(json, description, error)) << error;
    EXPECT_EQ(description.version, "3.0.0f2");
    EXPECT_EQ(description.scenes, (std::vector<std::string>{"A.scene", "B.scene"}));
    // 0.05 has no exact binary form, so the comparison allows the few units of rounding that
    // EXPECT_FLOAT_EQ grants.
    EXPECT_FLOAT_EQ(description.fixedTimestep, 0.05f);
    EXPECT_FLOAT_EQ(description.timeScale, 1.0f);
    ASSERT_EQ(description.layers.size(), 1u);
    EXPECT_EQ(description.layers[0].index, 8);
    ASSERT_EQ(description.objects.size(), 1u);
    const GameObjectDescription& root = description.objects[0];
    EXPECT_EQ(root.tag, "Untagged");
    EXPECT_TRUE(root.active);
    ASSERT_EQ(root.children.size(), 1u);
    const GameObjectDescription& leaf = root.children[0];
    EXPECT_EQ(leaf.layer, "Gameplay");
    EXPECT_FALSE(leaf.active);
    EXPECT_FLOAT_EQ(leaf.position[2], 3.0f);
    EXPECT_FLOAT_EQ(leaf.scale[0], 2.0f);
    // An omitted list reads as empty. An empty list written out is a different case, and the
    // refusal table below expects an error for it.
    EXPECT_TRUE(description.graphicsAPIs.empty());
}

// Vector equality compares position by position, so the same two APIs in swapped order would fail.
TEST(SceneDescriptionTest, TheGraphicsAPIsAreTakenInTheGivenOrder)
{
    SceneDescription description;
    std::string error;
    ASSERT_TRUE(ParseSceneDescription(R"({"scenes": ["a"], "objects": [], "graphicsAPIs": ["OpenGLES2", "OpenGLES3"]})",
                                      description, error))
        << error;
    EXPECT_EQ(description.graphicsAPIs, (std::vector<int32_t>{kGraphicsAPIOpenGLES2, kGraphicsAPIOpenGLES3}));
}

TEST(SceneDescriptionTest, AQualityLevelIsTakenByItsNameAndLeftOutKeepsTheSettingsDefault)
{
    // A level is the position of its name in the list Fastest, Fast, Simple, Good, Beautiful,
    // Fantastic, counted from 0: "Good" is the fourth name and gives 3. The row with no key
    // expects -1, which lies outside those positions and so marks a level that was not given.
    const struct
    {
        // Raw JSON placed after the "objects" member, so a non-empty value has to begin with its
        // own comma.
        const char* key;
        int32_t level;
    } rows[] = {{"", -1},
                {R"(, "qualityLevel": "Fastest")", 0},
                {R"(, "qualityLevel": "Good")", 3},
                {R"(, "qualityLevel": "Fantastic")", 5}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.key);
        SceneDescription description;
        std::string error;
        // The closing brace is added after the row's text. The "Good" row becomes {"scenes":
        // ["a"], "objects": [], "qualityLevel": "Good"}.
        ASSERT_TRUE(ParseSceneDescription(std::string(R"({"scenes": ["a"], "objects": [])") + row.key + "}",
                                          description, error))
            << error;
        EXPECT_EQ(description.qualityLevel, row.level);
    }
}

TEST(SceneDescriptionTest, ACameraTakesTheGivenValuesAndTheCameraDefaultsForTheRest)
{
    const std::string json = R"({"scenes": ["a"], "objects": [{"name": "Eye", "camera": {"depth": 2,
        "clearFlags": 2, "background": [0.25, 0.5, 0.75, 1], "viewport": [0.5, 0, 0.5, 1], "renderingPath": 2}},
        {"name": "None"}]})";
    SceneDescription description;
    std::string error;
    ASSERT_TRUE(ParseSceneDescription(json, description, error)) << error;
    ASSERT_EQ(description.objects.size(), 2u);
    const GameObjectDescription& eye = description.objects[0];
    ASSERT_TRUE(eye.hasCamera);
    // Plain equality works on these floats because 2, 0.75 and 0.5 are exact in binary.
    EXPECT_EQ(eye.camera.depth, 2.0f);
    EXPECT_EQ(eye.camera.clearFlags, 2u);
    EXPECT_EQ(eye.camera.background[2], 0.75f);
    EXPECT_EQ(eye.camera.viewport[0], 0.5f);
    EXPECT_FALSE(eye.camera.orthographic);
    // The description gives no culling mask, and the default has all 32 bits set, one for each
    // layer index from 0 to 31.
    EXPECT_EQ(eye.camera.cullingMask, 0xFFFFFFFFu);
    EXPECT_EQ(eye.camera.renderingPath, 2);
    // Eye sets its rendering path to 2, so the default is checked on a camera description that no
    // JSON has touched.
    EXPECT_EQ(CameraDescription().renderingPath, -1) << "left out, the player settings choose";
    EXPECT_FALSE(description.objects[1].hasCamera);
}

TEST(SceneDescriptionTest, BundleInformationIsWrittenAsThePropertyListThePlayerReads)
{
    // One key for each kind of value, with a negative integer and an empty array as edge cases.
    // The characters <, & and > have a meaning in XML, so a property list in that form has to
    // escape them for the storyboard name to read back unchanged.
    const std::string json = R"({"scenes": ["a"], "objects": [], "bundleInfo": {
        "UIStatusBarHidden": false, "Kestrum_LoadingActivityIndicatorStyle": -1,
        "UILaunchStoryboardName": "Launch <&> Screen", "UISupportedInterfaceOrientations": ["A", "B"],
        "None": []}})";
    SceneDescription description;
    std::string error;
    ASSERT_TRUE(ParseSceneDescription(json, description, error)) << error;
    // The string and the integer are given their exact types so that each entry holds the intended
    // kind. A bare literal is a const char*, which converts to bool by a built-in conversion but
    // to std::string only through a constructor.
    const BundleInfoDictionary expected{{"UIStatusBarHidden", false},
                                        {"Kestrum_LoadingActivityIndicatorStyle", int64_t{-1}},
                                        {"UILaunchStoryboardName", std::string("Launch <&> Screen")},
                                        {"UISupportedInterfaceOrientations", std::vector<std::string>{"A", "B"}},
                                        {"None", std::vector<std::string>{}}};
    EXPECT_EQ(description.bundleInfo, expected);
    BundleInfoDictionary read;
    ASSERT_TRUE(ParseBundleInfo(WriteBundleInfo(description.bundleInfo), read, error)) << error;
    EXPECT_EQ(read, expected);
}

// Gives a description with depth objects, each the only child of the one before. Nested(1) is
// {"scenes": ["a"], "objects": [{"name": "n", "children": []}]}.
std::string Nested(int depth)
{
    std::string json = R"({"scenes": ["a"], "objects": [)";
    for (int i = 0; i < depth; ++i)
        json += R"({"name": "n", "children": [)";
    // Each "]}" closes one children array and its object, so this loop must run as often as the
    // one above. Otherwise the text would be refused as bad JSON and not for its depth. The last
    // "]}" closes the objects array and the whole description.
    for (int i = 0; i < depth; ++i)
        json += "]}";
    return json + "]}";
}

TEST(SceneDescriptionTest, RefusesMalformedDescriptionsWithTheReason)
{
    const struct
    {
        const char* name;
        // A std::string and not a literal pointer, because the nesting row builds its text at run
        // time with Nested.
        std::string json;
        // Only a part of the message: the text is searched for within the error, so details such
        // as the offset of a JSON error need not be known here.
        const char* reason;
    } rows[] = {
        {"not JSON", R"({"scenes": [)", "JSON error at offset"},
        {"not an object", "[]", "must be a JSON object"},
        {"no scenes", R"({"objects": []})", "missing \"scenes\""},
        {"empty scene list", R"({"scenes": [], "objects": []})", "at least the first scene"},
        {"scene not a string", R"({"scenes": [1], "objects": []})", "\"scenes\" must be an array of scene names"},
        {"no objects", R"({"scenes": ["a"]})", "missing \"objects\""},
        {"object without a name", R"({"scenes": ["a"], "objects": [{}]})", "missing \"name\""},
        {"short position", R"({"scenes": ["a"], "objects": [{"name": "x", "position": [1, 2]}]})",
         "\"position\" must be an array of 3 numbers"},
        {"layer index too high", R"({"scenes": ["a"], "objects": [], "layers": [{"index": 32, "name": "x"}]})",
         "a layer index must be 0 to 31"},
        {"time not an object", R"({"scenes": ["a"], "objects": [], "time": 3})", "\"time\" must be an object"},
        {"nesting too deep", Nested(40), "nests deeper than"},
        {"bundle information not an object", R"({"scenes": ["a"], "objects": [], "bundleInfo": []})",
         "\"bundleInfo\" must be an object"},
        {"bundle information of another kind", R"({"scenes": ["a"], "objects": [], "bundleInfo": {"K": 1.5}})",
         "\"bundleInfo\" key \"K\" must be true or false, an integer, a string or an array of strings"},
        {"camera not an object", R"({"scenes": ["a"], "objects": [{"name": "c", "camera": 1}]})",
         "\"camera\" must be an object"},
        {"short viewport", R"({"scenes": ["a"], "objects": [{"name": "c", "camera": {"viewport": [0, 0, 1]}}]})",
         "\"viewport\" must be an array of 4 numbers"},
        {"negative culling mask", R"({"scenes": ["a"], "objects": [{"name": "c", "camera": {"cullingMask": -1}}]})",
         "\"cullingMask\" must be a whole number"},
        {"an unknown rendering path",
         R"({"scenes": ["a"], "objects": [{"name": "c", "camera": {"renderingPath": 4}}]})",
         "\"renderingPath\" must be -1 (the player settings'), 0, 1 (forward), 2 (light pre-pass) or 3"},
        {"an unknown graphics API", R"({"scenes": ["a"], "objects": [], "graphicsAPIs": ["Vulkan"]})",
         "\"graphicsAPIs\" names \"Vulkan\"; this build knows OpenGLES3 and OpenGLES2"},
        {"no graphics API", R"({"scenes": ["a"], "objects": [], "graphicsAPIs": []})",
         "\"graphicsAPIs\" must name at least one graphics API"},
        {"an unknown quality level", R"({"scenes": ["a"], "objects": [], "qualityLevel": "Ultra"})",
         "\"qualityLevel\" names \"Ultra\"; the quality levels are Fastest, Fast, Simple, Good, Beautiful and "
         "Fantastic"},
        {"a quality level by number", R"({"scenes": ["a"], "objects": [], "qualityLevel": 3})",
         "\"qualityLevel\" must be a string"},
        {"bundle information array of numbers", R"({"scenes": ["a"], "objects": [], "bundleInfo": {"K": [1]}})",
         "\"bundleInfo\" key \"K\" must be"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        SceneDescription description;
        std::string error;
        // A row that fails does not end the loop, so one run reports on every row.
        EXPECT_FALSE(ParseSceneDescription(row.json, description, error));
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    }
}
}
