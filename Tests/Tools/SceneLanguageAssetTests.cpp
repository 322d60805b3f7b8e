// The data builder's asset kinds that name others by name or by file: materials with their shader
// and saved properties, read back after the player's start-up in a child process, and refused
// line by line when they name what does not exist.

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace
{
using kestrum::test::BuildDescription;
using kestrum::test::Built;
using kestrum::test::DataFolderOf;
using kestrum::test::Exists;
using kestrum::test::FaultLinesOf;
using kestrum::test::LoadedDataFolder;
using kestrum::test::TemporaryFolder;

// Builds small data folders from JSON descriptions and checks what the player reads back from
// them. BuildMaterials and BuildClips write the source files first and then run the builder on a
// description that names them. CheckMaterials and CheckClip start the player on the result and
// return their mismatches as text; they run in the child process of an EXPECT_EXIT, which hands
// the outcome to the test as an exit code and a line on stderr. Other tests compare the files of
// two builds byte for byte, or match the builder's complaints about bad assets line by line.
const char kDot[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"><rect width="2" height="2" fill="#ff0000"/></svg>)";

// A shader of our own text: one property, one pass that writes no depth.
const char kGlow[] = R"(Shader "Custom/Glow" {
Properties { _Strength ("Strength", Float) = 2 }
SubShader { Pass { ZWrite Off } }
Fallback Off
})";

// Two materials of the engine's sprite shader (which is stored once), one of its canvas shader and
// one of a described shader, held by a renderer of the scene; a sprite renderer whose material is
// left out.
const char kMaterials[] = R"({"scenes": ["a"], "assets": {
    "Textures/Dot": {"class": "Texture2D", "image": "dot.svg"},
    "Materials/Glowing": {"class": "Material", "shader": "Custom/Glow", "properties": {"_Strength": 3}},
    "Shaders/Glow": {"class": "Shader", "file": "Shaders/Glow.shader"},
    "Materials/Tint": {"class": "Material", "shader": "Sprites/Default", "m_CustomRenderQueue": 3100,
                       "properties": {"_Color": [1, 0.5, 0.25, 1], "_Cutoff": 0.5, "_Rim": [0, 1, 0],
                                      "_MainTex": {"asset": "Textures/Dot"}, "_AlphaTex": null}},
    "Materials/Again": {"class": "Material", "shader": "Sprites/Default"},
    "Materials/Canvas": {"class": "Material", "shader": "UI/Default"},
    "Resources/Materials/Loose": {"class": "Material", "shader": "Sprites/Default"}},
  "objects": [{"name": "Box", "components": [{"class": "MeshRenderer", "m_Materials": [
      {"asset": "Materials/Tint"}, {"asset": "Materials/Again"}, {"asset": "Materials/Canvas"},
      {"asset": "Materials/Glowing"}]}]},
    {"name": "Coin", "components": [{"class": "SpriteRenderer"}]}]})";

// Writes the image and the shader text before building, since kMaterials names both by paths
// relative to the folder.
Built BuildMaterials(const TemporaryFolder& folder)
{
    kestrum::test::WriteWholeFile(folder.Path() + "/dot.svg", kDot);
    // The description names "Shaders/Glow.shader", so the subfolder is made before the shader is
    // written into it.
    mkdir((folder.Path() + "/Shaders").c_str(), 0755);
    kestrum::test::WriteWholeFile(folder.Path() + "/Shaders/Glow.shader", kGlow);
    return BuildDescription(folder, kMaterials);
}

// A stream prints floats without trailing zeros, so the tint reads "1 0.5 0.25 1", where
// std::to_string would give six decimals for each channel.
std::string ColorText(const ColorRGBAf& color)
{
    std::ostringstream text;
    text << color.r << " " << color.g << " " << color.b << " " << color.a;
    return text.str();
}

// The saved property maps are keyed by FastPropertyName, so each lookup by text goes through this.
FastPropertyName Property(const char* name)
{
    return FastPropertyName::Named(name);
}

