#pragma once

#include "Classes/UI/BundleInfo.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The readable description of a sample game's data that the data builder lays out as a data
// folder (Samples/README.md has the language by example). JSON:
//   {
//     "version": "3.1.0f1",                 engine version the data claims to be built by
//     "scenes": ["Main", {"name": "Shop", "file": "Scenes/Shop.json"}],
//                                           the build's scenes by name: scene N is "levelN"; the
//                                           first takes "objects", one with a file ({"objects":
//                                           [...]}) is described there
//     "graphicsAPIs": ["OpenGLES3", "OpenGLES2"],   the devices the player tries, in order
//     "qualityLevel": "Good",                 the built-in quality level in force ("Fastest", "Fast",
//                                           "Simple", "Good", "Beautiful" or "Fantastic"; left out,
//                                           the highest)
//     "graphics": {"useScreenSpaceShadows": true,   the graphics settings (cascaded shadows) and
//                  "lightPrePassShader": {"asset": PATH}}   the shader the light pre-pass lights with
//     "playerSettings": {"disableDepthAndStencilBuffers": true}   the player settings' fields by
//                                           serialized name (DescribedFields.h), over the defaults
//     "time": {"fixedTimestep": 0.02, "maximumAllowedTimestep": 0.25, "timeScale": 1},
//     "tags": ["Pickup"],                     project tags, numbered from 20000
//     "layers": [{"index": 8, "name": "Gameplay"}],
//     "objects": [                            the first scene's root game objects
//       {"name": "World", "tag": "Untagged", "layer": "Default", "active": true,
//        "position": [0, 0, 0], "rotation": [0, 90, 0] (Euler degrees), "scale": [1, 1, 1],
//        "rect": {"anchorMin", "anchorMax", "pivot", "size", "position"}   a rect transform
//        "children": [...],
//        "components": [{"class": "SpriteRenderer", "m_Color": [1, 0, 0, 1]},   engine classes
//                       {"script": "Showcase.SpriteMover", "speed": 2}],         script behaviours
//                      fields by serialized name (DescribedFields.h), references as
//                      {"ref": "/Path"}, {"ref": "Child", "component": "Class"}, {"asset": "Path"}
//                      (DescribedReferences.h), events as [{"target", "method", "argument"}]
//        "camera": {"depth": 0, "clearFlags": 2, "background": [r, g, b, a],   a Camera component;
//                   "orthographic": true, "orthographicSize": 5,              every key may be
//                   "viewport": [x, y, width, height], "cullingMask": 4294967295,   left out
//                   "renderingPath": 2}   (-1 the player settings', 1 forward, 2 light pre-pass, 3 deferred)
//        "light": {"type": "Point", "color": [r, g, b], "range": 6, ...}   a Light component
//                                                  (DescribedLighting.h)
//       {"prefab": "Resources/Enemy", "name": "Boss", overrides}   a prefab instance
//                                                                  (PrefabInstances.h)
//     ],
//     "renderSettings": {"fog": true, "fogMode": "Linear", ...}   the first scene's render settings
//                                           (DescribedLighting.h); a scene file may give its own
//     "lightmapSettings": {"lightmaps": [{"lightmap": {"asset": PATH}}], ...}   its baked lightmaps
//                                           (DescribedLightmaps.h); a scene file may give its own
//     "prefabs": {"Resources/Enemy": {an object as above}},   under Resources/ also loadable
//     "assets": {"Textures/Coin": {"class": "Texture2D", "image": "Art/Coin.svg"}, ...}
//                                           objects of engine asset classes (DescribedAssets.h)
//     "bundles": {"heroes": ["Textures/Hero", "Prefabs/Hero"]}   asset bundles of the assets and
//                                           prefabs listed, or of scenes, at Raw/NAME
//                                           (DescribedBundles.h)
//     "bundleInfo": {"UIStatusBarHidden": true, ...}   the bundle's information keys: true/false,
//                                                      integers, strings or arrays of strings
//     "gameData": "GameData/GameData.json"   the game's design data (GameDataDescription.h), a
//                                            path from the description's folder
//     "gameConfig": "GameConfig/GameConfig.json"   the game's configuration asset
//                                            (GameConfigDescription.h), a path from there too
//     "gameConfigLayers": ["GameConfig/EnemyLooks.json"]   files whose members, in order,
//                                            replace the configuration's of their names, so one
//                                            game's description adds what the shared one lacks
//   }
// Every key but "scenes" and "objects" may be left out. Faults are reported one line each,
// "FILE: JSON-PATH: what is wrong", and nothing is built.

