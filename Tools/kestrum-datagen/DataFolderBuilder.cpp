/*
 * Makes the objects of a data folder in memory from a scene description, gives them a file and a
 * local identifier, and then writes the files. BuildDataFolder drives this in phases: managers and
 * shaders, scene objects, assets and prefabs, then the fields and settings that refer to them, and
 * last the built-in resources and the writing. The order matters because a reference can be
 * resolved or written only once its target has been made and placed. Problems in the description
 * collect in faults and stop the build before the first file; the writer's Fail reports the rest
 * through error.
 */
#include "Tools/kestrum-datagen/DataFolderBuilder.h"

#include "Platform/Corvane/Metadata.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/RenderLoops/GraphicsSettings.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Scripts/CorvaneManager.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialization/Resources/GlobalManagers.h"
#include "Runtime/Serialization/Resources/PreloadData.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Runtime/Serialization/Resources/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Font.h"
#include "ScriptAPI/Input/SendMouseEvents.h"
#include "Tools/kestrum-datagen/DataFolderWriter.h"
#include "Tools/kestrum-datagen/DescribedAssets.h"
#include "Tools/kestrum-datagen/DescribedBundles.h"
#include "Tools/kestrum-datagen/DescribedFields.h"
#include "Tools/kestrum-datagen/DescribedLighting.h"
#include "Tools/kestrum-datagen/DescribedLightmaps.h"
#include "Tools/kestrum-datagen/DescribedLoadMethods.h"
#include "Tools/kestrum-datagen/DescribedMaterials.h"
#include "Tools/kestrum-datagen/DescribedRealtimeGI.h"
#include "Tools/kestrum-datagen/DescribedReferences.h"
#include "Tools/kestrum-datagen/DescriptionFaults.h"
#include "Tools/kestrum-datagen/DynamicFonts.h"
#include "Tools/kestrum-datagen/GameDataAssets.h"
#include "Tools/kestrum-datagen/LightVolumeMeshes.h"
#include "Tools/kestrum-datagen/SceneAssetGrouping.h"
#include "Tools/kestrum-datagen/SceneObjectBuilder.h"
#include "Tools/kestrum-datagen/StoredEngineShaders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace
{
// Scene N is "levelN" with its shared assets in "sharedobjectsN.assets".
std::string SceneFileName(size_t index)
{
    // Scenes count from 0, so the first one is "level0"; the same index names its shared assets
    // file below.
    return "level" + std::to_string(index);
}

std::string SharedAssetsFileName(size_t index)
{
    return "sharedobjects" + std::to_string(index) + ".assets";
}

constexpr int64_t kPreloadDataLocalIdentifier = 1;
// The built-in default font: its local identifier in the built-in resource file, and the outline
// font it carries (from fonts-dejavu-core) under its family name.
constexpr int64_t kBuiltinFontLocalIdentifier = 10102;
// Its glyph texture and its default material, listed in the built-in table beside the font under
// the same name.
constexpr int64_t kBuiltinFontTextureLocalIdentifier = 10103;
constexpr int64_t kBuiltinFontMaterialLocalIdentifier = 10100;
// The light meshes' entries in the built-in table.
constexpr int64_t kBuiltinFineSphereLocalIdentifier = 10211;
constexpr int64_t kBuiltinCoarseSphereLocalIdentifier = 10212;
constexpr int64_t kBuiltinPyramidLocalIdentifier = 10213;
// Where the player reads the built-in resources: beside the other data files, whatever path their
// references name.
constexpr const char* kBuiltinResourcesDiskFile = "kestrum default resources";
constexpr const char* kBuiltinFontFile = "DejaVuSans.ttf";
constexpr int32_t kBuiltinFontSize = 16;

// Copies the description's values into the one manager that sits in this slot; a manager of
// another slot keeps the defaults it was made with, and so does the quality level when the
// description gives a negative one. The casts are unchecked, so the slot must match the class that
// GetManagerSlotClassID gave for it.
void ConfigureManager(Object& manager, int slot, const SceneDescription& description)
{
    if (slot == kBuildSettingsSlot)
    {
        BuildSettings& build = static_cast<BuildSettings&>(manager);
        // The order is kept, so a scene's index in the build settings is also the N of its
        // "levelN" file.
        for (const std::string& scene : description.scenes)
            build.scenes.emplace_back(scene.c_str());
        build.m_Version = CoreString(description.version.c_str());
        build.m_GraphicsAPIs.assign(description.graphicsAPIs.begin(), description.graphicsAPIs.end());
    }
    else if (slot == kTagManagerSlot)
    {
        TagManager& tags = static_cast<TagManager&>(manager);
        // Tags are numbered by their position: the third tag of the description, i = 2, gets
        // kFirstStoredTag + 2. Reordering the list therefore renumbers the tags. Layers below
        // carry their own index instead.
        for (size_t i = 0; i < description.tags.size(); ++i)
            tags.RegisterDefaultTag(TagManager::kFirstStoredTag + static_cast<uint32_t>(i),
                                    CoreString(description.tags[i].c_str()));
        for (const LayerDescription& layer : description.layers)
            tags.RegisterDefaultLayer(layer.index, CoreString(layer.name.c_str()));
    }
    else if (slot == kTimeManagerSlot)
    {
        TimeManager& time = static_cast<TimeManager&>(manager);
        time.SetFixedTimestep(description.fixedTimestep);
        time.SetMaximumAllowedTimestep(description.maximumAllowedTimestep);
        time.SetTimeScale(description.timeScale);
    }
    else if (slot == kQualitySettingsSlot && description.qualityLevel >= 0)
        static_cast<QualitySettings&>(manager).m_CurrentQuality = description.qualityLevel;
    else if (slot == kGraphicsSettingsSlot)
        static_cast<GraphicsSettings&>(manager).m_ShaderSettings.useScreenSpaceShadows =
            description.useScreenSpaceShadows;
}

// The managers the rest of the build fills in.
struct BuiltManagers
{
    // A member stays null when this build has no class for its slot. BuildDataFolder gives up
    // without the tags and the scripts; the other managers matter only to the parts of the
    // description that need them.
    TagManager* tags = nullptr;
    CorvaneManager* scripts = nullptr;
    ResourceManager* resources = nullptr;
    ScriptMapper* shaderTable = nullptr;
    Object* playerSettings = nullptr;
    BuildSettings* build = nullptr;
    RuntimeInitializeOnLoadManager* loadMethods = nullptr;
    GraphicsSettings* graphics = nullptr;
};

// Every slot this build has a class for, configured from the description.
BuiltManagers MakeManagers(DataFolderWriter& writer, const SceneDescription& description)
{
    BuiltManagers managers;
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        const int32_t classID = GetManagerSlotClassID(slot);
        // Two ways a slot is left out: it has no class at all (-1), or it has a class ID for which
        // the writer makes no object. Neither is an error here.
        if (classID == -1)
            continue;
        Object* manager = writer.Make<Object>(classID);
        if (manager == nullptr)
            continue;
        ConfigureManager(*manager, slot, description);
        if (slot == kTagManagerSlot)
            managers.tags = static_cast<TagManager*>(manager);
        else if (slot == kCorvaneManagerSlot)
            managers.scripts = dynamic_cast<CorvaneManager*>(manager);
        else if (slot == kResourceManagerSlot)
            managers.resources = static_cast<ResourceManager*>(manager);
        else if (slot == kScriptMapperSlot)
            managers.shaderTable = static_cast<ScriptMapper*>(manager);
        else if (slot == kPlayerSettingsSlot)
            managers.playerSettings = manager;
        else if (slot == kBuildSettingsSlot)
            managers.build = static_cast<BuildSettings*>(manager);
        else if (slot == kRuntimeInitializeOnLoadManagerSlot)
            managers.loadMethods = static_cast<RuntimeInitializeOnLoadManager*>(manager);
        else if (slot == kGraphicsSettingsSlot)
            managers.graphics = static_cast<GraphicsSettings*>(manager);
        // The local identifier follows from the slot, not from the number of managers made so far:
        // slot 0 gets 1, slot 4 gets 5, and a skipped slot leaves a gap. The added one keeps slot
        // 0 away from identifier 0, which together with file 0 is what an unplaced object gets.
        writer.Place(*manager, kGlobalManagersFileName, slot + 1);
    }
    return managers;
}

