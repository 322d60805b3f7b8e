// The data builder's built-in assets: the GUI's skin "GameSkin/GameSkin.guiskin" and its textures
// placed in the built-in resource file under the table's local identifiers, read back after the
// player's start-up as the GUI's default skin; an undescribed skin made with its class's defaults;
// names and classes the built-in table lacks refused.

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/IMGUI/GUIDefaultSkin.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/GUIStyleState.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::BuildDescription;
using kestrum::test::Built;
using kestrum::test::FaultLinesOf;
using kestrum::test::LoadedDataFolder;
using kestrum::test::TemporaryFolder;

const char kSkinSquare[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"><rect width="8" height="6" fill="#3060c0"/></svg>)";

// Both textures draw from the same 8 by 6 image, but the active one asks for 16 by 12, so the size
// rows can tell a described size from the image's own. No hover state is described, which gives
// the check a state whose background must read as 0.
const char kDescribedSkin[] = R"({"scenes": ["a"], "objects": [], "builtinAssets": {
    "GameSkin/button.png": {"class": "Texture2D", "image": "square.svg"},
    "GameSkin/button active.png": {"class": "Texture2D", "image": "square.svg", "width": 16, "height": 12},
    "GameSkin/GameSkin.guiskin": {"script": "KestrumEngine.GUISkin",
      "m_button": {"m_Name": "button", "m_FontSize": 21,
                   "m_Normal": {"m_Background": {"asset": "GameSkin/button.png"}, "m_TextColor": [1, 1, 1, 1]},
                   "m_Active": {"m_Background": {"asset": "GameSkin/button active.png"}}}}}})";

// A null object gives 0, so a missing skin shows up as a mismatching row rather than a crash.
int32_t InstanceIDOf(ScriptingObjectPtr object)
{
    return object != nullptr ? ScriptingObjectGetInstanceID(object) : 0;
}

// The background texture's instance ID the engine's record of the state holds.
int32_t BackgroundOf(KestrumEngine::GUIStyleState* state)
{
    // -1 stands for a missing state or engine record and stays distinct from 0, which the checks
    // read as "no background"; a row expecting 0 therefore cannot pass on a state that is not
    // there. The cast is unchecked and relies on m_Native pointing to the engine's global
    // GUIStyleState, not the scripting class of the same name.
    return state != nullptr && state->m_Native != nullptr ? static_cast<::GUIStyleState*>(state->m_Native)->m_Background
                                                          : -1;
}

// What the loaded skin fails to hold, one line each; empty when everything reads back.
std::string CheckDescribedSkin(const std::string& dataFolder)
{
    // Lives until the function returns, so every pointer fetched below is used while the player is
    // still up.
    LoadedDataFolder player(dataFolder);
    if (!player.Started())
        return "the player did not start on the data folder";
    BuiltinResourceManager& builtin = GetBuiltinResourceManager();
    // dynamic_cast turns a resource of another class into null as well, so the single null test
    // below covers both absent and wrongly typed assets.
    auto* asset =
        dynamic_cast<CorvaneBehaviour*>(builtin.GetResource(CorvaneBehaviour::kClassID, "GameSkin/GameSkin.guiskin"));
    auto* normal = dynamic_cast<Texture2D*>(builtin.GetResource(Texture2D::kClassID, "GameSkin/button.png"));
    auto* active = dynamic_cast<Texture2D*>(builtin.GetResource(Texture2D::kClassID, "GameSkin/button active.png"));
    if (asset == nullptr || normal == nullptr || active == nullptr)
        return "the skin or its textures did not load from the built-in resources";
    const ScriptingObjectPtr skinObject = GetGUIDefaultSkin(0);
    auto* skin = dynamic_cast<KestrumEngine::GUISkin*>(skinObject);
    // A null skin passes its null on to the button, so one test catches a missing skin, a skin of
    // another class and a skin without a button.
    KestrumEngine::GUIStyle* button = skin != nullptr ? skin->get_button() : nullptr;
    if (button == nullptr)
        return "the default skin is not a skin with a button";
    // Both sides are held as text so that identifiers, flags and sizes go through one comparison.
    // Every value is read while the table is being filled, which is why the null tests have to
    // come before it.
    const struct
    {
        const char* kind;
        std::string expected;
        std::string actual;
    } rows[] = {
        {"the default skin is the built-in asset", std::to_string(asset->GetInstanceID()),
         std::to_string(InstanceIDOf(skinObject))},
        {"asked again, the same skin", std::to_string(InstanceIDOf(skinObject)),
         std::to_string(InstanceIDOf(GetGUIDefaultSkin(1)))},
        {"kept out of unloads", "61", std::to_string(asset->GetHideFlags())},
        {"its local identifier", "11000",
         std::to_string(GetBuiltinResourceLocalIdentifier(CorvaneBehaviour::kClassID, "GameSkin/GameSkin.guiskin"))},
        {"the normal background", std::to_string(normal->GetInstanceID()),
         std::to_string(BackgroundOf(button->get_normal()))},
        {"the active background", std::to_string(active->GetInstanceID()),
         std::to_string(BackgroundOf(button->get_active()))},
        {"no hover background", "0", std::to_string(BackgroundOf(button->get_hover()))},
        {"the font size", "21", std::to_string(button->get_fontSize())},
        {"the normal texture's size", "8 x 6",
         std::to_string(normal->GetDataWidth()) + " x " + std::to_string(normal->GetDataHeight())},
        {"the active texture's size", "16 x 12",
         std::to_string(active->GetDataWidth()) + " x " + std::to_string(active->GetDataHeight())},
    };
    // Mismatches are collected instead of stopping at the first, so one run shows them all. A font
    // size read as 13 would add "the font size: expected 21, read 13".
    std::string failures;
    for (const auto& row : rows)
    {
        if (row.expected != row.actual)
            failures += std::string(row.kind) + ": expected " + row.expected + ", read " + row.actual + "\n";
    }
    return failures;
}

