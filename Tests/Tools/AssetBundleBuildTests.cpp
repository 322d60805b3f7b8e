// Asset bundles from the data builder: a bundle built from a description loads through the
// engine's bundle loader and gives its assets by name; a bundle's clip keeps its samples in the
// bundle's archive; a bundle whose assets refer to another's depends on it; a bundle of scenes
// provides its scenes by name; bad bundle descriptions are refused; the same description builds
// the same bundle bytes.

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"
#include "Runtime/Serialization/Resources/GlobalManagers.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace kestrum::test;

namespace asset_bundle_build
{
// Builds data folders from small descriptions and checks either the bundles that come out or the
// faults reported. Tests of good bundles pass the data folder to a check function run in a child
// process; it starts the player, loads the bundles and returns its failures as text, empty when
// all held. A bundle is loaded after those it depends on and unloaded before them. Tests of bad
// descriptions never start the player: they compare the builder's exit status and error lines and
// make sure no data folder was left.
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

// Writes the input files that the descriptions share, whether or not the given one uses them, then
// runs the builder. A test that needs a further file, such as speaker-arena.json or
// bad-arena.json, must write it before calling this. The scene in quad-arena.json refers to an
// asset "Quad", so it only suits a description that defines one.
Built BuildHeroes(const TemporaryFolder& folder, const char* description = kHeroes)
{
    WriteWholeFile(folder.Path() + "/banner.svg", kArt);
    WriteWholeFile(folder.Path() + "/beep.wav", SoundFile(1, 1, 8000, 8, 16));
    WriteWholeFile(folder.Path() + "/arena.json", R"({"objects": [{"name": "Stand"}]})");
    WriteWholeFile(
        folder.Path() + "/quad-arena.json",
        R"({"objects": [{"name": "Board", "components": [{"class": "MeshFilter", "m_Mesh": {"asset": "Quad"}}]}]})");
    return BuildDescription(folder, description);
}

// Looks an asset up by its short name: "Heroes/Look.mat" of the description is found as "Look",
// without folder or extension. The dynamic_cast makes an object of another class come back as
// null, just like an unknown name, so callers need a single null check for both.
template<class T>
T* AssetNamed(const AssetBundle& bundle, const char* name)
{
    const auto found = bundle.m_NameToAsset.find(CoreString(name));
    return found != bundle.m_NameToAsset.end()
               ? dynamic_cast<T*>(InstanceIDToObject(found->second.asset.GetInstanceID()))
               : nullptr;
}

// Loads the bundle's archive "Raw/NAME" through the stream loader of downloads (into the memory
// file system); null with the error.
AssetBundle* LoadBundle(const std::string& dataFolder, const std::string& name, std::string& error)
{
    const std::string archive = ReadWholeFile(dataFolder + "/Raw/" + name);
    auto* operation = KS_NEW(AssetBundleLoadFromStreamAsyncOperation,
                             MemoryLabel::NewDelete)(("file:///Raw/" + name).c_str(), nullptr);
    // FinishStream runs only if the whole archive was accepted; either step failing makes the
    // function return null, whatever the lookup below finds.
    const bool streamed = operation->FeedStream(archive.data(), archive.size()) && operation->FinishStream();
    // The finishing step on the main thread comes before the operation is asked for its bundle.
    operation->IntegrateMainThread();
    auto* bundle = dynamic_cast<AssetBundle*>(InstanceIDToObject(operation->GetAssetBundleInstanceID()));
    // Written on success as well, so the text means something only when null is returned. It is
    // copied here, ahead of the releases, because the operation must not be used after them.
    error = "the bundle " + name + " did not load: " + operation->GetErrorMessage() + "\n";
    operation->Release();
    operation->Release();
    return streamed ? bundle : nullptr;
}

// Copies the names into plain strings in stored order, so callers can compare the whole list with
// an expected one. Such a comparison also fails on an extra dependency or a different order.
std::vector<std::string> DependenciesOf(const AssetBundle& bundle)
{
    std::vector<std::string> names;
    for (const InternedString& name : bundle.m_Dependencies)
        names.emplace_back(name.GetText());
    return names;
}

// The player started on the data folder with the bundle "heroes" loaded: the check's failures (one a
// line), or why the bundle is not there. The bundle is unloaded after the check.
std::string CheckWithHeroesLoaded(const std::string& dataFolder, std::string (*check)(AssetBundle* bundle))
{
    // Declared first and so destroyed last: the player is still there when the bundle is unloaded
    // at the end of this function.
    LoadedDataFolder player(dataFolder);
    if (!player.Started())
        return "the player did not start on the data folder";
    std::string error;
    AssetBundle* bundle = LoadBundle(dataFolder, "heroes", error);
    if (bundle == nullptr)
        return error;
    // The check returns its findings as a string of its own, which stays valid once the bundle and
    // its assets are gone.
    const std::string failures = check(bundle);
    bundle->Unload(true);
    return failures;
}

// Reads the bundle's assets back.
std::string HeroesFailures(AssetBundle* bundle)
{
    // Failures are gathered instead of ending at the first, so one run reports all that is wrong.
    // The price is that each later condition must test its pointers for null before using them,
    // since an earlier lookup may have failed.
    std::ostringstream failures;
    // Four entries: the banner texture, the knight sprite, the material and the hero prefab. The
    // built-in shader the material uses is not counted among them.
    if (std::string(bundle->m_AssetBundleName.GetText()) != "heroes" || bundle->m_Container.size() != 4)
        failures << "the bundle is not \"heroes\" with four assets\n";
    auto* texture = AssetNamed<Texture2D>(*bundle, "Banner");
    auto* sprite = AssetNamed<Sprite>(*bundle, "Knight");
    auto* material = AssetNamed<Material>(*bundle, "Look");
    auto* hero = AssetNamed<Kestrum::GameObject>(*bundle, "Hero");
    // The size is that of the SVG in kArt, 32 by 16.
    if (texture == nullptr || texture->GetDataWidth() != 32 || texture->GetDataHeight() != 16)
        failures << "the texture is missing or not 32 x 16\n";
    // The sprite's rectangle covers the left 16 of the banner's 32 pixels. Comparing instance IDs
    // shows that it refers to the very texture the bundle gives by name, which a size check alone
    // could not tell from a copy.
    if (sprite == nullptr || texture == nullptr || sprite->GetRect().width != 16 ||
        sprite->GetRenderData().texture.GetInstanceID() != texture->GetInstanceID())
        failures << "the sprite is missing, of another size or over another texture\n";
    // The shader lies outside the bundle, so this follows the material's reference by instance ID
    // into the built-in resources. A missing material gives a null shader and is reported by the
    // same message.
    const auto* shader =
        material != nullptr ? dynamic_cast<Shader*>(InstanceIDToObject(material->GetShaderInstanceID())) : nullptr;
    if (shader == nullptr || std::string(shader->GetName()) != "Sprites/Default")
        failures << "the material does not reach the built-in sprite shader\n";
    const auto* renderer = hero != nullptr ? hero->QueryComponent<SpriteRenderer>() : nullptr;
    if (renderer == nullptr || sprite == nullptr || renderer->GetSprite().GetInstanceID() != sprite->GetInstanceID())
        failures << "the prefab's sprite renderer does not draw the bundle's sprite\n";
    // The sprite's preload run holds what loading it needs: itself and its texture.
    const auto knight = bundle->m_NameToAsset.find(CoreString("Knight"));
    // Stays false when the sprite or the texture is missing, because the loop then never runs;
    // that too is reported as a failure.
    bool runHoldsTexture = false;
    // An asset's preload run is a slice of the table shared by the whole bundle. With preloadIndex
    // 3 and preloadSize 2, for example, the loop would read entries 3 and 4. The order within the
    // run is not checked, only that the texture is in it.
    for (int32_t i = 0; knight != bundle->m_NameToAsset.end() && texture != nullptr && i < knight->second.preloadSize;
         ++i)
        runHoldsTexture |=
            bundle->m_PreloadTable[size_t(knight->second.preloadIndex + i)].GetInstanceID() == texture->GetInstanceID();
    if (!runHoldsTexture)
        failures << "the sprite's preload run lacks its texture\n";
    // Asks for the base class Object, so that an entry wrongly stored under this name would be
    // noticed whatever its class.
    if (AssetNamed<Object>(*bundle, "Nobody") != nullptr)
        failures << "a name the bundle does not hold gives an asset\n";
    return failures.str();
}

// Binds the check to the one-argument form that the child process helper is given. Both are plain
// functions, so nothing can be captured and the data folder's path is the only input.
std::string CheckHeroes(const std::string& dataFolder)
{
    return CheckWithHeroesLoaded(dataFolder, HeroesFailures);
}

TEST(AssetBundleBuildDeathTest, ABuiltBundleLoadsThroughTheBundleLoaderAndGivesItsAssetsByName)
{
    TemporaryFolder folder;
    const Built built = BuildHeroes(folder);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    EXPECT_TRUE(Exists(built.dataFolder + "/Raw/heroes"));
    // The engine's managers are shared by a whole process. Starting the player in a child keeps
    // its managers, loaded bundles and any crash out of the other tests.
    ExpectHoldsInChildProcess(CheckHeroes, built.dataFolder, "the bundle holds");
}

// A clip in the bundle "sounds" as its main asset; a prefab of the bundle "voices" and a scene of the
// bundle of scenes "arena" play it, so both depend on "sounds".
const char kSounds[] = R"({"scenes": ["a"], "objects": [],
  "assets": {"Sounds/Beep": {"class": "AudioClip", "wav": "beep.wav"}},
  "prefabs": {"Voices/Speaker": {"name": "Speaker", "components": [
    {"class": "AudioSource", "m_audioClip": {"asset": "Sounds/Beep"}}]}},
  "bundles": {"sounds": {"assets": ["Sounds/Beep"], "mainAsset": "Sounds/Beep"}, "voices": ["Voices/Speaker"],
              "arena": {"scenes": [{"name": "Arena", "file": "speaker-arena.json"}]}}})";

