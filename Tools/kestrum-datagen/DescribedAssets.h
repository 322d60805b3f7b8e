#pragma once

#include "Tools/kestrum-datagen/SceneObjectBuilder.h"

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <vector>

class DataFolderWriter;
class DescribedBundles;
class DescribedReferences;
class DescriptionFaults;
class ResourceManager;
class StoredEngineShaders;

// The description's "assets": {"PATH": {"class": CLASS, ...fields}}, one object of an engine
// class each, its fields written as scene components' are. Besides fields, some classes take what
// their pixels, geometry and outlines are made from:
//   Texture2D: "image": "Art/Coin.svg" or a PNG (from the description's folder), "width" and
//              "height" for the SVG's rendered size (its own size by default), "mipmaps": true;
//   Sprite:    "texture": {"asset": PATH}, "rect": [x, y, width, height] in pixels (the whole
//              texture by default), "pivot": [0.5, 0.5], "pixelsPerUnit": 100,
//              "border": [left, bottom, right, top];
//   Font:      "dejavu": "DejaVuSans-Bold.ttf", a dynamic font of that DejaVu file with its glyph
//              texture ("m_FontSize": 24 and the other fields as usual);
//   Mesh:      "shape": "quad" or "cube", or "vertices", "uv", "normals", "triangles"
//              (DescribedMeshes.h);
//   Material:  "shader": "Sprites/Default" (a described shader's or an engine shader's name),
//              "properties": {"_Color": [1, 0, 0, 1], "_Cutoff": 0.5, "_MainTex": {"asset": PATH}}
//              (DescribedMaterials.h);
//   Shader:    "file": "Shaders/Glow.shader", shader text parsed here as the player parses it and
//              named by the name it declares, with "program": "Shaders/Glow.glsl" its passes'
//              compiled programs (DescribedShaders.h);
//   AudioClip: "wav": "Sounds/Coin.wav", its data in the resource file beside the clip's file
//              ("sharedobjects0.assets.resS", "resources.assets.resS"; DescribedAudioClips.h).
//   Flare:     "texture": {"asset": PATH}, "textureLayout": 3, "useFog": false, "elements":
//              [{"image": 0, "position": 0, "size": 30, "color": [1, 1, 1], ...}] (DescribedFlares.h).
// A script asset is {"script": "Namespace.Class", ...fields} of a script-asset class, its fields
// written as a script behaviour's are (DescribedScriptAssets.h).
// Assets under "Resources/" go into the resources, loadable by the rest of their path; those of a
// bundle into the bundle (DescribedBundles.h); the others into the first scene's shared assets.
// Every asset is known to references by its path before any field is written, so assets may name
// each other.
class DescribedAssets
{
public:
    // Engine shaders that materials name are stored through engineShaders; script assets take
    // their scripts from scriptOf.
    DescribedAssets(DataFolderWriter& writer, StoredEngineShaders& engineShaders, DescribedReferences& references,
                    DescriptionFaults& faults, std::string folder, ScriptOfClass scriptOf);

    // Makes the assets of the description (a missing "assets" is none), listing those of the
    // resources in resources; an asset a bundle holds goes into the bundle's file. Faults are
    // recorded.
    // The fields of its script assets are filled by CompleteScriptAssets, once the prefabs they may
    // name are made.
    void Build(const rapidjson::Value* assets, ResourceManager* resources, const DescribedBundles& bundles);
    void CompleteScriptAssets();
    // Makes the description's "builtinAssets": {"NAME": {...}}, assets as above placed in the
    // built-in resource file under the local identifier its table gives the name and the asset's
    // class (a name the table lacks is a fault; shaders, fonts, materials and clips are not described
    // there).
    // The GUI's default skin "GameSkin/GameSkin.guiskin" (a script asset {"script":
    // "KestrumEngine.GUISkin", "m_button": {"m_Normal": {"m_Background": {"asset":
    // "GameSkin/button.png"}}}, ...}) is made with its class's defaults when not described. Call
    // before Build, so the built-in assets name only each other.
    void BuildBuiltin(const rapidjson::Value* assets);

private:
    class Maker;

    // bundles is null for the built-in resources.
    void BuildEntries(const rapidjson::Value* assets, const char* member, ResourceManager* resources,
                      const DescribedBundles* bundles, bool deferScriptFields);
    bool BuiltinEntryFits(const rapidjson::Value& entry, const std::string& path);

    DataFolderWriter& m_Writer;
    StoredEngineShaders& m_EngineShaders;
    DescribedReferences& m_References;
    DescriptionFaults& m_Faults;
    std::string m_Folder;
    ScriptOfClass m_ScriptOf;
    std::vector<std::function<void()>> m_ScriptFieldFills;
};
