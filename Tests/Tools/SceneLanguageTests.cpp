// The data builder's scene language end to end: a described scene is built by the real builder,
// loaded by the player's start-up in a child process, and every kind of field, reference and
// object setting reads back as described; bad descriptions are refused line by line, leaving no
// data folder; the same description builds the same bytes.

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/DynamicFont.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Samples/Scripts/FieldKinds.h"
#include "Samples/Scripts/SpriteMover.h"
#include "Samples/Scripts/TapCounter.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Resources/Resources.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SceneLanguageBuilds.h"
#include "UISystem/EventSystem/EventTrigger.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <sys/stat.h>

namespace
{
using kestrum::test::BuildDescription;
using kestrum::test::Built;
using kestrum::test::DataFolderOf;
using kestrum::test::Exists;
using kestrum::test::ExpectHoldsInChildProcess;
using kestrum::test::FaultLinesOf;
using kestrum::test::LoadedDataFolder;
using kestrum::test::ProgramRun;
using kestrum::test::RunCommandKeepingErrorsApart;
using kestrum::test::TemporaryFolder;

// One object of each setting, an engine component with fields of several kinds, a canvas with a
// rect, and a script behaviour with a field of every kind and references to objects, to a
// component and to another behaviour, one of them written later in the file.
const char kEveryKind[] =
    R"({"scenes": ["Kinds"], "graphicsAPIs": ["OpenGLES3", "OpenGLES2"], "qualityLevel": "Simple", "tags": ["Pickup"], "layers": [{"index": 8, "name": "Gameplay"}],
  "playerSettings": {"disableDepthAndStencilBuffers": true},
  "objects": [
    {"name": "Early", "components": [{"script": "Showcase.FieldKinds", "mover": {"ref": "/Kinds", "component": "SpriteMover"}}]},
    {"name": "Target", "tag": "Pickup", "layer": "Gameplay", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "scale": [2, 2, 2], "children": [{"name": "Hidden", "active": false}]},
    {"name": "Sprite", "components": [{"class": "SpriteRenderer", "m_Color": [1, 0.5, 0.25, 1], "m_FlipX": true,
                                       "m_SortingOrder": -7}]},
    {"name": "UI", "rect": {"anchorMin": [0.25, 0.5], "anchorMax": [0.75, 1], "pivot": [0, 1], "size": [100, 50],
                            "position": [3, 4]},
     "components": [{"class": "Canvas", "m_PlaneDistance": 42}]},
    {"name": "Kinds", "components": [
      {"script": "Showcase.SpriteMover", "step": 4, "direction": {"x": 1, "y": 0, "z": 0}},
      {"script": "Showcase.FieldKinds", "flag": true, "count": -3, "big": 9000000000, "speed": 2.5, "precise": 0.125,
       "title": "Hello", "mood": "Grumpy", "offset": [1, 2, 3], "tint": [0.5, 0.25, 1, 1], "area": [1, 2, 30, 40],
       "steps": [4, 5, 6], "names": ["a", "b"], "first": {"label": "start", "wait": 1.5},
       "path": [{"label": "p1"}, {"label": "p2", "wait": 2}], "target": {"ref": "/Target"},
       "anchor": {"ref": "/Target"}, "mover": {"ref": "/Kinds", "component": "SpriteMover"}}]},
    {"name": "Counter", "components": [{"script": "Showcase.TapCounter"}]},
    {"name": "Pad", "components": [{"script": "KestrumEngine.EventSystems.EventTrigger", "m_TriggerEntries": [
      {"kind": "PointerClick", "callback": [{"target": {"ref": "/Counter", "component": "TapCounter"}, "method": "Count"}]},
      {"kind": "PointerDown", "callback": [{"target": {"ref": "/Counter", "component": "TapCounter"}, "method": "Count"}]}]}]}
  ]})";

std::string Text(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string("(null)");
}

template<class T>
T* BehaviourOn(const char* path)
{
    Kestrum::GameObject* gameObject = FindGameObjectByPath(path);
    for (int32_t i = 0; gameObject != nullptr && i < gameObject->GetComponentCount(); ++i)
    {
        auto* behaviour = dynamic_cast<CorvaneBehaviour*>(gameObject->GetComponentAtIndex(i));
        if (behaviour != nullptr && behaviour->GetScriptClass() == &corvane::ClassOf<T>())
            return static_cast<T*>(behaviour->GetInstance());
    }
    return nullptr;
}

std::string Numbers(std::initializer_list<double> values)
{
    std::ostringstream text;
    for (double value : values)
        text << (text.tellp() > 0 ? " " : "") << value;
    return text.str();
}

// The loaded quality settings: the level in force by index and name, then each level's name with
// its sample count, filtering mode and refreshes per frame.
std::string QualityLevelsRead()
{
    const QualitySettings* quality = GetQualitySettingsIfAny();
    if (quality == nullptr)
        return "(no quality settings)";
    std::string text = std::to_string(quality->GetCurrentIndex()) + " " + quality->GetCurrent().name.c_str() + ":";
    for (const QualitySetting& level : quality->m_QualitySettings)
        text += std::string(" ") + level.name.c_str() + " " +
                Numbers({double(level.antiAliasing), double(level.anisotropicTextures), double(level.vSyncCount)});
    return text;
}

constexpr char kBuiltinQualityLevelsRead[] =
    ": Fastest 0 0 0 Fast 0 0 0 Simple 0 1 0 Good 0 1 1 Beautiful 2 2 1 Fantastic 2 2 1";