// A scene file of a bundle names assets by their paths in the main description; it has no asset
// list of its own.
const char kSpeakerArena[] = R"({"objects": [{"name": "Speaker", "components": [
    {"class": "AudioSource", "m_audioClip": {"asset": "Sounds/Beep"}}]}]})";

// Loads the three bundles, each after those it needs, and reads them back; the failures, one a line.
std::string CheckSounds(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    if (!player.Started())
        return "the player did not start on the data folder";
    std::string error;
    // Loaded first because the other two bundles hold references to its clip.
    AssetBundle* sounds = LoadBundle(dataFolder, "sounds", error);
    if (sounds == nullptr)
        return error;
    std::ostringstream failures;
    auto* clip = AssetNamed<AudioClip>(*sounds, "Beep");
    // A preload size of 1 means the run holds the clip alone, as it refers to no other object that
    // would have to be loaded with it.
    if (clip == nullptr || sounds->m_MainAsset.asset.GetInstanceID() != clip->GetInstanceID() ||
        sounds->m_MainAsset.preloadSize != 1)
        failures << "the clip is not the sound bundle's main asset with a run of itself\n";
    // The samples lie in the bundle's archive, where the clip's resource names them.
    const std::string wav = ReadWholeFile(dataFolder + "/../beep.wav");
    // Sized to the original file, so the read below asks for exactly that many bytes and the
    // comparison covers them all.
    std::string stored(wav.size(), '\0');
    // The order of these conditions matters: the clip is tested for null before its resource is
    // used, and path and size must match before anything is read. The stored bytes are compared
    // with the entire sound file, header included, so the clip must hold it unconverted.
    if (clip == nullptr || std::string(clip->GetResource().m_Source.c_str()) != "archive:/CAB-sounds/CAB-sounds.resS" ||
        clip->GetResource().m_Size != wav.size() ||
        !ReadFromFile(clip->GetResource().m_Source.c_str(), stored.data(), clip->GetResource().m_Offset,
                      stored.size()) ||
        stored != wav)
        failures << "the clip's samples are not in the bundle's archive where its resource names them\n";
    if (!DependenciesOf(*sounds).empty())
        failures << "the sound bundle depends on another\n";

    AssetBundle* voices = LoadBundle(dataFolder, "voices", error);
    AssetBundle* arena = LoadBundle(dataFolder, "arena", error);
    // Neither bundle can be examined further if one is missing, so the failures found so far are
    // returned together with the loader's message.
    if (voices == nullptr || arena == nullptr)
        return failures.str() + error;
    // Compares whole lists: a missing dependency fails, and so does a second one.
    if (DependenciesOf(*voices) != std::vector<std::string>{"sounds"} ||
        DependenciesOf(*arena) != std::vector<std::string>{"sounds"})
        failures << "the prefab's or the scene's bundle does not depend on the sound bundle alone\n";
    auto* speaker = AssetNamed<Kestrum::GameObject>(*voices, "Speaker");
    const auto* source = speaker != nullptr ? speaker->QueryComponent<AudioSource>() : nullptr;
    // Compares pointers, so the reference across bundles must end at the same clip object that the
    // sound bundle gives, not at a second copy.
    if (source == nullptr || clip == nullptr || source->GetAudioClip() != clip)
        failures << "the prefab's source does not play the sound bundle's clip\n";
    if (!arena->m_IsStreamedSceneAssetBundle || arena->GetSceneNames() != std::vector<CoreString>{CoreString("Arena")})
        failures << "the bundle of scenes does not provide the scene Arena\n";
    // The lookup gets only the scene's name, not its bundle, and must answer with the path inside
    // the bundle's archive.
    if (GetAssetBundleManager().GetScenePath("Arena") != "archive:/BuildPlayer-Arena/BuildPlayer-Arena")
        failures << "the scene Arena is not found by name in its bundle\n";
    // Reverse of the loading order: the clip's bundle goes last, after both bundles that refer to
    // the clip.
    arena->Unload(true);
    voices->Unload(true);
    sounds->Unload(true);
    return failures.str();
}