// Unlike CheckDescribedSkin, this returns at the first failure. The asset is only needed for its
// instance ID, so it stays a plain Object.
std::string CheckDefaultSkin(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    if (!player.Started())
        return "the player did not start on the data folder";
    const Object* asset =
        GetBuiltinResourceManager().GetResource(CorvaneBehaviour::kClassID, "GameSkin/GameSkin.guiskin");
    auto* skin = dynamic_cast<KestrumEngine::GUISkin*>(GetGUIDefaultSkin(0));
    if (asset == nullptr || skin == nullptr)
        return "no built-in skin";
    if (InstanceIDOf(skin) != asset->GetInstanceID())
        return "the default skin is not the built-in asset";
    // Comparing with 0 also rejects the -1 that BackgroundOf gives for a state without an engine
    // record.
    if (BackgroundOf(skin->get_button()->get_normal()) != 0)
        return "the class's default button has a background";
    return "";
}

// GoogleTest runs suites whose names end in DeathTest before the others, which suits tests that
// start child processes.
TEST(BuiltinSkinAssetDeathTest, ADescribedSkinIsTheGUIsDefaultSkinWithItsTextures)
{
    TemporaryFolder folder;
    kestrum::test::WriteWholeFile(folder.Path() + "/square.svg", kSkinSquare);
    const Built built = BuildDescription(folder, kDescribedSkin);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    // The player's start-up fills state shared by the whole process, such as the built-in resource
    // manager; a child process keeps it away from the other tests.
    kestrum::test::ExpectHoldsInChildProcess(CheckDescribedSkin, built.dataFolder, "the skin holds");
}

// The description has no builtinAssets at all and names no image, so no square.svg is written
// here.
TEST(BuiltinSkinAssetDeathTest, WithoutADescribedSkinTheClassDefaultsAreBuilt)
{
    TemporaryFolder folder;
    const Built built = BuildDescription(folder, R"({"scenes": ["a"], "objects": []})");
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    kestrum::test::ExpectHoldsInChildProcess(CheckDefaultSkin, built.dataFolder, "the default skin holds");
}

TEST(BuiltinSkinAssetTest, NamesAndClassesTheBuiltinTableLacksAreRefused)
{
    struct Case
    {
        // One member of the builtinAssets object, spliced into a complete description below.
        const char* entry;
        // Text that must appear among the builder's fault lines.
        const char* fault;
    };
    // The first two rows fail on the pair of name and class: GameSkin.guiskin is a known name, yet
    // not as a Texture2D. The last two fail on the class alone, so their fault path ends in
    // ".class".
    const Case cases[] = {
        {R"("GameSkin/nothing.png": {"class": "Texture2D", "image": "square.svg"})",
         "builtinAssets.GameSkin/nothing.png: the built-in resources have no Texture2D of this name"},
        {R"("GameSkin/GameSkin.guiskin": {"class": "Texture2D", "image": "square.svg"})",
         "builtinAssets.GameSkin/GameSkin.guiskin: the built-in resources have no Texture2D of this name"},
        {R"("Internal-Halo.shader": {"class": "Shader", "file": "none.shader"})",
         "builtinAssets.Internal-Halo.shader.class: a Shader cannot be described in the built-in resources"},
        {R"("Arial.ttf": {"class": "Font", "dejavu": "DejaVuSans.ttf"})",
         "builtinAssets.Arial.ttf.class: a Font cannot be described in the built-in resources"},
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.entry);
        TemporaryFolder folder;
        // Written for every row, so a missing image cannot be what makes a Texture2D row fail.
        kestrum::test::WriteWholeFile(folder.Path() + "/square.svg", kSkinSquare);
        // The closing "}}" ends builtinAssets and then the description itself.
        const Built built = BuildDescription(
            folder, std::string(R"({"scenes": ["a"], "objects": [], "builtinAssets": {)") + row.entry + "}}");
        EXPECT_NE(built.run.exitStatus, 0);
        // A substring search, so further fault lines beside the expected one do not fail the row.
        EXPECT_NE(FaultLinesOf(built.run.errors, folder.Path() + "/scene.json").find(row.fault), std::string::npos)
            << built.run.errors;
    }
}
}