// What the loaded scene fails to hold, one line each; empty when everything reads back.
std::string CheckEveryKind(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    if (!player.Started() || !PlayerStartFirstScene())
        return "the player did not start on the data folder";
    Kestrum::GameObject* target = FindGameObjectByPath("/Target");
    Kestrum::GameObject* sprite = FindGameObjectByPath("/Sprite");
    Kestrum::GameObject* ui = FindGameObjectByPath("/UI");
    auto* kinds = BehaviourOn<Showcase::FieldKinds>("/Kinds");
    auto* mover = BehaviourOn<Showcase::SpriteMover>("/Kinds");
    auto* early = BehaviourOn<Showcase::FieldKinds>("/Early");
    if (early == nullptr || target == nullptr || sprite == nullptr || ui == nullptr || kinds == nullptr ||
        mover == nullptr)
        return "an object or behaviour of the scene is missing";
    const Transform& placed = *target->GetTransform();
    const auto* renderer = sprite->QueryComponent<SpriteRenderer>();
    const auto* rect = dynamic_cast<const UI::RectTransform*>(ui->GetTransform());
    const auto* canvas = ui->QueryComponent<UI::Canvas>();
    if (renderer == nullptr || rect == nullptr || canvas == nullptr)
        return "a component of the scene is missing";
    const Quaternionf q = placed.GetLocalRotation();
    // A click as the event system delivers it to its receiver; the described callback counts it.
    auto* counter = BehaviourOn<Showcase::TapCounter>("/Counter");
    auto* trigger = BehaviourOn<EventTrigger>("/Pad");
    if (counter == nullptr || trigger == nullptr)
        return "the callback's receiver or target is missing";
    trigger->ReceivePointerClick(nullptr);
    const auto* hidden = FindGameObjectByPath("/Target/Hidden");

    const struct
    {
        const char* kind;
        std::string expected;
        std::string actual;
    } rows[] = {
        {"name, tag and layer", "Target Pickup 8",
         std::string(target->GetName()) + (target->GetTag() == 20000 ? " Pickup " : " ? ") +
             std::to_string(target->GetLayer())},
        {"position", Numbers({1, 2, 3}),
         Numbers({placed.GetLocalPosition().x, placed.GetLocalPosition().y, placed.GetLocalPosition().z})},
        {"rotation in Euler degrees", Numbers({0, 0.7071, 0, 0.7071}),
         Numbers({std::round(q.x * 1e4) / 1e4, std::round(q.y * 1e4) / 1e4, std::round(q.z * 1e4) / 1e4,
                  std::round(q.w * 1e4) / 1e4})},
        {"scale", Numbers({2, 2, 2}),
         Numbers({placed.GetLocalScale().x, placed.GetLocalScale().y, placed.GetLocalScale().z})},
        {"an inactive child", "inactive", hidden == nullptr ? "inactive" : "active"},
        {"engine colour", Numbers({1, 0.5, 0.25, 1}),
         Numbers({renderer->GetColor().r, renderer->GetColor().g, renderer->GetColor().b, renderer->GetColor().a})},
        {"engine bool", "1", std::to_string(renderer->GetFlipX())},
        {"engine 16-bit integer", "-7", std::to_string(renderer->GetSortingOrder())},
        {"engine float", "42", Numbers({canvas->GetPlaneDistance()})},
        {"rect", Numbers({0.25, 0.5, 0.75, 1, 0, 1, 100, 50, 3, 4}),
         Numbers({rect->GetAnchorMin().x, rect->GetAnchorMin().y, rect->GetAnchorMax().x, rect->GetAnchorMax().y,
                  rect->GetPivot().x, rect->GetPivot().y, rect->GetSizeDelta().x, rect->GetSizeDelta().y,
                  rect->GetAnchoredPosition().x, rect->GetAnchoredPosition().y})},
        {"script bool", "1", std::to_string(kinds->flag)},
        {"script int", "-3", std::to_string(kinds->count)},
        {"script long", "9000000000", std::to_string(kinds->big)},
        {"script float", "2.5", Numbers({kinds->speed})},
        {"script double", "0.125", Numbers({kinds->precise})},
        {"script text", "Hello", Text(kinds->title)},
        {"script enumeration by name", "5", std::to_string(static_cast<int32_t>(kinds->mood))},
        {"script vector", Numbers({1, 2, 3}), Numbers({kinds->offset.x, kinds->offset.y, kinds->offset.z})},
        {"script vector as an object", Numbers({1, 0, 0}),
         Numbers({mover->direction.x, mover->direction.y, mover->direction.z})},
        {"script colour", Numbers({0.5, 0.25, 1, 1}),
         Numbers({kinds->tint.r, kinds->tint.g, kinds->tint.b, kinds->tint.a})},
        {"script rect", Numbers({1, 2, 30, 40}),
         Numbers({kinds->area.x, kinds->area.y, kinds->area.width, kinds->area.height})},
        {"script array", "3 4 6",
         kinds->steps == nullptr
             ? "(null)"
             : Numbers({double(kinds->steps->get_Length()), double((*kinds->steps)[0]), double((*kinds->steps)[2])})},
        {"script list of texts", "2 b",
         kinds->names == nullptr ? "(null)"
                                 : std::to_string(kinds->names->get_Count()) + " " + Text(kinds->names->get_Item(1))},
        {"script record", "start 1.5",
         kinds->first == nullptr ? "(null)" : Text(kinds->first->label) + " " + Numbers({kinds->first->wait})},
        {"script list of records", "2 p2 2",
         kinds->path == nullptr
             ? "(null)"
             : std::to_string(kinds->path->get_Count()) + " " + Text(kinds->path->get_Item(1)->label) + " " +
                   Numbers({kinds->path->get_Item(1)->wait})},
        {"a field left out keeps its default", "1", Numbers({mover->distance})},
        {"reference to a game object", "Target",
         KestrumEngine::Object::op_Implicit(kinds->target) ? Text(kinds->target->get_name()) : "(null)"},
        {"reference to a component through its game object", "Target",
         KestrumEngine::Object::op_Implicit(kinds->anchor) ? Text(kinds->anchor->get_name()) : "(null)"},
        {"reference to a behaviour", "same", kinds->mover == mover ? "same" : "other"},
        {"reference to a behaviour written later in the file", "same", early->mover == mover ? "same" : "other"},
        {"Awake ran once with the fields set", "1", std::to_string(kinds->awakeCalls)},
        {"a described click callback calls its target once", "1", std::to_string(counter->taps)},
        {"the graphics APIs, ES 3 first", "11 8",
         std::to_string(GetBuildSettings().m_GraphicsAPIs.at(0)) + " " +
             std::to_string(GetBuildSettings().m_GraphicsAPIs.at(1))},
        {"the named quality level in force among the six built-in ones",
         std::string("2 Simple") + kBuiltinQualityLevelsRead, QualityLevelsRead()},
        {"a described player setting over the defaults", "no depth, portrait",
         std::string(GetPlayerSettings().disableDepthAndStencilBuffers ? "no depth" : "depth") + ", " +
             (GetPlayerSettings().allowedAutorotateToPortrait ? "portrait" : "no portrait")},
    };
    std::string failures;
    for (const auto& row : rows)
    {
        if (row.expected != row.actual)
            failures += std::string(row.kind) + ": expected " + row.expected + ", read " + row.actual + "\n";
    }
    return failures;
}