TEST(AssetBundleBuildDeathTest, ABundlesClipKeepsItsSamplesInTheBundleAndBundlesReferringToItDependOnIt)
{
    TemporaryFolder folder;
    // Has to be in place before the build, since kSounds names this file and BuildHeroes does not
    // write it.
    WriteWholeFile(folder.Path() + "/speaker-arena.json", kSpeakerArena);
    const Built built = BuildHeroes(folder, kSounds);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    EXPECT_FALSE(Exists(built.dataFolder + "/CAB-sounds.resS")) << "the samples are kept out of the data folder";
    ExpectHoldsInChildProcess(CheckSounds, built.dataFolder, "the bundles hold");
}

// The player's own files are read by the classes that wrote them and carry no field layouts; a
// bundle's file keeps its layouts for players built later.
std::string StoredLayoutFailures(AssetBundle*)
{
    // The bundle itself is not looked at, but it has to be loaded: its file is reached through the
    // archive path below, which exists only while the archive is there.
    std::ostringstream failures;
    PersistentManager& manager = *GetPersistentManager();
    // Held for all the lookups and for the use of the files they return. The loop has no early
    // return, so the Unlock after it is always reached; a return added in between would leave the
    // manager locked.
    manager.Lock();
    // Each path is paired with whether its file should carry field layouts. Both directions are
    // checked: layouts in a player file are a failure just as their absence from the bundle's file
    // is.
    const std::pair<const char*, bool> files[] = {
        {"level0", false}, {kGlobalManagersFileName, false}, {"archive:/CAB-heroes/CAB-heroes", true}};
    for (const auto& [path, layouts] : files)
    {
        const SerializedFile* file = manager.GetSerializedFileAtPath(path);
        if (file == nullptr)
            failures << path << " does not open\n";
        else if (file->HasTypeTrees() != layouts)
            failures << path << (layouts ? " lacks" : " carries") << " field layouts\n";
    }
    manager.Unlock();
    return failures.str();
}