// "playerSettings": {"disableDepthAndStencilBuffers": true}: the player settings' fields by
// serialized name, over the defaults. They hold no references.
void DescribePlayerSettings(Object* settings, const rapidjson::Value& document, DescriptionFaults& faults)
{
    // Without the key the defaults stand, and a build without the class is no fault either; the
    // missing class counts only once the description asks for it.
    const auto described = document.FindMember("playerSettings");
    if (described == document.MemberEnd())
        return;
    if (settings == nullptr)
    {
        faults.Add("playerSettings", "this build has no player settings class");
        return;
    }
    if (!described->value.IsObject())
    {
        faults.Add("playerSettings", "must be an object");
        return;
    }
    // Stands in for the resolver that the field filling asks about references. It records a fault
    // under the field's path for whatever it is given and leaves the instance ID untouched.
    const ResolveDescribedReference noReferences = [&faults](const rapidjson::Value&, const char*,
                                                             const std::string& path, int32_t&) {
        return faults.Add(path, "the player settings hold no references");
    };
    FillDescribedFields(*settings, described->value, nullptr, nullptr, noReferences, faults, "playerSettings");
}

// "graphics": {"lightPrePassShader": {"asset": PATH}}: the described shader the light pre-pass
// draws its lights with, named once the assets are made.
void DescribeLightPrePassShader(GraphicsSettings* settings, const rapidjson::Value& document,
                                const DescribedReferences& references, DescriptionFaults& faults)
{
    // A description that does not name the shader leaves the settings as they are, so the check
    // for a missing settings class comes after this one.
    const auto graphics = document.FindMember("graphics");
    if (graphics == document.MemberEnd() || !graphics->value.IsObject() ||
        !graphics->value.HasMember("lightPrePassShader"))
        return;
    if (settings == nullptr)
    {
        faults.Add("graphics", "this build has no graphics settings class");
        return;
    }
    // The settings take the instance ID only when Resolve succeeds; otherwise the shader they
    // already name stays.
    int32_t instanceID = 0;
    if (references.Resolve(graphics->value["lightPrePassShader"], "PPtr<Shader>", "graphics.lightPrePassShader",
                           instanceID))
        settings->m_LegacyDeferred.m_Shader.SetInstanceID(instanceID);
}