TEST(SceneLanguageDeathTest, EveryKindOfFieldAndReferenceReadsBackInTheLoadedScene)
{
    TemporaryFolder folder;
    const Built built = BuildDescription(folder, kEveryKind);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.output << built.run.errors;
    const std::string dataFolder = built.dataFolder;
    EXPECT_EXIT(
        {
            const std::string failures = CheckEveryKind(dataFolder);
            std::fprintf(stderr, "%s\n", failures.empty() ? "every kind reads back" : failures.c_str());
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "every kind reads back");
}

std::string CheckHighestQualityLevel(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    if (!player.Started())
        return "the player did not start on the data folder";
    const std::string expected = std::string("5 Fantastic") + kBuiltinQualityLevelsRead;
    const std::string read = QualityLevelsRead();
    return read == expected ? std::string() : "expected " + expected + ", read " + read;
}

TEST(SceneLanguageDeathTest, ADescriptionNamingNoQualityLevelKeepsTheHighest)
{
    TemporaryFolder folder;
    const Built built = BuildDescription(folder, R"({"scenes": ["Plain"], "objects": []})");
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    ExpectHoldsInChildProcess(CheckHighestQualityLevel, built.dataFolder, "the highest level is in force");
}

TEST(SceneLanguageTest, TheLoadedBehaviourGetsAwakeThenStartWithItsFieldsSet)
{
    TemporaryFolder folder;
    const Built built = BuildDescription(folder, kEveryKind);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    const ProgramRun run = kestrum::test::RunPlayer(built.dataFolder, "-batchmode -frames 3");
    const std::string fields = ": count=-3 speed=2.5 title=Hello mood=5 steps=4,5,6 target=Target";
    const size_t awake = run.output.find("FieldKinds Awake" + fields);
    const size_t start = run.output.find("FieldKinds Start" + fields);
    ASSERT_NE(awake, std::string::npos) << run.output.substr(0, 4000);
    ASSERT_NE(start, std::string::npos) << run.output.substr(0, 4000);
    EXPECT_LT(awake, start);
    EXPECT_EQ(run.output.find("FieldKinds Start" + fields, start + 1), std::string::npos) << "Start ran twice";
}

// Prefabs P0 .. P5, each holding ten instances of the next: a million objects from a few lines.
std::string MultiplyingPrefabs()
{
    std::string prefabs;
    for (int level = 0; level < 6; ++level)
    {
        std::string children;
        for (int i = 0; level < 5 && i < 10; ++i)
            children += std::string(i > 0 ? ", " : "") + "{\"prefab\": \"P" + std::to_string(level + 1) + "\"}";
        prefabs += std::string(level > 0 ? ", " : "") + "\"P" + std::to_string(level) + "\": {\"name\": \"n\", " +
                   "\"children\": [" + children + "]}";
    }
    return R"([{"prefab": "P0"}], "prefabs": {)" + prefabs + "}";
}

TEST(SceneLanguageTest, BadDescriptionsAreRefusedOneLinePerFaultAndLeaveNoDataFolder)
{
    const struct
    {
        const char* name;
        std::string objects;
        std::string lines;
    } rows[] = {
        {"an unknown class", R"([{"name": "A", "components": [{"class": "Sprocket"}]}])",
         "objects[0].components[0].class: unknown class \"Sprocket\"\n"},
        {"a class that is no component", R"([{"name": "A", "components": [{"class": "Texture2D"}]}])",
         "objects[0].components[0].class: Texture2D is not a component that a list can add (transforms come from "
         "\"position\" and \"rect\", behaviours from \"script\")\n"},
        {"an unknown script", R"([{"name": "A", "components": [{"script": "Showcase.Nothing"}]}])",
         "objects[0].components[0].script: unknown script class \"Showcase.Nothing\"\n"},
        {"a script class that is no behaviour", R"([{"name": "A", "components": [{"script": "Showcase.Waypoint"}]}])",
         "objects[0].components[0].script: Showcase.Waypoint is not a script behaviour\n"},
        {"both class and script", R"([{"name": "A", "components": [{"class": "Canvas", "script": "X"}]}])",
         "objects[0].components[0]: a component is {\"class\": NAME, ...} or {\"script\": \"Namespace.Class\", ...}\n"},
        {"an unknown engine field", R"([{"name": "A", "components": [{"class": "SpriteRenderer", "m_Colour": 1}]}])",
         "objects[0].components[0].m_Colour: SpriteRenderer has no serialized field of this name\n"},
        {"an unknown script field",
         R"([{"name": "A", "components": [{"script": "Showcase.FieldKinds", "colour": 1}]}])",
         "objects[0].components[0].colour: FieldKinds has no serialized field of this name\n"},
        {"an unknown enumeration member",
         R"([{"name": "A", "components": [{"script": "Showcase.FieldKinds", "mood": "Sleepy"}]}])",
         "objects[0].components[0].mood: \"Sleepy\" names no member of Mood\n"},
        {"a number out of its field's range",
         R"([{"name": "A", "components": [{"class": "SpriteRenderer", "m_SortingOrder": 40000}]}])",
         "objects[0].components[0].m_SortingOrder: must be a whole number from -32768 to 32767\n"},
        {"a text for a number", R"([{"name": "A", "components": [{"script": "Showcase.FieldKinds", "speed": "x"}]}])",
         "objects[0].components[0].speed: must be a number\n"},
        {"a short colour", R"([{"name": "A", "components": [{"class": "SpriteRenderer", "m_Color": [1, 0]}]}])",
         "objects[0].components[0].m_Color: must be a list of 4 numbers\n"},
        {"a number for a list", R"([{"name": "A", "components": [{"script": "Showcase.FieldKinds", "steps": 4}]}])",
         "objects[0].components[0].steps: must be a list\n"},
        {"a listener without its method",
         R"([{"name": "A", "components": [{"script": "KestrumEngine.EventSystems.EventTrigger",
              "m_TriggerEntries": [{"callback": [{"target": {"ref": "/A"}}]}]}]}])",
         "objects[0].components[0].m_TriggerEntries[0].callback[0]: a listener is {\"target\": REFERENCE, \"method\": "
         "NAME, \"argument\": VALUE}\n"},
        {"a wrong kind in a nested record",
         R"([{"name": "A", "components": [{"script": "Showcase.FieldKinds", "path": [{"wait": true}]}]}])",
         "objects[0].components[0].path[0].wait: must be a number\n"},
        {"a dangling reference",
         R"([{"name": "A", "components": [{"script": "Showcase.FieldKinds", "target": {"ref": "/B"}}]}])",
         "objects[0].components[0].target: no game object at \"/B\"\n"},
        {"a reference of the wrong kind",
         R"([{"name": "A", "components": [{"script": "Showcase.FieldKinds", "mover": {"ref": "/A"}}]}])",
         "objects[0].components[0].mover: a GameObject cannot be held by a field of type PPtr<$SpriteMover>\n"},
        {"a missing component",
         R"([{"name": "A", "components": [{"script": "Showcase.FieldKinds", "target": {"ref": "/A", "component": "Canvas"}}]}])",
         "objects[0].components[0].target: the game object \"/A\" has no Canvas component\n"},
        {"an unknown asset",
         R"([{"name": "A", "components": [{"class": "SpriteRenderer", "m_Sprite": {"asset": "S"}}]}])",
         "objects[0].components[0].m_Sprite: no asset at \"S\"\n"},
        {"a duplicate path", R"([{"name": "A", "children": [{"name": "B"}, {"name": "B"}]}])",
         "objects[0].children[1].name: a second game object at the path \"/A/B\"\n"},
        {"an unknown rect key", R"([{"name": "A", "rect": {"width": 3}}])",
         "objects[0].rect.width: a rect takes anchorMin, anchorMax, pivot, size and position\n"},
        {"an unknown tag and layer, both reported", R"([{"name": "A", "tag": "T", "layer": "L"}])",
         "objects[0].tag: unknown tag \"T\"\nobjects[0].layer: unknown layer \"L\"\n"},
        {"an unknown prefab", R"([{"prefab": "Nothing"}])", "objects[0].prefab: no prefab \"Nothing\"\n"},
        {"a prefab for a field of another kind",
         R"([{"name": "A", "components": [{"script": "Showcase.FieldKinds", "mover": {"asset": "P"}}]}],
           "prefabs": {"P": {"name": "P"}})",
         "objects[0].components[0].mover: a GameObject cannot be held by a field of type PPtr<$SpriteMover>\n"},
        {"a prefab at an asset's path", R"([], "prefabs": {"M": {"name": "M"}},
           "assets": {"M": {"class": "Mesh", "shape": "quad"}})",
         "prefabs.M: a second asset at the path \"M\"\n"},
        {"a prefab that contains itself through another", R"([], "prefabs": {"A": {"name": "A", "children":
           [{"prefab": "B"}]}, "B": {"name": "B", "children": [{"prefab": "A"}]}})",
         "prefabs.B[0].children[0].prefab: the prefab \"A\" contains itself\n"},
        {"an override of no descendant", R"([{"prefab": "A", "overrides": {"Arm": {"active": false}}}],
           "prefabs": {"A": {"name": "A"}})",
         "objects[0].overrides.Arm: the prefab has no descendant \"Arm\"\n"},
        {"prefab instances that multiply without bound", MultiplyingPrefabs(),
         "prefabs.P1[0].children[5].prefab: prefab instances copy more than 100000 objects\n"},
        {"an unknown player setting", R"([], "playerSettings": {"disableDepthBuffer": true})",
         "playerSettings.disableDepthBuffer: PlayerSettings has no serialized field of this name\n"},
        {"a player setting of the wrong kind", R"([], "playerSettings": {"disableDepthAndStencilBuffers": 2})",
         "playerSettings.disableDepthAndStencilBuffers: must be true or false\n"},
        {"player settings that are no object", R"([], "playerSettings": true)", "playerSettings: must be an object\n"},
        {"a load method of no class", R"([], "runtimeInitializeOnLoad": {"beforeSceneLoad": ["Showcase.Nowhere.Run"]})",
         "runtimeInitializeOnLoad.beforeSceneLoad[0]: no script class is named \"Showcase.Nowhere\"\n"},
        {"a load method that is no static method",
         R"([], "runtimeInitializeOnLoad": {"afterSceneLoad": ["Showcase.LoadMethodsProbe.Awake", 3]})",
         "runtimeInitializeOnLoad.afterSceneLoad[0]: the class LoadMethodsProbe has no static method \"Awake\" "
         "without parameters\n"
         "runtimeInitializeOnLoad.afterSceneLoad[1]: must be a \"Namespace.Class.Method\" name\n"},
        {"a load method group of another moment", R"([], "runtimeInitializeOnLoad": {"onStart": []})",
         "runtimeInitializeOnLoad.onStart: is not a group (\"beforeSceneLoad\" or \"afterSceneLoad\")\n"},
        // A refused value's stored bytes are passed over as stored: read from the wrong place, the
        // white colour's first float was once taken for the length of the list after it (a gigabyte
        // request, and the build aborted with its staging folder left).
        {"a colour of five numbers before a list",
         R"([{"name": "A", "rect": {"size": [10, 10]},
              "components": [{"script": "KestrumEngine.UI.Image", "m_Color": [1, 1, 1, 1, 1]}]}])",
         "objects[0].components[0].m_Color: must be a list of 4 numbers\n"},
        {"null where a colour is stored",
         R"([{"name": "A", "rect": {"size": [10, 10]}, "components": [{"script": "KestrumEngine.UI.Image", "m_Color": null}]}])",
         "objects[0].components[0].m_Color: must be an object or a list of numbers (a ColorRGBA)\n"},
        {"a quoted name with a line break", R"([{"name": "A", "components": [{"class": "Spro\ncket"}]}])",
         "objects[0].components[0].class: unknown class \"Spro\\ncket\"\n"},
        {"a reference climbing above the roots",
         R"([{"name": "A", "components": [{"script": "Showcase.FieldKinds", "target": {"ref": "../../B"}}]}])",
         "objects[0].components[0].target: no game object at \"../../B\"\n"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        TemporaryFolder folder;
        const Built built = BuildDescription(folder, R"({"scenes": ["a"], "objects": )" + row.objects + "}");
        EXPECT_EQ(built.run.exitStatus, 1);
        std::string expected;
        std::istringstream lines(row.lines);
        for (std::string line; std::getline(lines, line);)
            expected += folder.Path() + "/scene.json: " + line + "\n";
        EXPECT_EQ(FaultLinesOf(built.run.errors, folder.Path() + "/scene.json"), expected);
        EXPECT_FALSE(Exists(built.dataFolder));
        EXPECT_FALSE(kestrum::test::HasStagingFolder(folder));
    }
}