std::string CheckStoredLayouts(const std::string& dataFolder)
{
    return CheckWithHeroesLoaded(dataFolder, StoredLayoutFailures);
}

TEST(AssetBundleBuildDeathTest, ThePlayersOwnFilesCarryNoFieldLayoutsAndABundlesFileKeepsThem)
{
    TemporaryFolder folder;
    const Built built = BuildHeroes(folder);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    ExpectHoldsInChildProcess(CheckStoredLayouts, built.dataFolder, "the layouts are where they belong");
}

// The two builds run in different temporary folders, so the test also fails if a folder's path
// finds its way into the bundle.
TEST(AssetBundleBuildTest, TheSameDescriptionBuildsTheSameBundleBytes)
{
    TemporaryFolder first;
    TemporaryFolder second;
    ASSERT_EQ(BuildHeroes(first).run.exitStatus, 0);
    ASSERT_EQ(BuildHeroes(second).run.exitStatus, 0);
    const std::string bytes = ReadWholeFile(DataFolderOf(first) + "/Raw/heroes");
    // Two empty reads would compare equal, so the bytes are first shown to be there.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, ReadWholeFile(DataFolderOf(second) + "/Raw/heroes"));
}

TEST(AssetBundleBuildTest, BadBundlesAreRefusedOneLinePerFaultAndBuildNothing)
{
    // A fault is the text after the description's file name and starts with the path of the
    // offending key: "bundles.villains[0]" is the first entry of the bundle "villains". In the
    // case of bundles that need each other, "one" holds Look.mat, which uses the Flag of "two",
    // while "two" holds Shade.mat, which uses the Banner of "one", so no loading order could
    // satisfy both.
    const struct
    {
        const char* name;
        const char* description;
        const char* fault;
    } cases[] = {
        {"not an object", R"({"scenes": ["a"], "objects": [], "bundles": ["heroes"]})",
         "bundles: must be an object of bundles by name, each a list of asset and prefab paths or {\"assets\", "
         "\"mainAsset\"} or {\"scenes\"}"},
        {"a name that is a path", R"({"scenes": ["a"], "objects": [], "bundles": {"../heroes": []}})",
         "bundles.../heroes: a bundle's name is a file name of letters, digits, '.', '_' and '-'"},
        {"not a list", R"({"scenes": ["a"], "objects": [], "bundles": {"heroes": "Heroes/Banner"}})",
         "bundles.heroes: must be a list of the paths of the assets and prefabs the bundle holds, or an object"},
        {"assets that are not a list",
         R"({"scenes": ["a"], "objects": [], "bundles": {"heroes": {"assets": "Heroes/Banner"}}})",
         "bundles.heroes.assets: must be a list of the paths of the assets and prefabs the bundle holds"},
        {"an unknown key", R"({"scenes": ["a"], "objects": [], "bundles": {"heroes": {"asset": []}}})",
         "bundles.heroes.asset: a bundle has \"assets\", \"mainAsset\" or \"scenes\""},
        {"a main asset the bundle does not hold",
         R"({"scenes": ["a"], "objects": [], "assets": {"Mesh": {"class": "Mesh", "shape": "quad"}},
             "bundles": {"shapes": {"assets": ["Mesh"], "mainAsset": "Other"}}})",
         "bundles.shapes.mainAsset: \"Other\" is not among the bundle's assets"},
        {"scenes beside assets",
         R"({"scenes": ["a"], "objects": [], "assets": {"Mesh": {"class": "Mesh", "shape": "quad"}},
             "bundles": {"shapes": {"assets": ["Mesh"], "scenes": [{"name": "Arena", "file": "arena.json"}]}}})",
         "bundles.shapes.scenes: a bundle of scenes holds nothing else: put its assets into a bundle of their own"},
        {"a scene without a file",
         R"({"scenes": ["a"], "objects": [], "bundles": {"arena": {"scenes": [{"name": "Arena"}]}}})",
         "bundles.arena.scenes[0]: must be a scene {\"name\": NAME, \"file\": PATH}"},
        {"a scene name with a dot",
         R"({"scenes": ["a"], "objects": [], "bundles": {"arena": {"scenes": [{"name": "Ar.ena", "file": "arena.json"}]}}})",
         "bundles.arena.scenes[0].name: a scene's name is a file name of letters, digits, '_' and '-'"},
        {"one scene in two bundles",
         R"({"scenes": ["a"], "objects": [], "bundles": {"one": {"scenes": [{"name": "Arena", "file": "arena.json"}]},
             "two": {"scenes": [{"name": "Arena", "file": "arena.json"}]}}})",
         "bundles.two.scenes[0].name: a bundle holds the scene \"Arena\" already"},
        {"a scene reaching an asset outside the bundles",
         R"({"scenes": ["a"], "objects": [], "assets": {"Quad": {"class": "Mesh", "shape": "quad"}},
             "bundles": {"arena": {"scenes": [{"name": "Arena", "file": "quad-arena.json"}]}}})",
         "bundles.arena.scenes[0].file: the scene \"Arena\" refers to the Mesh \"assets.Quad\" of "
         "sharedobjects0.assets, outside the bundles: list it in a bundle too"},
        {"bundles that need each other",
         R"({"scenes": ["a"], "objects": [], "assets": {"Banner": {"class": "Texture2D", "image": "banner.svg"},
             "Flag": {"class": "Texture2D", "image": "banner.svg"},
             "Look.mat": {"class": "Material", "shader": "Sprites/Default",
                          "properties": {"_MainTex": {"asset": "Flag"}}},
             "Shade.mat": {"class": "Material", "shader": "Sprites/Default",
                           "properties": {"_MainTex": {"asset": "Banner"}}}},
             "bundles": {"one": ["Banner", "Look.mat"], "two": ["Flag", "Shade.mat"]}})",
         "bundles.one: the bundle depends on itself through the bundles it refers to; each must load after the "
         "bundles it needs"},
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
        {"an asset reaching one outside the bundle",
         R"({"scenes": ["a"], "objects": [], "assets": {"Banner": {"class": "Texture2D", "image": "banner.svg"},
             "Knight": {"class": "Sprite", "texture": {"asset": "Banner"}}},
             "bundles": {"heroes": ["Knight"]}})",
         "bundles.heroes[0]: \"Knight\" refers to the Texture2D \"assets.Banner\" of sharedobjects0.assets, outside "
         "the bundles: list it in a bundle too"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const Built built = BuildHeroes(folder, c.description);
        EXPECT_EQ(built.run.exitStatus, 1);
        // An exact comparison of all fault lines, so a second complaint about the same mistake
        // fails the case as much as a wrong wording does.
        EXPECT_EQ(FaultLinesOf(built.run.errors, folder.Path() + "/scene.json"),
                  folder.Path() + "/scene.json: " + c.fault + "\n");
        // A refusal must not leave even a partly written data folder behind.
        EXPECT_FALSE(Exists(built.dataFolder));
    }
}

