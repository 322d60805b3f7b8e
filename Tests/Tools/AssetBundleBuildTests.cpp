// Asset bundles from the data builder: a bundle built from a description loads through the
// engine's bundle loader and gives its assets by name; bad bundle descriptions are refused; the
// same description builds the same bundle bytes.

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

using namespace kestrum::test;

namespace asset_bundle_build
{
const char kArt[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="16"><rect width="32" height="16" fill="#3060c0"/></svg>)";

// A texture, a sprite cut from it, a material over it and a prefab drawing the sprite, all in the
// bundle "heroes"; the material's shader and the sprite renderer's material stay in the built-in
// resources.
const char kHeroes[] = R"({"scenes": ["a"], "objects": [],
  "assets": {
    "Heroes/Banner": {"class": "Texture2D", "image": "banner.svg"},
    "Heroes/Knight": {"class": "Sprite", "texture": {"asset": "Heroes/Banner"}, "rect": [0, 0, 16, 16],
                      "pixelsPerUnit": 16},
    "Heroes/Look.mat": {"class": "Material", "shader": "Sprites/Default",
                        "properties": {"_MainTex": {"asset": "Heroes/Banner"}}}},
  "prefabs": {"Heroes/Hero": {"name": "Hero", "components": [
    {"class": "SpriteRenderer", "m_Sprite": {"asset": "Heroes/Knight"}}]}},
  "bundles": {"heroes": ["Heroes/Banner", "Heroes/Knight", "Heroes/Look.mat", "Heroes/Hero"]}})";

Built BuildHeroes(const TemporaryFolder& folder, const char* description = kHeroes)
{
    WriteWholeFile(folder.Path() + "/banner.svg", kArt);
    WriteWholeFile(folder.Path() + "/beep.wav", SoundFile(1, 1, 8000, 8, 16));
    return BuildDescription(folder, description);
}

template<class T>
T* AssetNamed(const AssetBundle& bundle, const char* name)
{
    const auto found = bundle.m_NameToAsset.find(CoreString(name));
    return found != bundle.m_NameToAsset.end()
               ? dynamic_cast<T*>(InstanceIDToObject(found->second.asset.GetInstanceID()))
               : nullptr;
}

// Loads the bundle's archive through the stream loader of downloads (into the memory file system)
// and reads its assets back; the failures, one a line.
std::string CheckHeroes(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    if (!player.Started())
        return "the player did not start on the data folder";
    const std::string archive = ReadWholeFile(dataFolder + "/Raw/heroes");
    auto* operation =
        KS_NEW(AssetBundleLoadFromStreamAsyncOperation, MemoryLabel::NewDelete)("file:///Raw/heroes", nullptr);
    const bool streamed = operation->FeedStream(archive.data(), archive.size()) && operation->FinishStream();
    operation->IntegrateMainThread();
    auto* bundle = dynamic_cast<AssetBundle*>(InstanceIDToObject(operation->GetAssetBundleInstanceID()));
    const std::string error = operation->GetErrorMessage();
    operation->Release();
    operation->Release();
    if (!streamed || bundle == nullptr)
        return "the bundle did not load: " + error;

    std::ostringstream failures;
    if (std::string(bundle->m_AssetBundleName.GetText()) != "heroes" || bundle->m_Container.size() != 4)
        failures << "the bundle is not \"heroes\" with four assets\n";
    auto* texture = AssetNamed<Texture2D>(*bundle, "Banner");
    auto* sprite = AssetNamed<Sprite>(*bundle, "Knight");
    auto* material = AssetNamed<Material>(*bundle, "Look");
    auto* hero = AssetNamed<Kestrum::GameObject>(*bundle, "Hero");
    if (texture == nullptr || texture->GetDataWidth() != 32 || texture->GetDataHeight() != 16)
        failures << "the texture is missing or not 32 x 16\n";
    if (sprite == nullptr || texture == nullptr || sprite->GetRect().width != 16 ||
        sprite->GetRenderData().texture.GetInstanceID() != texture->GetInstanceID())
        failures << "the sprite is missing, of another size or over another texture\n";
    const auto* shader =
        material != nullptr ? dynamic_cast<Shader*>(InstanceIDToObject(material->GetShaderInstanceID())) : nullptr;
    if (shader == nullptr || std::string(shader->GetName()) != "Sprites/Default")
        failures << "the material does not reach the built-in sprite shader\n";
    const auto* renderer = hero != nullptr ? hero->QueryComponent<SpriteRenderer>() : nullptr;
    if (renderer == nullptr || sprite == nullptr || renderer->GetSprite().GetInstanceID() != sprite->GetInstanceID())
        failures << "the prefab's sprite renderer does not draw the bundle's sprite\n";
    // The sprite's preload run holds what loading it needs: itself and its texture.
    const auto knight = bundle->m_NameToAsset.find(CoreString("Knight"));
    bool runHoldsTexture = false;
    for (int32_t i = 0; knight != bundle->m_NameToAsset.end() && texture != nullptr && i < knight->second.preloadSize;
         ++i)
        runHoldsTexture |=
            bundle->m_PreloadTable[size_t(knight->second.preloadIndex + i)].GetInstanceID() == texture->GetInstanceID();
    if (!runHoldsTexture)
        failures << "the sprite's preload run lacks its texture\n";
    if (AssetNamed<Object>(*bundle, "Nobody") != nullptr)
        failures << "a name the bundle does not hold gives an asset\n";
    bundle->Unload(true);
    return failures.str();
}