// Two scenes, the second in its own file and opened additively by name from the first, and a
// prefab in the resources whose instance in the first scene is renamed and has a field of its
// root and of a child laid over. The prefab's reference is relative, so it follows the instance.
const char kScenesAndPrefabs[] = R"({"scenes": ["First", {"name": "Second", "file": "Second.json"}],
  "prefabs": {"Resources/Enemy": {"name": "Enemy",
     "children": [{"name": "Body", "components": [{"class": "SpriteRenderer", "m_SortingOrder": 2}]}],
     "components": [{"script": "Showcase.FieldKinds", "count": 11, "target": {"ref": "Body"}}]}},
  "objects": [
    {"name": "Opener", "components": [{"script": "Showcase.SceneOpener", "sceneName": "Second"}]},
    {"prefab": "Resources/Enemy", "name": "Boss", "position": [1, 0, 0],
     "components": [{"script": "Showcase.FieldKinds", "title": "boss"}],
     "overrides": {"Body": {"components": [{"class": "SpriteRenderer", "m_SortingOrder": 9}]}}}]})";
const char kSecondScene[] = R"({"objects": [{"name": "Second Kinds",
  "components": [{"script": "Showcase.FieldKinds", "title": "second", "target": {"ref": "."}}]}]})";

Built BuildScenesAndPrefabs(const TemporaryFolder& folder)
{
    kestrum::test::WriteWholeFile(folder.Path() + "/Second.json", kSecondScene);
    return BuildDescription(folder, kScenesAndPrefabs);
}