// What the loaded materials fail to hold, one line each; empty when everything reads back.
std::string CheckMaterials(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    // The first scene is started only if the player itself started. The objects looked up below by
    // path come from that scene.
    if (!player.Started() || !PlayerStartFirstScene())
        return "the player did not start on the data folder";
    Kestrum::GameObject* box = FindGameObjectByPath("/Box");
    const auto* renderer = box != nullptr ? box->QueryComponent<MeshRenderer>() : nullptr;
    // The indexes below rely on this count and on the order in the description: 0 is Tint, 1 is
    // Again, 2 is Canvas and 3 is Glowing.
    if (renderer == nullptr || renderer->GetMaterialCount() != 4)
        return "the renderer or its materials are missing";
    Material* materials[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        // The renderer gives instance IDs, which are resolved to objects here. The cast yields
        // null both when no object is found and when the object is not a Material, so one test
        // covers both.
        materials[i] = dynamic_cast<Material*>(InstanceIDToObject(renderer->GetMaterial(i)));
        if (materials[i] == nullptr)
            return "material " + std::to_string(i) + " did not load";
    }
    Material& tint = *materials[0];
    const KestrumPropertySheet& saved = tint.m_SavedProperties;
    // Both textures are looked up with find, so a property that was not saved becomes a mismatch
    // in the table below. "_AlphaTex" needs the distinction: a null in the description must be
    // saved as an entry with instance ID 0, not dropped.
    const auto texture = saved.m_TexEnvs.find(Property("_MainTex"));
    const auto alpha = saved.m_TexEnvs.find(Property("_AlphaTex"));
    const Texture* dot = texture != saved.m_TexEnvs.end() ? texture->second.m_Texture.Deref() : nullptr;
    // Gives the name of a material's shader. If the ID does not lead to a Shader, the text carries
    // the ID, so that the failure line shows which reference is broken.
    const auto named = [](const Material& material) {
        const int32_t id = material.GetShaderInstanceID();
        const auto* shader = dynamic_cast<Shader*>(InstanceIDToObject(id));
        return shader != nullptr ? std::string(shader->GetName()) : "no shader (" + std::to_string(id) + ")";
    };
    const auto* glow = dynamic_cast<Shader*>(InstanceIDToObject(materials[3]->GetShaderInstanceID()));
    Kestrum::GameObject* coin = FindGameObjectByPath("/Coin");
    const auto* sprite = coin != nullptr ? coin->QueryComponent<SpriteRenderer>() : nullptr;
    // The description gives Coin's renderer no material at all, yet exactly one is expected here:
    // the default sprite material.
    const auto* spriteMaterial = sprite != nullptr && sprite->GetMaterialCount() == 1
                                     ? dynamic_cast<Material*>(InstanceIDToObject(sprite->GetMaterial(0)))
                                     : nullptr;
    // Fetched by its file name from the built-in resources. The name compared in the table is the
    // one the shader itself carries, "Hidden/InternalErrorShader".
    const auto* error =
        dynamic_cast<Shader*>(GetBuiltinResourceManager().GetResource(Shader::kClassID, "Internal-ErrorShader.shader"));

    // Kept in the resources, its shader in the first scene's assets.
    const ResourceManager::Range found = GetResourceManager().GetPathRange(CoreString("materials/loose"));
    // An asset under "Resources/" is found by the rest of its path in lower case:
    // "Resources/Materials/Loose" becomes "materials/loose". The lookup gives a range, and first
    // equal to second means nothing was found, so that is tested before first is dereferenced.
    const auto* loose = found.first != found.second ? dynamic_cast<Material*>(found.first->second.Deref()) : nullptr;
    // Both sides of a row are text, so a single comparison serves names, numbers, colours and
    // identity checks alike. Where two IDs must be equal, the row compares the word "same" with
    // the outcome.
    const struct
    {
        const char* kind;
        // What the description says, or what the reader must add to it: "_Rim" is given as [0, 1,
        // 0] and expects "0 1 0 1", the missing alpha filled in as 1.
        std::string expected;
        // std::to_string writes six decimals, so numbers are cut to the digits that matter: 0.5
        // gives "0.500000", whose first three characters are "0.5", and 3 gives "3.000000", cut to
        // "3".
        std::string actual;
    } rows[] = {
        {"the sprite material's shader", "Sprites/Default", named(tint)},
        {"the canvas material's shader", "UI/Default", named(*materials[2])},
        {"one stored sprite shader", "same",
         tint.GetShaderInstanceID() == materials[1]->GetShaderInstanceID() ? "same" : "two"},
        {"a colour", "1 0.5 0.25 1", ColorText(saved.m_Colors.at(Property("_Color")))},
        {"a colour of three", "0 1 0 1", ColorText(saved.m_Colors.at(Property("_Rim")))},
        {"a number", "0.5", std::to_string(saved.m_Floats.at(Property("_Cutoff"))).substr(0, 3)},
        {"a texture", "Dot", dot != nullptr ? dot->GetName() : "none"},
        {"no texture", "0",
         alpha != saved.m_TexEnvs.end() ? std::to_string(alpha->second.m_Texture.GetInstanceID()) : "not saved"},
        {"a field beside the shader", "3100", std::to_string(tint.GetCustomRenderQueue())},
        {"the described shader", "Custom/Glow", named(*materials[3])},
        {"a material of the resources' shader", "Sprites/Default", loose != nullptr ? named(*loose) : "no material"},
        {"the described shader's text", kGlow, glow != nullptr ? glow->GetScript().c_str() : "none"},
        {"a sprite renderer's left-out material", "Sprites-Default",
         spriteMaterial != nullptr ? spriteMaterial->GetName() : "none"},
        {"its shader, the one the described materials share", "same",
         spriteMaterial != nullptr && spriteMaterial->GetShaderInstanceID() == tint.GetShaderInstanceID() ? "same"
                                                                                                          : "other"},
        {"the built-in error shader", "Hidden/InternalErrorShader", error != nullptr ? error->GetName() : "none"},
        {"a property of the described shader", "3",
         std::to_string(materials[3]->m_SavedProperties.m_Floats.at(Property("_Strength"))).substr(0, 1)},
    };
    std::string failures;
    for (const auto& row : rows)
    {
        // Mismatches are gathered and not returned at the first one, so a single run of the child
        // lists them all.
        if (row.expected != row.actual)
            failures += std::string(row.kind) + ": expected " + row.expected + ", read " + row.actual + "\n";
    }
    return failures;
}