TEST(AssetBundleBuildDeathTest, ABuiltBundleLoadsThroughTheBundleLoaderAndGivesItsAssetsByName)
{
    TemporaryFolder folder;
    const Built built = BuildHeroes(folder);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    EXPECT_TRUE(Exists(built.dataFolder + "/Raw/heroes"));
    ExpectHoldsInChildProcess(CheckHeroes, built.dataFolder, "the bundle holds");
}

TEST(AssetBundleBuildTest, TheSameDescriptionBuildsTheSameBundleBytes)
{
    TemporaryFolder first;
    TemporaryFolder second;
    ASSERT_EQ(BuildHeroes(first).run.exitStatus, 0);
    ASSERT_EQ(BuildHeroes(second).run.exitStatus, 0);
    const std::string bytes = ReadWholeFile(DataFolderOf(first) + "/Raw/heroes");
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, ReadWholeFile(DataFolderOf(second) + "/Raw/heroes"));
}

TEST(AssetBundleBuildTest, BadBundlesAreRefusedOneLinePerFaultAndBuildNothing)
{
    const struct
    {
        const char* name;
        const char* description;
        const char* fault;
    } cases[] = {
        {"not an object", R"({"scenes": ["a"], "objects": [], "bundles": ["heroes"]})",
         "bundles: must be an object of bundles by name, each a list of asset and prefab paths"},
        {"a name that is a path", R"({"scenes": ["a"], "objects": [], "bundles": {"../heroes": []}})",
         "bundles.../heroes: a bundle's name is a file name of letters, digits, '.', '_' and '-'"},
        {"not a list", R"({"scenes": ["a"], "objects": [], "bundles": {"heroes": "Heroes/Banner"}})",
         "bundles.heroes: must be a list of the paths of the assets and prefabs the bundle holds"},
        {"an unknown path", R"({"scenes": ["a"], "objects": [], "bundles": {"heroes": ["Heroes/Nobody"]}})",
         "bundles.heroes[0]: no asset or prefab of the description has the path \"Heroes/Nobody\""},
        {"a path of the resources",
         R"({"scenes": ["a"], "objects": [], "assets": {"Resources/Mesh": {"class": "Mesh", "shape": "quad"}},
             "bundles": {"heroes": ["Resources/Mesh"]}})",
         "bundles.heroes[0]: \"Resources/Mesh\" is in the resources; a bundle cannot hold it as well"},
        {"a path in two bundles",
         R"({"scenes": ["a"], "objects": [], "assets": {"Mesh": {"class": "Mesh", "shape": "quad"}},
             "bundles": {"heroes": ["Mesh"], "villains": ["Mesh"]}})",
         "bundles.villains[0]: \"Mesh\" is in the bundle \"heroes\" already"},
        {"an audio clip",
         R"({"scenes": ["a"], "objects": [], "assets": {"Beep": {"class": "AudioClip", "wav": "beep.wav"}},
             "bundles": {"sounds": ["Beep"]}})",
         "assets.Beep: an audio clip cannot go into a bundle: its samples are read from the data folder"},
        {"an asset reaching one outside the bundle",
         R"({"scenes": ["a"], "objects": [], "assets": {"Banner": {"class": "Texture2D", "image": "banner.svg"},
             "Knight": {"class": "Sprite", "texture": {"asset": "Banner"}}},
             "bundles": {"heroes": ["Knight"]}})",
         "bundles.heroes[0]: \"Knight\" refers to the Texture2D \"assets.Banner\" of sharedobjects0.assets, outside "
         "the "
         "bundle: list it in the bundle too"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const Built built = BuildHeroes(folder, c.description);
        EXPECT_EQ(built.run.exitStatus, 1);
        EXPECT_EQ(FaultLinesOf(built.run.errors, folder.Path() + "/scene.json"),
                  folder.Path() + "/scene.json: " + c.fault + "\n");
        EXPECT_FALSE(Exists(built.dataFolder));
    }
}

TEST(AssetBundleBuildTest, AnObjectOutsideABundleThatRefersIntoItIsRefused)
{
    TemporaryFolder folder;
    const Built built = BuildHeroes(folder, R"({"scenes": ["a"], "assets": {"Quad": {"class": "Mesh", "shape": "quad"}},
      "objects": [{"name": "Board", "components": [{"class": "MeshFilter", "m_Mesh": {"asset": "Quad"}}]}],
      "bundles": {"shapes": ["Quad"]}})");
    EXPECT_EQ(built.run.exitStatus, 1);
    EXPECT_NE(built.run.errors.find("level0 refers to objects of CAB-shapes, which exist only while that bundle is "
                                    "loaded"),
              std::string::npos)
        << built.run.errors;
    EXPECT_FALSE(Exists(built.dataFolder));
}
}