TEST(SceneLanguageTest, ASecondSceneOpensByNameAdditivelyBesideAPrefabInstanceWithItsOverrides)
{
    TemporaryFolder folder;
    const Built built = BuildScenesAndPrefabs(folder);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    EXPECT_TRUE(Exists(built.dataFolder + "/level1"));
    const ProgramRun run = kestrum::test::RunPlayer(built.dataFolder, "-batchmode -frames 4");
    const size_t boss = run.output.find("FieldKinds Start: count=11 speed=1.5 title=boss mood=0 steps= target=Body");
    const size_t second = run.output.find("FieldKinds Awake: count=7 speed=1.5 title=second mood=0 steps= "
                                          "target=Second Kinds");
    EXPECT_NE(boss, std::string::npos) << run.output.substr(0, 4000);
    EXPECT_NE(second, std::string::npos) << run.output.substr(0, 4000);
    EXPECT_EQ(run.exitStatus, 0);
}

// The loaded first scene and the prefab loaded from the resources and instantiated.
std::string CheckPrefabs(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    if (!player.Started() || !PlayerStartFirstScene())
        return "the player did not start on the data folder";
    std::string failures;
    const Kestrum::GameObject* body = FindGameObjectByPath("/Boss/Body");
    const SpriteRenderer* renderer = body != nullptr ? body->QueryComponent<SpriteRenderer>() : nullptr;
    if (renderer == nullptr || renderer->GetSortingOrder() != 9)
        failures += "the instance's child does not have its override\n";
    auto* loaded = KestrumEngine::Resources::Load<KestrumEngine::GameObject>(corvane::String::New("Enemy"));
    if (!KestrumEngine::Object::op_Implicit(loaded))
        return failures + "Resources.Load finds no prefab \"Enemy\"\n";
    auto* copy = static_cast<KestrumEngine::GameObject*>(KestrumEngine::Object::Instantiate(loaded));
    auto* kinds = KestrumEngine::Object::op_Implicit(copy) ? copy->GetComponent<Showcase::FieldKinds>() : nullptr;
    // The instance's title override stays with the instance: a stored text left out reads as "".
    if (kinds == nullptr || kinds->count != 11 || Text(kinds->title) != "")
        failures += "the instantiated prefab does not hold the prefab's fields\n";
    else if (!KestrumEngine::Object::op_Implicit(kinds->target) || Text(kinds->target->get_name()) != "Body" ||
             kinds->target->get_transform()->get_parent()->get_gameObject() != copy)
        failures += "the instantiated prefab's reference does not name its own child\n";
    return failures;
}

TEST(SceneLanguageDeathTest, APrefabOfTheResourcesLoadsAndInstantiatesAtRunTime)
{
    TemporaryFolder folder;
    const Built built = BuildScenesAndPrefabs(folder);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    const std::string dataFolder = built.dataFolder;
    EXPECT_EXIT(
        {
            const std::string failures = CheckPrefabs(dataFolder);
            std::fprintf(stderr, "%s\n", failures.empty() ? "the prefab holds" : failures.c_str());
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "the prefab holds");
}

// Scene objects that name prefabs as assets: one kept in the resources, one outside them that goes
// with the first scene's assets, through a game object field and (its transform standing in) a
// transform field; a prefab instance in the scene names its own prefab.
const char kPrefabFields[] = R"({"scenes": ["a"],
  "prefabs": {"Resources/Spark": {"name": "Spark", "components": [{"script": "Showcase.FieldKinds", "count": 3}]},
              "Shapes/Ring": {"name": "Ring", "rotation": [0, 0, 90]}},
  "objects": [
    {"name": "Spawner", "components": [{"script": "Showcase.FieldKinds", "target": {"asset": "Resources/Spark"},
                                        "anchor": {"asset": "Shapes/Ring"}}]},
    {"prefab": "Resources/Spark", "name": "Placed",
     "components": [{"script": "Showcase.FieldKinds", "target": {"asset": "Resources/Spark"}}]}]})";

// Whether the game object's transform is in a scene's root list or below one.
bool PrefabFieldTargetInScene(KestrumEngine::GameObject* gameObject)
{
    const auto* transform = static_cast<const ::Transform*>(gameObject->get_transform()->GetNativePointer());
    while (transform != nullptr && transform->GetParent() != nullptr)
        transform = transform->GetParent();
    return transform != nullptr && transform->GetScene() != nullptr;
}

// The spawner's fields hold the stored prefabs, not scene objects, and both instantiate.
std::string CheckPrefabFields(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    if (!player.Started() || !PlayerStartFirstScene())
        return "the player did not start on the data folder";
    const Showcase::FieldKinds* spawner = BehaviourOn<Showcase::FieldKinds>("/Spawner");
    const Showcase::FieldKinds* placed = BehaviourOn<Showcase::FieldKinds>("/Placed");
    if (spawner == nullptr || placed == nullptr)
        return "the scene lacks its behaviours";
    std::string failures;
    KestrumEngine::GameObject* spark = spawner->target;
    auto* loaded = KestrumEngine::Resources::Load<KestrumEngine::GameObject>(corvane::String::New("Spark"));
    if (!KestrumEngine::Object::op_Implicit(spark) || spark != loaded)
        failures += "the game object field does not hold the prefab of the resources\n";
    else if (PrefabFieldTargetInScene(spark))
        failures += "the prefab of the resources is a scene object\n";
    if (placed->target != spark)
        failures += "the instance's field does not hold its own prefab\n";
    KestrumEngine::Transform* ring = spawner->anchor;
    if (!KestrumEngine::Object::op_Implicit(ring) || Text(ring->get_name()) != "Ring")
        failures += "the transform field does not hold the prefab's transform\n";
    else if (PrefabFieldTargetInScene(ring->get_gameObject()) || FindGameObjectByPath("/Ring") != nullptr)
        failures += "the prefab outside the resources is a scene object\n";
    else
    {
        auto* copy =
            static_cast<KestrumEngine::GameObject*>(KestrumEngine::Object::Instantiate(ring->get_gameObject()));
        const KestrumEngine::Vector3 angles = copy->get_transform()->get_rotation().get_eulerAngles();
        if (!PrefabFieldTargetInScene(copy) || std::fabs(angles.z - 90.0f) > 0.01f)
            failures += "the prefab outside the resources does not instantiate with its rotation\n";
    }
    return failures;
}