// Clears the default sprite material when BuildDataFolder returns, by whichever path. The default
// is static state of SpriteRenderer and would otherwise outlive the build, naming a material of a
// folder that is finished. Being declared after the writer, the scope ends before the writer does.
struct DefaultSpriteMaterialScope
{
    ~DefaultSpriteMaterialScope() { SpriteRenderer::SetDefaultSpriteMaterial(0); }
};

// The built-in resource file with its default font, "Arial.ttf" in the built-in table, and the
// font's material, which screen texts without a font or a material draw with.
bool AddBuiltinFont(DataFolderWriter& writer, StoredEngineShaders& engineShaders, DescriptionFaults& faults)
{
    // The font, its glyph texture and its material all go into the built-in resource file, so the
    // references among them are written with file number 0, the file itself.
    auto* font = writer.Make<TextRenderingPrivate::Font>(TextRenderingPrivate::Font::kClassID);
    auto* glyphs = writer.Make<Texture2D>(Texture2D::kClassID);
    if (font == nullptr || glyphs == nullptr)
        return writer.Fail("this build has no font or two-dimensional texture class");
    std::string reason;
    if (!FillDejaVuFont(*font, kBuiltinFontFile, *glyphs, reason))
        return writer.Fail("the built-in font: " + reason);
    // The object is named for its entry in the built-in table, while the outlines come from the
    // DejaVu file. Text that asks for the default font by its table name finds this one.
    font->SetName("Arial");
    font->m_FontSize = kBuiltinFontSize;
    writer.Place(*font, BuiltinResourceManager::kResourceFilePath, kBuiltinFontLocalIdentifier);
    writer.Place(*glyphs, BuiltinResourceManager::kResourceFilePath, kBuiltinFontTextureLocalIdentifier);
    ShaderNames shaders(engineShaders, BuiltinResourceManager::kResourceFilePath);
    Material* material = NewFontMaterial(writer, *glyphs, shaders, faults, "");
    if (material == nullptr)
        return false;
    writer.Place(*material, BuiltinResourceManager::kResourceFilePath, kBuiltinFontMaterialLocalIdentifier);
    // The font holds the material by instance ID. That becomes a file and a local identifier only
    // when the file is serialized, which works because the material was placed just before.
    font->m_DefaultMaterial.SetInstanceID(material->GetInstanceID());
    return true;
}