// The build settings' codes of the graphics APIs a description names ("OpenGLES3", "OpenGLES2").
inline constexpr int32_t kGraphicsAPIOpenGLES3 = 11;
inline constexpr int32_t kGraphicsAPIOpenGLES2 = 8;

// A Camera component's values; the camera's defaults where the description says nothing.
struct CameraDescription
{
    float depth = 0.0f;
    uint32_t clearFlags = 1;
    float background[4] = {49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f};
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float viewport[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;
    int32_t renderingPath = -1;
};

struct GameObjectDescription
{
    std::string name;
    std::string tag = "Untagged";
    std::string layer = "Default";
    bool active = true;
    float position[3] = {0.0f, 0.0f, 0.0f};
    // Euler angles in degrees, applied z, then x, then y.
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    std::vector<GameObjectDescription> children;
    // The object's own JSON, for what the data builder reads from it ("rect", "components",
    // "prefab"), and where it stands in its file ("objects[1].children[0]").
    const rapidjson::Value* json = nullptr;
    std::string jsonPath;
    bool hasCamera = false;
    CameraDescription camera;
};

// A prefab: an object tree kept as an asset; under "Resources/" it is loadable at run time by the
// rest of its path.
struct PrefabDescription
{
    std::string path;
    GameObjectDescription root;
};

// A scene of the scene list described in a file of its own ({"objects": [...]}).
struct SceneFileDescription
{
    // As the scene list gives it, from the description's folder; empty for a scene without one
    // (the first scene's objects are then the description's "objects").
    std::string file;
    // Where it was read from, which its fault lines start with.
    std::string path;
    std::vector<GameObjectDescription> objects;
    std::shared_ptr<rapidjson::Document> document;
};

struct LayerDescription
{
    int32_t index = 0;
    std::string name;
};

struct SceneDescription
{
    // The description's file as given, which fault lines start with.
    std::string file;
    // The parsed text, which the objects' JSON points into.
    std::shared_ptr<rapidjson::Document> document;
    std::string version = "3.1.0f1";
    // The scene list's names, and the files of the scenes described apart (one per name).
    std::vector<std::string> scenes;
    std::vector<SceneFileDescription> sceneFiles;
    std::vector<PrefabDescription> prefabs;
    // Further parsed texts the descriptions point into (the expanded prefabs).
    std::vector<std::shared_ptr<rapidjson::Document>> documents;
    float fixedTimestep = 0.02f;
    float maximumAllowedTimestep = 1.0f / 3.0f;
    float timeScale = 1.0f;
    // The graphics APIs the player tries, in order, as build-settings codes; none leaves the
    // player its own choice (OpenGL ES 2).
    std::vector<int32_t> graphicsAPIs;
    // The index of the built-in quality level in force; -1 keeps the quality settings' own default.
    int32_t qualityLevel = -1;
    // The graphics settings' screen-space shadow switch: directional lights take the quality
    // level's cascades only with it on.
    bool useScreenSpaceShadows = false;
    std::vector<std::string> tags;
    std::vector<LayerDescription> layers;
    std::vector<GameObjectDescription> objects;
    BundleInfoDictionary bundleInfo;
    // As the description gives it; the program reads the file into gameDataJson.
    std::string gameDataPath;
    std::string gameDataJson;
    // The same for the game configuration.
    std::string gameConfigPath;
    std::string gameConfigJson;
    // As the description gives them; the program lays the files' members over gameConfigJson.
    std::vector<std::string> gameConfigLayerPaths;
};

// Parses the JSON text; false with the reason in error for malformed JSON, nesting deeper than
// the builder accepts, a missing required key, a value of the wrong type or a bad prefab instance.
bool ParseSceneDescription(const std::string& json, SceneDescription& description, std::string& error);
// Parses a scene file of the description's scene list into scene.objects, its prefab instances
// expanded from the description's prefabs.
bool ParseSceneFile(const std::string& json, const SceneDescription& description, SceneFileDescription& scene,
                    std::string& error);