TEST(SceneLanguageDeathTest, SceneObjectFieldsNamePrefabsInAndOutsideTheResources)
{
    TemporaryFolder folder;
    const Built built = BuildDescription(folder, kPrefabFields);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    ExpectHoldsInChildProcess(CheckPrefabFields, built.dataFolder, "the prefab fields hold");
}

// A PNG of the given RGBA pixels, rows top-down.
void WritePng(const std::string& path, int32_t width, int32_t height, const std::vector<uint8_t>& pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) << image.message;
}

// Art from an SVG drawing and from a PNG, a sprite cut from one, kept in the resources and drawn
// by a sprite renderer of the scene.
const char kArt[] = R"({"scenes": ["a"], "assets": {
    "Textures/Tiles": {"class": "Texture2D", "image": "Art/Tiles.svg", "m_TextureSettings": {"m_FilterMode": 0}},
    "Textures/Dots": {"class": "Texture2D", "image": "Art/dots.png"},
    "Resources/Sprites/Tile": {"class": "Sprite", "texture": {"asset": "Textures/Tiles"}, "rect": [0, 32, 32, 32],
                               "pivot": [0, 0], "pixelsPerUnit": 16},
    "Resources/Fonts/Bold": {"class": "Font", "dejavu": "DejaVuSans-Bold.ttf", "m_FontSize": 24},
    "Meshes/Cube": {"class": "Mesh", "shape": "cube"},
    "Meshes/Triangle": {"class": "Mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 2, 0]], "uv": [[0, 0], [1, 0], [0, 1]],
                        "colors": [[1, 0, 0, 1], [0, 1, 0, 0.5], [0, 0, 1, 0]], "triangles": [0, 1, 2]}},
  "objects": [{"name": "Tile", "components": [{"class": "SpriteRenderer",
                                               "m_Sprite": {"asset": "Resources/Sprites/Tile"}}]},
              {"name": "Box", "components": [{"class": "MeshFilter", "m_Mesh": {"asset": "Meshes/Cube"}},
                                             {"class": "MeshRenderer"}]},
              {"name": "Wedge", "components": [{"class": "MeshFilter", "m_Mesh": {"asset": "Meshes/Triangle"}}]}]})";