// GoogleTest runs suites whose names end in DeathTest ahead of the others, so the name is more
// than a label.
TEST(SceneLanguageAssetDeathTest, AMaterialReachesThePlayerWithItsNamedShaderAndProperties)
{
    TemporaryFolder folder;
    const Built built = BuildMaterials(folder);
    // A failed build stops the test here with the builder's own errors, before a child is started
    // on a folder that may not exist.
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    const std::string dataFolder = built.dataFolder;
    // The player starts only in the child, so its global state never reaches this process or later
    // tests. The parent sees just the exit code and stderr, and requires both code 0 and the text.
    // std::_Exit ends the child without static destructors or exit handlers; by then
    // CheckMaterials has returned and its LoadedDataFolder has been destroyed.
    EXPECT_EXIT(
        {
            const std::string failures = CheckMaterials(dataFolder);
            std::fprintf(stderr, "%s\n", failures.empty() ? "the materials hold" : failures.c_str());
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "the materials hold");
}

// Both folders exist at the same time and so have different paths. Equal bytes therefore also show
// that the place of the build does not leak into the compared files.
TEST(SceneLanguageAssetTest, TheSameMaterialsBuildTheSameBytesTwice)
{
    TemporaryFolder first;
    TemporaryFolder second;
    ASSERT_EQ(BuildMaterials(first).run.exitStatus, 0);
    ASSERT_EQ(BuildMaterials(second).run.exitStatus, 0);
    for (const char* file : {"sharedobjects0.assets", "level0"})
    {
        SCOPED_TRACE(file);
        EXPECT_EQ(kestrum::test::ReadWholeFile(DataFolderOf(first) + "/" + file),
                  kestrum::test::ReadWholeFile(DataFolderOf(second) + "/" + file));
    }
}

// One clip lies outside "Resources/" and one inside, which sends their samples to different files:
// Stereo to sharedobjects0.assets.resS and Beep to resources.assets.resS.
const char kClips[] = R"({"scenes": ["a"], "objects": [], "assets": {
    "Sounds/Stereo": {"class": "AudioClip", "wav": "stereo.wav"},
    "Resources/Sounds/Beep": {"class": "AudioClip", "wav": "beep.wav", "m_LoadInBackground": true}}})";

// The arguments of SoundFile begin with sample format, channels, rate and bits. The beep's 800
// samples at 8000 Hz last 0.1 seconds, the length that CheckClip expects.
Built BuildClips(const TemporaryFolder& folder)
{
    kestrum::test::WriteWholeFile(folder.Path() + "/beep.wav", kestrum::test::SoundFile(1, 1, 8000, 16, 800));
    kestrum::test::WriteWholeFile(folder.Path() + "/stereo.wav", kestrum::test::SoundFile(1, 2, 22050, 8, 2205));
    return BuildDescription(folder, kClips);
}