TEST(AssetBundleBuildTest, AScenesFileOfABundleIsReadAndItsFaultsNameThatFile)
{
    // A null fault means the wording is not compared; such a case only asks for a single line that
    // names the scene's file.
    const struct
    {
        const char* name;
        const char* scene;
        const char* fault;
    } cases[] = {
        {"not JSON", "{\"objects\": [", nullptr},
        {"render settings", R"({"objects": [], "renderSettings": {"fog": true}})",
         "renderSettings: a scene of a bundle takes its objects only"},
        {"an object without a name", R"({"objects": [{"tag": "Untagged"}]})", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        WriteWholeFile(folder.Path() + "/bad-arena.json", c.scene);
        const Built built = BuildHeroes(folder, R"({"scenes": ["a"], "objects": [],
          "bundles": {"arena": {"scenes": [{"name": "Arena", "file": "bad-arena.json"}]}}})");
        EXPECT_EQ(built.run.exitStatus, 1);
        // Takes the lines filed under the scene's own file, not under scene.json, so a fault
        // blamed on the description gives no line here and fails the count.
        const std::string lines = FaultLinesOf(built.run.errors, folder.Path() + "/bad-arena.json");
        EXPECT_EQ(CountOccurrences(lines, "\n"), 1u) << built.run.errors;
        if (c.fault != nullptr)
        {
            EXPECT_EQ(lines, folder.Path() + "/bad-arena.json: " + c.fault + "\n");
        }
        EXPECT_FALSE(Exists(built.dataFolder));
    }
    // A scene file that does not exist is reported differently: the fault belongs to the key in
    // scene.json that names it. The reason after the missing file's path is left out of the
    // comparison.
    TemporaryFolder missing;
    const Built built = BuildHeroes(missing, R"({"scenes": ["a"], "objects": [],
      "bundles": {"arena": {"scenes": [{"name": "Arena", "file": "nowhere.json"}]}}})");
    EXPECT_EQ(built.run.exitStatus, 1);
    EXPECT_NE(built.run.errors.find(missing.Path() + "/scene.json: bundles.arena.scenes[0].file: " + missing.Path() +
                                    "/nowhere.json: "),
              std::string::npos)
        << built.run.errors;
}

TEST(AssetBundleBuildTest, AnObjectOutsideABundleThatRefersIntoItIsRefused)
{
    TemporaryFolder folder;
    // The opposite direction to an asset reaching outside its bundle: here the player's own scene
    // uses a mesh that is stored only in the bundle "shapes". The builder has to refuse it, since
    // the scene can be loaded while the bundle is not.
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