Built BuildArt(const TemporaryFolder& folder)
{
    mkdir((folder.Path() + "/Art").c_str(), 0755);
    kestrum::test::WriteWholeFile(folder.Path() + "/Art/Tiles.svg",
                                  kestrum::test::ReadWholeFile(std::string(KESTRUM_SAMPLES_DIR) + "/Art/Tiles.svg"));
    // Red, green on the top row; blue, white below.
    WritePng(folder.Path() + "/Art/dots.png", 2, 2,
             {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    return BuildDescription(folder, kArt);
}

std::string TexelText(Texture2D& texture, int32_t x, int32_t y)
{
    ImageReference image;
    if (!texture.GetImageReference(image, 0, 0))
        return "(no image)";
    const uint8_t* texel = image.GetRowPtr(y) + x * 4;
    return Numbers({double(texel[0]), double(texel[1]), double(texel[2]), double(texel[3])});
}

// The geometry of a mesh filter's mesh: vertices, indices, bounds' centre and extent.
std::string MeshText(const char* path)
{
    Kestrum::GameObject* gameObject = FindGameObjectByPath(path);
    const MeshFilter* filter = gameObject != nullptr ? gameObject->QueryComponent<MeshFilter>() : nullptr;
    const auto* mesh =
        filter != nullptr ? dynamic_cast<const Mesh*>(InstanceIDToObject(filter->GetSharedMeshInstanceID())) : nullptr;
    if (mesh == nullptr)
        return "(no mesh)";
    const AABB& bounds = mesh->GetLocalAABB();
    return Numbers({double(mesh->GetSharedMeshData().m_VertexData.GetVertexCount()),
                    double(mesh->GetSharedMeshData().GetIndexCount()), bounds.m_Center.x, bounds.m_Center.y,
                    bounds.m_Extent.x, bounds.m_Extent.y, bounds.m_Extent.z});
}

// A mesh filter's vertex colours, four numbers a vertex; empty without the channel.
std::string MeshColorText(const char* path)
{
    Kestrum::GameObject* gameObject = FindGameObjectByPath(path);
    const MeshFilter* filter = gameObject != nullptr ? gameObject->QueryComponent<MeshFilter>() : nullptr;
    const auto* mesh =
        filter != nullptr ? dynamic_cast<const Mesh*>(InstanceIDToObject(filter->GetSharedMeshInstanceID())) : nullptr;
    if (mesh == nullptr || !mesh->GetSharedMeshData().m_VertexData.HasChannel(kShaderChannelColor))
        return "";
    std::vector<ColorRGBAf> colors(mesh->GetSharedMeshData().m_VertexData.GetVertexCount());
    mesh->GetColors(colors.data());
    std::string text;
    for (const ColorRGBAf& color : colors)
        text += (text.empty() ? "" : " ") + Numbers({color.r, color.g, color.b, color.a});
    return text;
}

// What the loaded meshes fail to hold, one line each.
std::string CheckMeshes()
{
    std::string failures;
    const std::string cube = MeshText("/Box");
    const std::string triangle = MeshText("/Wedge");
    if (cube != "24 36 0 0 0.5 0.5 0.5")
        failures += "the cube: expected 24 36 0 0 0.5 0.5 0.5, read " + cube + "\n";
    if (triangle != "3 3 0.5 1 0.5 1 0")
        failures += "the vertex list: expected 3 3 0.5 1 0.5 1 0, read " + triangle + "\n";
    const std::string colors = MeshColorText("/Wedge");
    if (colors != "1 0 0 1 0 1 0 0.5 0 0 1 0")
        failures += "the vertex colours: expected 1 0 0 1 0 1 0 0.5 0 0 1 0, read " + colors + "\n";
    if (!MeshColorText("/Box").empty())
        failures += "the cube: has vertex colours\n";
    return failures;
}

// What the loaded art fails to hold.
std::string CheckArt(const std::string& dataFolder)
{
    LoadedDataFolder player(dataFolder);
    if (!player.Started() || !PlayerStartFirstScene())
        return "the player did not start on the data folder";
    Kestrum::GameObject* tile = FindGameObjectByPath("/Tile");
    const SpriteRenderer* renderer = tile != nullptr ? tile->QueryComponent<SpriteRenderer>() : nullptr;
    Sprite* sprite = renderer != nullptr ? renderer->GetSprite().Deref() : nullptr;
    if (sprite == nullptr || sprite->GetRenderData().texture.Deref() == nullptr)
        return "the sprite renderer has no sprite with a texture";
    Texture2D& tiles = *sprite->GetRenderData().texture.Deref();
    // The frame's renderer update brings the loaded renderer into the scene the cameras cull.
    if (PlayerLoopHooks::Step update = GetPlayerLoopHooks().renderersUpdate)
        update();
    const bool inScene = GetRendererScene() != nullptr && renderer->GetSceneHandle() >= 0;
    auto* loaded = KestrumEngine::Resources::Load<KestrumEngine::Sprite>(corvane::String::New("Sprites/Tile"));
    // The font from the resources draws a glyph into its glyph texture, as a label would.
    KestrumEngine::Object* fontWrapper = KestrumEngine::Resources::Load(corvane::String::New("Fonts/Bold"));
    auto* font = dynamic_cast<TextRenderingPrivate::Font*>(
        InstanceIDToObject(KestrumEngine::Object::op_Implicit(fontWrapper) ? fontWrapper->GetInstanceID() : 0));
    const uint16_t letter[] = {'W'};
    const bool drawn = font != nullptr && RequestCharacters(*font, letter, 1, 0, 0, 1.0f);
    auto* glyphs = font != nullptr ? dynamic_cast<Texture2D*>(font->GetTexture()) : nullptr;
    int lit = 0;
    ImageReference glyphImage;
    for (int32_t row = 0;
         glyphs != nullptr && glyphs->GetImageReference(glyphImage, 0, 0) && row < glyphImage.GetHeight(); ++row)
    {
        for (int32_t column = 0; column < glyphImage.GetWidth(); ++column)
            lit += glyphImage.GetRowPtr(row)[column] > 0 ? 1 : 0;
    }
    // Its default material is the UI shader over its glyph texture.
    auto* fontMaterial = font != nullptr ? dynamic_cast<Material*>(font->GetDefaultMaterial()) : nullptr;
    const Shader* fontShader = fontMaterial != nullptr ? fontMaterial->GetShader() : nullptr;
    const bool samplesGlyphs =
        fontMaterial != nullptr && glyphs != nullptr &&
        fontMaterial->m_SavedProperties.m_TexEnvs[FastPropertyName::Named("_MainTex")].m_Texture.GetInstanceID() ==
            glyphs->GetInstanceID();
    const struct
    {
        const char* kind;
        std::string expected;
        std::string actual;
    } rows[] = {
        {"the sprite renderer's place", "in the renderer scene", inScene ? "in the renderer scene" : "outside it"},
        {"the font's material", "UI/Default over the glyphs",
         std::string(fontShader != nullptr ? fontShader->GetName() : "no shader") +
             (samplesGlyphs ? " over the glyphs" : " over something else")},
        {"the font's glyph request", "drawn", drawn ? "drawn" : "refused"},
        {"the glyph texture's lit texels", "some", lit > 0 ? "some" : "none"},
        {"the SVG's size", "64 64", Numbers({double(tiles.GetDataWidth()), double(tiles.GetDataHeight())})},
        // Texture rows run bottom-up: the drawing's light top-left square is at the top rows.
        {"the SVG's top-left texel", "111 191 95 255", TexelText(tiles, 0, 63)},
        {"the SVG's bottom-left texel", "63 143 79 255", TexelText(tiles, 0, 0)},
        {"a texture field", "0", std::to_string(tiles.GetSettings().m_FilterMode)},
        {"the sprite's rect", "0 32 32 32",
         Numbers({sprite->GetRect().x, sprite->GetRect().y, sprite->GetRect().width, sprite->GetRect().height})},
        {"the sprite's pixels per unit", "16", Numbers({sprite->GetPixelsToUnits()})},
        {"the sprite loads from the resources", "loaded",
         KestrumEngine::Object::op_Implicit(loaded) ? "loaded" : "none"},
    };
    std::string failures;
    for (const auto& row : rows)
    {
        if (row.expected != row.actual)
            failures += std::string(row.kind) + ": expected " + row.expected + ", read " + row.actual + "\n";
    }
    return failures + CheckMeshes();
}

TEST(SceneLanguageDeathTest, ArtFromSvgAndPngBecomesTexturesAndSpritesOfTheLoadedScene)
{
    TemporaryFolder folder;
    const Built built = BuildArt(folder);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    const std::string dataFolder = built.dataFolder;
    EXPECT_EXIT(
        {
            std::string failures = CheckArt(dataFolder);
            std::fprintf(stderr, "%s\n", failures.empty() ? "the art holds" : failures.c_str());
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "the art holds");
}

TEST(SceneLanguageTest, AbsentOutsideOrOversizedArtIsRefusedWithItsPath)
{
    const std::string svgStart =
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )";
    std::string longSvg = svgStart + R"(width="4" height="4"><path d="M0 0)";
    while (longSvg.size() < (1u << 20))
        longSvg += " l1 1";
    longSvg += R"("/></svg>)";
    const struct
    {
        const char* name;
        std::string file;
        std::string text;
        std::string entry;
        std::string line;
    } rows[] = {
        {"an outside image", "a.svg", svgStart + R"(width="4" height="4"><image xlink:href="/etc/hostname"/></svg>)",
         R"({"class": "Texture2D", "image": "a.svg"})",
         "assets.T.image: FOLDER/a.svg names an outside file or URL (href=\"/etc/hostname\"/></svg>); art renders only "
         "from its own drawing"},
        {"an outside style sheet", "a.svg",
         svgStart + R"(width="4" height="4"><style>@import url(x.css);</style></svg>)",
         R"({"class": "Texture2D", "image": "a.svg"})",
         "assets.T.image: FOLDER/a.svg imports a style sheet; art renders only from its own drawing"},
        {"an entity", "a.svg",
         R"(<!DOCTYPE svg [<!ENTITY e SYSTEM "file:///etc/hostname">]>)" + svgStart +
             R"(width="4" height="4">&e;</svg>)",
         R"({"class": "Texture2D", "image": "a.svg"})",
         "assets.T.image: FOLDER/a.svg declares an entity; art renders only from its own drawing"},
        {"an SVG rendered past 64 M pixels", "a.svg", svgStart + R"(width="4" height="4"></svg>)",
         R"({"class": "Texture2D", "image": "a.svg", "width": 9000, "height": 9000})",
         "assets.T.image: FOLDER/a.svg would render to 9000 x 9000 pixels, more than 67108864 in all"},
        {"an SVG whose own size no integer holds", "a.svg", svgStart + R"(width="3e38px" height="3e38px"></svg>)",
         R"({"class": "Texture2D", "image": "a.svg"})",
         "assets.T.image: FOLDER/a.svg would render to 3e+38 x 3e+38 pixels, more than 67108864 in all"},
        {"an outside image quoted across a line break", "a.svg",
         svgStart + "width=\"4\" height=\"4\"><image xlink:href=\"/etc/\nhostname\"/></svg>",
         R"({"class": "Texture2D", "image": "a.svg"})",
         "assets.T.image: FOLDER/a.svg names an outside file or URL (href=\"/etc/\\nhostname\"/></svg>); art renders "
         "only from its own drawing"},
        {"an SVG longer than a drawing may be", "a.svg", longSvg, R"({"class": "Texture2D", "image": "a.svg"})",
         "assets.T.image: FOLDER/a.svg is " + std::to_string(longSvg.size()) +
             " bytes long; an SVG drawing may have at most 1048576"},
        {"a folder for an image", "folder.svg", "", R"({"class": "Texture2D", "image": "folder.svg"})",
         "assets.T.image: FOLDER/folder.svg is not a regular file"},
        {"a PNG wider than a texture may be", "wide.png", "", R"({"class": "Texture2D", "image": "wide.png"})",
         "assets.T.image: FOLDER/wide.png is 8193 x 1 pixels; a texture side may be at most 8192"},
        {"a missing image", "other.png", "", R"({"class": "Texture2D", "image": "none.png"})",
         "assets.T.image: FOLDER/none.png cannot be read: No such file or directory"},
        {"an unknown asset class", "other.png", "", R"({"class": "Gizmo"})", "assets.T.class: unknown class \"Gizmo\""},
        {"a component as an asset", "other.png", "", R"({"class": "SpriteRenderer"})",
         "assets.T.class: SpriteRenderer is not an asset class"},
        {"a behaviour as a script asset", "other.png", "", R"({"script": "Showcase.BoneDataProbe"})",
         "assets.T.script: Showcase.BoneDataProbe is not a script asset class"},
        {"an unknown script asset class", "other.png", "", R"({"script": "Showcase.Nothing"})",
         "assets.T.script: unknown script class \"Showcase.Nothing\""},
        {"a font file outside the DejaVu folder", "other.png", "",
         R"({"class": "Font", "dejavu": "../../../etc/hostname"})",
         "assets.T.dejavu: \"../../../etc/hostname\" is not a file name of /usr/share/fonts/truetype/dejavu/"},
        {"a triangle past the vertices", "other.png", "",
         R"({"class": "Mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 3]})",
         "assets.T.triangles: must hold indices from 0 to 2"},
        {"fewer colours than vertices", "other.png", "",
         R"({"class": "Mesh", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "colors": [[1, 1, 1, 1]],
             "triangles": [0, 1, 2]})",
         "assets.T: \"uv\", \"normals\" and \"colors\" need one entry per vertex"},
        {"a colour of three numbers", "other.png", "",
         R"({"class": "Mesh", "vertices": [[0, 0, 0]], "colors": [[1, 1, 1]], "triangles": []})",
         "assets.T.colors[0]: must be a list of 4 numbers"},
        {"an unknown shape", "other.png", "", R"({"class": "Mesh", "shape": "torus"})",
         "assets.T.shape: must be \"quad\" or \"cube\""},
        {"a font without its file", "other.png", "", R"({"class": "Font"})",
         "assets.T.dejavu: a font needs its \"dejavu\" file, \"DejaVuSans.ttf\" or another of "
         "/usr/share/fonts/truetype/dejavu/"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        TemporaryFolder folder;
        if (row.file == "wide.png")
            WritePng(folder.Path() + "/wide.png", 8193, 1, std::vector<uint8_t>(8193 * 4, 200));
        else if (row.file == "folder.svg")
            ASSERT_EQ(mkdir((folder.Path() + "/folder.svg").c_str(), 0755), 0);
        else if (!row.text.empty())
            kestrum::test::WriteWholeFile(folder.Path() + "/" + row.file, row.text);
        const Built built =
            BuildDescription(folder, R"({"scenes": ["a"], "objects": [], "assets": {"T": )" + row.entry + "}}");
        EXPECT_EQ(built.run.exitStatus, 1);
        std::string line = row.line;
        if (const size_t at = line.find("FOLDER"); at != std::string::npos)
            line.replace(at, 6, folder.Path());
        EXPECT_EQ(FaultLinesOf(built.run.errors, folder.Path() + "/scene.json"),
                  folder.Path() + "/scene.json: " + line + "\n");
        EXPECT_FALSE(Exists(built.dataFolder));
    }
}