// The clip's load state once the sound manager has no load in progress (or after two seconds).
int32_t LoadStateWhenSettled(const AudioClip& clip)
{
    AudioManager* audio = GetAudioManagerIfExists();
    // Without an audio manager this stays null, which skips the loop and returns the clip's state
    // as it stands. Inside the loop a non-null sounds implies a non-null audio.
    SoundManager* sounds = audio != nullptr ? audio->GetSoundManager() : nullptr;
    // This check runs no frames of the player, so the loop itself updates the sound manager and
    // the audio kit to move the load along. The limit of 1000 rounds with 2 ms of sleep keeps a
    // load that never ends from hanging the child.
    for (int i = 0; sounds != nullptr && i < 1000 && sounds->GetLoadingCount() != 0; ++i)
    {
        sounds->Update();
        audio->GetKitSystem()->update();
        // The count is asked again after the updates, so the round that finishes the last load
        // does not sleep.
        if (sounds->GetLoadingCount() != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Also reached when the rounds run out. A load still in progress then shows up as a wrong
    // state in the caller's table, not as an error of its own.
    return clip.GetLoadState();
}

// What the loaded clip of the resources fails to hold, one line each.
std::string CheckClip(const std::string& dataFolder, const std::string& wav)
{
    // No scene is started here, unlike in CheckMaterials: the clip is reached through the resource
    // manager and no object in the scene holds it.
    LoadedDataFolder player(dataFolder);
    if (!player.Started())
        return "the player did not start on the data folder";
    const ResourceManager::Range found = GetResourceManager().GetPathRange(CoreString("sounds/beep"));
    AudioClip* clip = found.first != found.second ? dynamic_cast<AudioClip*>(found.first->second.Deref()) : nullptr;
    if (clip == nullptr)
        return "the clip is not in the resources";
    const StreamedResource& resource = clip->GetResource();
    // The source is a file name relative to the data folder. The whole file is read so that the
    // clip's offset and size can be applied to it below.
    const std::string stored = kestrum::test::ReadWholeFile(dataFolder + "/" + resource.m_Source.c_str());
    // The length row cuts "0.100000" to "0.1". The bytes row compares the clip's range with the
    // complete WAV file, header included, and tests that the range ends inside the stored file
    // before cutting it out, because substr throws when its start lies past the end. On a mismatch
    // it reports the offset and size.
    const struct
    {
        const char* kind;
        std::string expected;
        std::string actual;
    } rows[] = {
        {"channels, frequency, bits", "1 8000 16",
         std::to_string(clip->m_Channels) + " " + std::to_string(clip->m_Frequency) + " " +
             std::to_string(clip->m_BitsPerSample)},
        {"length", "0.1", std::to_string(clip->GetLengthSeconds()).substr(0, 3)},
        {"a field beside the file", "1", std::to_string(clip->m_LoadInBackground)},
        {"its resource file", "resources.assets.resS", resource.m_Source.c_str()},
        {"the audio kit's load state", std::to_string(SoundHandle::Loaded),
         std::to_string(LoadStateWhenSettled(*clip))},
        {"its bytes there", "the file's",
         resource.m_Offset + resource.m_Size <= stored.size() &&
                 stored.substr(resource.m_Offset, resource.m_Size) == wav
             ? "the file's"
             : "others (" + std::to_string(resource.m_Offset) + ", " + std::to_string(resource.m_Size) + ")"},
    };
    std::string failures;
    for (const auto& row : rows)
    {
        if (row.expected != row.actual)
            failures += std::string(row.kind) + ": expected " + row.expected + ", read " + row.actual + "\n";
    }
    return failures;
}

TEST(SceneLanguageAssetDeathTest, AnAudioClipOfAWavFileLoadsWithItsDataInTheResourceFile)
{
    TemporaryFolder folder;
    const Built built = BuildClips(folder);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    const std::string dataFolder = built.dataFolder;
    // Read before the child starts, so CheckClip receives the source bytes as an argument and
    // needs to know only the data folder.
    const std::string wav = kestrum::test::ReadWholeFile(folder.Path() + "/beep.wav");
    // As with the materials, the player lives only in the child, and success needs both exit code
    // 0 and the expected text on stderr.
    EXPECT_EXIT(
        {
            const std::string failures = CheckClip(dataFolder, wav);
            std::fprintf(stderr, "%s\n", failures.empty() ? "the clip holds" : failures.c_str());
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "the clip holds");
    // The clip of the first scene's assets has the resource file beside them.
    EXPECT_EQ(kestrum::test::ReadWholeFile(dataFolder + "/sharedobjects0.assets.resS"),
              kestrum::test::ReadWholeFile(folder.Path() + "/stereo.wav"));
}

TEST(SceneLanguageAssetTest, TheSameClipsBuildTheSameBytesTwice)
{
    TemporaryFolder first;
    TemporaryFolder second;
    ASSERT_EQ(BuildClips(first).run.exitStatus, 0);
    ASSERT_EQ(BuildClips(second).run.exitStatus, 0);
    // Both kinds of output are compared: the .assets files with the clips' records and the .resS
    // files with their sound data, for the first scene's assets and for the resources.
    for (const char* file :
         {"sharedobjects0.assets", "sharedobjects0.assets.resS", "resources.assets", "resources.assets.resS"})
    {
        SCOPED_TRACE(file);
        EXPECT_EQ(kestrum::test::ReadWholeFile(DataFolderOf(first) + "/" + file),
                  kestrum::test::ReadWholeFile(DataFolderOf(second) + "/" + file));
    }
}

// Each row describes faulty assets and gives the complete set of lines the builder must print for
// them. A row may hold several faults, such as a property of no kind beside a bad colour, and then
// expects one line for each, which shows that the builder goes on after the first.
TEST(SceneLanguageAssetTest, BadMaterialsAndShadersAreRefusedOneLinePerFault)
{
    const struct
    {
        const char* name;
        // Members of the "assets" object without its braces, which are added when the description
        // is put together.
        std::string assets;
        // The word FOLDER stands for the temporary folder, whose path is known only at run time.
        // Each line ends in a newline and leaves out the path of the description, which is added
        // below.
        std::string lines;
    } rows[] = {
        {"an unknown shader", R"("M": {"class": "Material", "shader": "Nope/Shiny"})",
         "assets.M.shader: no shader is named \"Nope/Shiny\"\n"},
        {"a shader that is not a name", R"("M": {"class": "Material", "shader": 4})",
         "assets.M.shader: must be the name of a shader, \"Sprites/Default\" say\n"},
        {"properties that are not an object", R"("M": {"class": "Material", "properties": [1]})",
         "assets.M.properties: must be an object of property values by name\n"},
        {"a property of no kind, and a colour of a text",
         R"("M": {"class": "Material", "properties": {"_Flag": true, "_Color": [1, "red", 0]}})",
         "assets.M.properties._Flag: must be a number, a colour [r, g, b, a] or a texture {\"asset\": PATH} or "
         "null\nassets.M.properties._Color[1]: must be a number\n"},
        {"a texture that is not there", R"("M": {"class": "Material", "properties": {"_MainTex": {"asset": "T"}}})",
         "assets.M.properties._MainTex: no asset at \"T\"\n"},
        {"shader text that does not parse", R"("S": {"class": "Shader", "file": "bad.shader"})",
         "assets.S.file: FOLDER/bad.shader:2: Parse error: syntax error\n"},
        {"a shader without its file", R"("S": {"class": "Shader"})",
         "assets.S.file: a shader needs its \"file\", the path of its shader text\n"},
        {"a missing shader file", R"("S": {"class": "Shader", "file": "none.shader"})",
         "assets.S.file: FOLDER/none.shader cannot be read: No such file or directory\n"},
        {"two shaders of one name",
         R"("S": {"class": "Shader", "file": "glow.shader"}, "T": {"class": "Shader", "file": "glow.shader"})",
         "assets.T.file: another described shader is named \"Custom/Glow\"\n"},
        {"a clip without its file", R"("C": {"class": "AudioClip"})",
         "assets.C.wav: an audio clip needs its \"wav\", the path of a WAV file\n"},
        {"a shader program that is not a path", R"("S": {"class": "Shader", "file": "glow.shader", "program": 4})",
         "assets.S.program: must be the path of a GLSL file\n"},
        {"a missing shader program", R"("S": {"class": "Shader", "file": "glow.shader", "program": "none.glsl"})",
         "assets.S.program: FOLDER/none.glsl cannot be read: No such file or directory\n"},
        {"a shader program without its two stages",
         R"("S": {"class": "Shader", "file": "glow.shader", "program": "glow.shader"})",
         "assets.S.program: FOLDER/glow.shader needs both stages, in \"#ifdef VERTEX\" and \"#ifdef FRAGMENT\"\n"},
        {"a clip of a file that is not WAV", R"("C": {"class": "AudioClip", "wav": "glow.shader"})",
         "assets.C.wav: FOLDER/glow.shader is not a WAV file (RIFF WAVE)\n"},
        {"a clip of compressed samples", R"("C": {"class": "AudioClip", "wav": "adpcm.wav"})",
         "assets.C.wav: FOLDER/adpcm.wav holds samples of format 2 at 16 bits; a clip takes 8 to 32 bit PCM or 32 "
         "bit float\n"},
        {"a clip of no channels", R"("C": {"class": "AudioClip", "wav": "silent.wav"})",
         "assets.C.wav: FOLDER/silent.wav has 0 channels at 8000 Hz; a clip takes 1 to 8 channels at a rate above "
         "0\n"},
        {"a clip whose data run past the file", R"("C": {"class": "AudioClip", "wav": "short.wav"})",
         "assets.C.wav: FOLDER/short.wav has a chunk past the end of the file\n"},
        {"a text of a file that is not a path", R"("X": {"class": "TextAsset", "file": 4})",
         "assets.X.file: must be the path of a text file\n"},
        {"a text of a missing file", R"("X": {"class": "TextAsset", "file": "none.csv"})",
         "assets.X.file: FOLDER/none.csv cannot be read: No such file or directory\n"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new folder for each row, so the check that no data folder exists cannot be upset by
        // the output of another row.
        TemporaryFolder folder;
        // The property on the second line has no value after its "=", which is why the expected
        // fault points at bad.shader:2.
        kestrum::test::WriteWholeFile(folder.Path() + "/bad.shader",
                                      "Shader \"Broken\" {\nProperties { _X (\"X\", Float) = }\n}");
        // A valid shader that also serves as the wrong kind of file: as a "program" it lacks the
        // two stages, and as a "wav" it has no RIFF header.
        kestrum::test::WriteWholeFile(folder.Path() + "/glow.shader", kGlow);
        // The first argument is the sample format. The 2 here is what the fault line repeats as
        // "format 2 at 16 bits", while the other sounds use 1, plain PCM.
        kestrum::test::WriteWholeFile(folder.Path() + "/adpcm.wav", kestrum::test::SoundFile(2, 1, 8000, 16, 4));
        kestrum::test::WriteWholeFile(folder.Path() + "/silent.wav", kestrum::test::SoundFile(1, 0, 8000, 16, 4));
        const std::string whole = kestrum::test::SoundFile(1, 1, 8000, 16, 4);
        // Dropping the last byte leaves the sizes in the headers unchanged, so the data chunk
        // claims one byte more than the file holds.
        kestrum::test::WriteWholeFile(folder.Path() + "/short.wav", whole.substr(0, whole.size() - 1));
        const Built built =
            BuildDescription(folder, R"({"scenes": ["a"], "objects": [], "assets": {)" + row.assets + "}}");
        EXPECT_EQ(built.run.exitStatus, 1);
        std::string expected;
        std::istringstream lines(row.lines);
        // getline removes the newline, so it is put back when the line is added to the expected
        // text. "assets.X.file: must be the path of a text file" becomes the same line behind the
        // path of scene.json and a colon.
        for (std::string line; std::getline(lines, line);)
        {
            // Replaces the first FOLDER of a line, 6 being the length of that word. Lines that
            // name no file are left as they are.
            if (const size_t at = line.find("FOLDER"); at != std::string::npos)
                line.replace(at, 6, folder.Path());
            expected += folder.Path() + "/scene.json: " + line + "\n";
        }
        // Compared as one text, so a missing fault, an additional one or a different order fails
        // the row.
        EXPECT_EQ(FaultLinesOf(built.run.errors, folder.Path() + "/scene.json"), expected);
        // A refused description must leave no data folder behind, not even a partly written one.
        EXPECT_FALSE(Exists(built.dataFolder));
    }
}
}