// The meshes the deferred lights are drawn with, under the built-in table's names: the coarse and
// the fine sphere and the spot lights' pyramid.
bool AddBuiltinLightMeshes(DataFolderWriter& writer)
{
    // The geometry is computed while the table is filled, and each row ties it to the fixed
    // identifier and name under which the built-in table knows the mesh. The fine sphere passes
    // the higher argument, 2, and the coarse one 0.
    const struct
    {
        const char* name;
        int64_t localIdentifier;
        LightVolumeGeometry geometry;
    } meshes[] = {
        {"icosphere.fbx", kBuiltinFineSphereLocalIdentifier, MakeLightSphere(2)},
        {"icosahedron.fbx", kBuiltinCoarseSphereLocalIdentifier, MakeLightSphere(0)},
        {"pyramid.fbx", kBuiltinPyramidLocalIdentifier, MakeLightPyramid()},
    };
    for (const auto& entry : meshes)
    {
        auto* mesh = writer.Make<Mesh>(Mesh::kClassID);
        if (mesh == nullptr)
            return writer.Fail("this build has no mesh class");
        const auto count = static_cast<uint32_t>(entry.geometry.vertices.size());
        // Vertices go in first, since the triangles are indices into them and the bounds below are
        // worked out from them.
        mesh->SetVertices(entry.geometry.vertices.data(), count);
        if (!mesh->SetTriangles(entry.geometry.triangles.data(), static_cast<uint32_t>(entry.geometry.triangles.size()),
                                0, kPrimitiveTriangles))
            return writer.Fail(std::string("the built-in mesh ") + entry.name + " has bad triangles");
        mesh->RecalculateBounds();
        mesh->SetName(entry.name);
        writer.Place(*mesh, BuiltinResourceManager::kResourceFilePath, entry.localIdentifier);
    }
    return true;
}

// Every shader the folder stores, engine or described, in the shader table under its name, so
// script code finds it by name. A shader the builder did not parse (an engine shader, parsed by
// the player on load) has no parsed name yet: its object name is the one it declares.
void ListShaders(const DataFolderWriter& writer, ScriptMapper& table)
{
    // Takes in the shaders that are placed at the time of the call; one placed later would be
    // missing from the table.
    for (Object* object : writer.PlacedObjectsOf(Shader::kClassID))
    {
        const auto& shader = static_cast<const Shader&>(*object);
        const char* name = *shader.GetName() != '\0' ? shader.GetName() : shader.TextAsset::GetName();
        // The table is keyed by the shader, not by the name, so two shaders that declare the same
        // name both keep an entry.
        table.m_Shaders.m_ObjectToName[PPtr<Shader>(shader.GetInstanceID())] = CoreString(name);
    }
}

// The game data's and the configuration's assets in the resources, their scripts in the managers'
// preload file; what loads with the managers is listed by their preload data. The script manager
// is the engine's only while the assets are made. The configuration's prefabs and assets are
// those findObject finds.
bool AddGameData(DataFolderWriter& writer, const BuiltManagers& managers, PreloadData& preload,
                 const SceneDescription& description, const FindBuiltObject& findObject)
{
    // These managers are required only here: a description without game data or configuration does
    // not reach this function.
    if (managers.scripts == nullptr || managers.resources == nullptr)
        return writer.Fail("this build has no script manager or resource manager for the game data");
    std::string reason;
    // The builder makes the assets and hands each one to the callback, which places it under the
    // next free identifier of the file the builder chose. Assets that load with the managers are
    // also listed in the preload data; the rest are only placed.
    const bool built = BuildGameDataAssets(
        description.gameDataJson, description.gameConfigJson, *managers.resources, kGlobalManagersPreloadFileName,
        [&](Object& object, const char* fileName, GameDataLoadTime loadTime) {
            writer.Place(object, fileName, writer.NextLocalIdentifier(fileName));
            if (loadTime == GameDataLoadTime::kWithManagers)
                preload.m_Assets.push_back(PPtr<Object>(object.GetInstanceID()));
        },
        reason, findObject);
    // The reason the builder gave becomes the error of the whole build, since Fail stores it and
    // returns false.
    return built || writer.Fail(reason);
}
}