// The bytes of every file of the folder by name.
std::string FolderDigest(const std::string& folder, const std::vector<std::string>& names)
{
    std::string digest;
    for (const std::string& name : names)
        digest += name + ":" +
                  std::to_string(std::hash<std::string>()(kestrum::test::ReadWholeFile(folder + "/" + name))) + "\n";
    return digest;
}

TEST(SceneLanguageTest, TheSameDescriptionBuildsTheSameBytesAndAChangedFieldChangesOnlyItsScene)
{
    const std::vector<std::string> files = {"enginemanagers", "enginemanagers.assets", "level0",
                                            "sharedobjects0.assets", "kestrum default resources"};
    TemporaryFolder first;
    TemporaryFolder second;
    TemporaryFolder changed;
    std::string other = kEveryKind;
    other.replace(other.find("\"count\": -3"), 11, "\"count\": 12");
    ASSERT_EQ(BuildDescription(first, kEveryKind).run.exitStatus, 0);
    ASSERT_EQ(BuildDescription(second, kEveryKind).run.exitStatus, 0);
    ASSERT_EQ(BuildDescription(changed, other).run.exitStatus, 0);
    const std::string firstDigest = FolderDigest(DataFolderOf(first), files);
    EXPECT_EQ(firstDigest, FolderDigest(DataFolderOf(second), files));
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        const bool same = kestrum::test::ReadWholeFile(DataFolderOf(first) + "/" + file) ==
                          kestrum::test::ReadWholeFile(DataFolderOf(changed) + "/" + file);
        EXPECT_EQ(same, file != "level0");
    }
}

TEST(SceneLanguageTest, TheSampleWithItsRenderedArtBuildsTheSameBytesTwice)
{
    const std::vector<std::string> files = {"enginemanagers",   "enginemanagers.assets",
                                            "level0",           "sharedobjects0.assets",
                                            "resources.assets", "kestrum default resources"};
    TemporaryFolder first;
    TemporaryFolder second;
    const std::string firstData = kestrum::test::BuildSampleData(first);
    const std::string secondData = kestrum::test::BuildSampleData(second);
    EXPECT_EQ(FolderDigest(firstData, files), FolderDigest(secondData, files));
}
}