// Returns true only when all files were written. On false, a fault in the description is found in
// faults, and a failure reported through the writer is found in error.
bool BuildDataFolder(const SceneDescription& description, const std::string& folder, DescriptionFaults& faults,
                     std::string& error)
{
    DataFolderWriter writer(folder, error);
    const BuiltManagers managers = MakeManagers(writer, description);
    if (managers.tags == nullptr || managers.scripts == nullptr)
        return writer.Fail("this build has no tag manager or script manager");
    PreloadData* preload = writer.Make<PreloadData>(PreloadData::kClassID);
    // Placed before the scripts and game data that take the next identifier of the same file, so
    // that identifier 1 is still free for it.
    writer.Place(*preload, kGlobalManagersPreloadFileName, kPreloadDataLocalIdentifier);
    // Before any object: sprite renderers start with the stored sprite material, and only while
    // this folder is built.
    StoredEngineShaders engineShaders(writer);
    const DefaultSpriteMaterialScope spriteMaterialScope;
    if (!AddBuiltinShaders(writer, engineShaders, faults))
        return false;
    // Comes before the object builder, whose behaviours ask scriptOf for classes of these
    // assemblies.
    OpenScriptAssemblies(*managers.scripts);

    // Each behaviour class has one script, loaded with the managers so that behaviours find it.
    std::map<const corvane::Class*, CorvaneScript*> scripts;
    // Makes a class's script on the first request and returns the same one afterwards, so ten
    // behaviours of one class share one script and one preload entry. The map is keyed by the
    // address of the class, so a class must be passed as the same object each time. A failed
    // lookup leaves a null entry, which makes the next request try again and give its reason
    // again.
    const ScriptOfClass scriptOf = [&](const corvane::Class& klass, std::string& reason) -> CorvaneScript* {
        CorvaneScript*& script = scripts[&klass];
        if (script == nullptr)
        {
            script = CreateCorvaneScriptForClass(&klass);
            if (script == nullptr || script->GetScriptClass() == nullptr)
            {
                reason = std::string("the game's assemblies have no script class ") + klass.GetName();
                return script = nullptr;
            }
            // Placing gives the script the file and identifier that behaviours refer to; the
            // preload entry after it is what makes the script load along with the managers.
            writer.Place(*script, kGlobalManagersPreloadFileName,
                         writer.NextLocalIdentifier(kGlobalManagersPreloadFileName));
            preload->m_Assets.push_back(PPtr<Object>(script->GetInstanceID()));
        }
        return script;
    };
    SceneObjectBuilder objects(writer, *managers.tags, scriptOf, faults);
    // A scene's content comes from its own file if it names one, else from the description itself
    // for the first scene, else from nowhere. With three scenes of which only the second names a
    // file, "level0" gets the description's objects, "level1" those of its file, and "level2" gets
    // none.
    for (size_t i = 0; i < description.scenes.size(); ++i)
    {
        // The list of scene files may be shorter than the list of scenes; the scenes beyond its
        // end count as having no file.
        const SceneFileDescription* file = i < description.sceneFiles.size() ? &description.sceneFiles[i] : nullptr;
        const bool apart = file != nullptr && !file->file.empty();
        if (apart || i == 0)
            objects.AddRoots(apart ? file->objects : description.objects, SceneFileName(i),
                             apart ? file->path : description.file);
        // Follows the same three cases as the objects above and is null in the last one, so such a
        // scene gets no render settings.
        const rapidjson::Value* sceneJson = apart    ? file->document.get()
                                            : i == 0 ? description.document.get()
                                                     : nullptr;
        if (sceneJson != nullptr && sceneJson->IsObject() && sceneJson->HasMember("renderSettings"))
            AddDescribedRenderSettings(writer, (*sceneJson)["renderSettings"], "renderSettings",
                                       SceneFileName(i).c_str(), faults);
    }
    // The roots above were added under the paths of their own files, so the faults are pointed
    // back at the description before its other sections are read.
    faults.SetFile(description.file);
    // The registry of what {"asset": PATH} can name. Assets and prefabs are entered into it below,
    // and the fields, the light pre-pass shader and the lightmaps are resolved against it
    // afterwards.
    DescribedReferences references(faults);
    DescribedAssets assets(writer, engineShaders, references, faults, GetParentFolder(description.file), scriptOf);
    const rapidjson::Value& document = *description.document;
    DescribePlayerSettings(managers.playerSettings, document, faults);
    DescribeRuntimeInitializeOnLoad(managers.loadMethods, document, faults);
    const auto described = document.FindMember("assets");
    // Made before the assets and the prefabs, because both ask it which bundle file a path belongs
    // to.
    DescribedBundles bundles(description, writer, faults);
    // A bundle's scene: its objects in the bundle's file of the scene.
    for (const DescribedBundles::Scene* scene : bundles.Scenes())
    {
        // These roots are added before the fields are filled and the marked objects activated, so
        // they go through the same later steps as the objects of the ordinary scenes.
        objects.AddRoots(scene->description.objects, scene->fileName, scene->description.path);
        faults.SetFile(description.file);
    }
    const auto builtin = document.FindMember("builtinAssets");
    // A missing section is passed as null rather than skipped, here and for the described assets,
    // so both steps run for every description.
    assets.BuildBuiltin(builtin != document.MemberEnd() ? &builtin->value : nullptr);
    assets.Build(described != document.MemberEnd() ? &described->value : nullptr, managers.resources, bundles);
    // A prefab goes into the resources, its bundle, or else with the first scene's assets, as the
    // other assets do; a field names it as it names an asset, {"asset": PATH}.
    std::map<std::string, Object*> prefabRoots;
    // Kept in a variable because the loop passes its characters as a file name, and they have to
    // outlive the expression that chooses the file.
    const std::string firstSceneAssets = SharedAssetsFileName(0);
    for (const PrefabDescription& prefab : description.prefabs)
    {
        // True only when the path begins with the resources folder: a search backwards from
        // position 0 can match nowhere else. This test wins over the bundle when the file is
        // chosen.
        const bool inResources = prefab.path.rfind(kResourcesFolder, 0) == 0;
        const char* bundleFile = bundles.FileOf(prefab.path);
        objects.AddRoots({prefab.root},
                         inResources             ? kGameDataResourceFile
                         : bundleFile != nullptr ? bundleFile
                                                 : firstSceneAssets.c_str(),
                         description.file);
        // A prefab that produced no root has nothing to register, and LastRoots()[0] below needs
        // at least one element.
        if (objects.LastRoots().empty())
            continue;
        prefabRoots[prefab.path] = objects.LastRoots()[0];
        // Registered under its path before any field is filled, so an object of an earlier scene
        // can name a prefab that is built only here.
        references.AddAsset(prefab.path, *objects.LastRoots()[0], "prefabs." + prefab.path);
        // The resource is listed by its path inside the resources folder, so the folder's own name
        // is cut off the front.
        if (inResources && managers.resources != nullptr)
            ListResource(*managers.resources, prefab.path.substr(std::strlen(kResourcesFolder)),
                         *objects.LastRoots()[0]);
    }
    assets.CompleteScriptAssets();
    DescribeLightPrePassShader(managers.graphics, document, references, faults);
    // Fields wait until here because they may name any asset or prefab, including ones made after
    // the object that holds the field.
    objects.FillFields(references);
    // Activation follows the filling, so the marked objects become active with their described
    // values and not with the defaults.
    objects.ActivateMarked();
    // Lightmaps name texture assets, so they are described once the assets are known.
    const ResolveDescribedReference resolveAsset = [&](const rapidjson::Value& reference, const char* type,
                                                       const std::string& path, int32_t& instanceID) {
        return references.Resolve(reference, type, path, instanceID);
    };
    // A second pass over the scenes, choosing each scene's document by the same rule as the first
    // pass. The two choices have to agree, or a scene's lightmaps would come from another document
    // than its objects.
    for (size_t i = 0; i < description.scenes.size(); ++i)
    {
        const SceneFileDescription* file = i < description.sceneFiles.size() ? &description.sceneFiles[i] : nullptr;
        const bool apart = file != nullptr && !file->file.empty();
        const rapidjson::Value* sceneJson = apart    ? file->document.get()
                                            : i == 0 ? description.document.get()
                                                     : nullptr;
        if (sceneJson == nullptr || !sceneJson->IsObject() || !sceneJson->HasMember("lightmapSettings"))
            continue;
        faults.SetFile(apart ? file->path : description.file);
        const rapidjson::Value& lightmapSettings = (*sceneJson)["lightmapSettings"];
        // Realtime lighting is read only for a scene whose lightmap settings were made, since it
        // is stored into that object.
        if (!AddDescribedLightmapSettings(writer, lightmapSettings, "lightmapSettings", SceneFileName(i).c_str(),
                                          resolveAsset, faults) ||
            !lightmapSettings.HasMember("realtimeGI"))
            continue;
        // Finds the settings that were just made as the last object of the scene's file. This
        // depends on ObjectsIn keeping the order of placing and on nothing else being placed in
        // that file after them; the cast gives null if the last object is of another class.
        auto* made = dynamic_cast<LightmapSettings*>(writer.ObjectsIn(SceneFileName(i)).back());
        if (made == nullptr)
            continue;
        // The systems name the scene's own renderers.
        references.SetObjects(objects.ObjectsOf(SceneFileName(i)));
        AddDescribedRealtimeGI(writer, *made, lightmapSettings["realtimeGI"], "lightmapSettings.realtimeGI",
                               description.scenes[i], resolveAsset, faults);
        // Withdrawn at once, so that later references cannot reach the objects of this scene.
        references.SetObjects(nullptr);
    }
    faults.SetFile(description.file);
    // Looks a path up among the prefabs first and then among the described assets, giving the
    // prefab's root object in the first case. The bundles and the game configuration both find
    // their objects through it.
    const FindBuiltObject findObject = [&](const std::string& path) -> Object* {
        const auto prefab = prefabRoots.find(path);
        return prefab != prefabRoots.end() ? prefab->second : references.FindAsset(path);
    };
    bundles.Complete(findObject);
    // The check waits until the whole description has been read, so one run can report many
    // faults. It stands before the first WriteFile, which is why a faulty description leaves no
    // half-written data files.
    if (!faults.Empty())
    {
        SetManagerInSlot(kScriptingManagerSlot, nullptr);
        return false;
    }
    if (!AddBuiltinFont(writer, engineShaders, faults) || !AddBuiltinLightMeshes(writer))
        return false;
    // The player sends pointer messages every frame only when a script of the content receives them.
    if (managers.build != nullptr)
        managers.build->usesOnMouseEvents = std::any_of(scripts.begin(), scripts.end(), [](const auto& entry) {
            return entry.second != nullptr && KestrumEngine::SendMouseEvents::IsReceivedBy(*entry.first);
        });
    // Runs after the built-in font, whose material is the last thing here to be given the engine's
    // shaders, so that a shader stored for it is listed too.
    if (managers.shaderTable != nullptr)
        ListShaders(writer, *managers.shaderTable);
    // Either of the two texts is enough; with neither, the build goes on as if the step had
    // succeeded.
    const bool hasGameData = !description.gameDataJson.empty() || !description.gameConfigJson.empty();
    bool written = !hasGameData || AddGameData(writer, managers, *preload, description, findObject);
    std::vector<std::string> sceneFiles;
    std::vector<std::string> sharedFiles;
    for (size_t i = 0; i < description.scenes.size(); ++i)
    {
        sceneFiles.push_back(SceneFileName(i));
        sharedFiles.push_back(SharedAssetsFileName(i));
    }
    // Grouping can give an object another file and identifier. It therefore comes after the last
    // object is placed and before the first file is written; a file written earlier would still
    // refer to the old places.
    if (written)
        GroupSharedAssetsByScene(writer, sceneFiles, sharedFiles, kGameDataResourceFile);
    // The chain stops at the first failure, which leaves that failure's reason in error. The
    // resources file is written only if something was placed in it, and the built-in resources go
    // to disk under a name other than the one references use.
    written = written && writer.WriteFile(kGlobalManagersFileName) &&
              writer.WriteFile(kGlobalManagersPreloadFileName) &&
              writer.WriteFile(BuiltinResourceManager::kResourceFilePath, kBuiltinResourcesDiskFile) &&
              (!writer.HasFile(kGameDataResourceFile) || writer.WriteFile(kGameDataResourceFile)) &&
              writer.WriteResourceFiles();
    // Both files are written for each scene, even when nothing was placed in them; the serializer
    // then gets an empty list of objects.
    for (size_t i = 0; written && i < description.scenes.size(); ++i)
        written = writer.WriteFile(SceneFileName(i).c_str()) && writer.WriteFile(SharedAssetsFileName(i).c_str());
    written = written && bundles.Write(writer);
    // Emptied once the writing is done and before the writer goes out of scope with the script
    // manager it made.
    SetManagerInSlot(kScriptingManagerSlot, nullptr);
    return written;
}
