#include "Tools/kestrum-datagen/DataFolderBuilder.h"

#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Scripts/CorvaneManager.h"
#include "Runtime/Serialization/Files/SerializedFileWriter.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialization/Resources/GlobalManagers.h"
#include "Runtime/Serialization/Resources/PreloadData.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/TextRendering/Font.h"
#include "Tools/kestrum-datagen/DataFolderNameSpace.h"
#include "Tools/kestrum-datagen/GameDataAssets.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace
{
constexpr const char* kFirstSceneFile = "level0";
constexpr const char* kFirstSceneSharedAssets = "sharedobjects0.assets";
constexpr int64_t kPreloadDataLocalIdentifier = 1;
// The built-in default font: its local identifier in the built-in resource file, and the outline
// font it carries (from fonts-dejavu-core) under its family name.
constexpr int64_t kBuiltinFontLocalIdentifier = 10102;
// Where the player reads the built-in resources: beside the other data files, whatever path their
// references name.
constexpr const char* kBuiltinResourcesDiskFile = "kestrum default resources";
constexpr const char* kBuiltinFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBuiltinFontFamily = "DejaVu Sans";
constexpr int32_t kBuiltinFontSize = 16;

struct PlacedObject
{
    Object* object;
    int64_t localIdentifier;
};

class DataFolderWriter
{
public:
    DataFolderWriter(const std::string& folder, std::string& error) : m_Folder(folder), m_Error(error) {}

    template<class T>
    T* Make(int32_t classID)
    {
        Object* object = ClassRegistry::Produce(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
        if (object != nullptr)
            object->Reset();
        return static_cast<T*>(object);
    }

    void Place(Object& object, const char* fileName, int64_t localIdentifier)
    {
        m_Names.Place(object.GetInstanceID(), fileName, localIdentifier);
        m_Files[fileName].push_back(PlacedObject{&object, localIdentifier});
    }

    // The next free local identifier of the file.
    int64_t NextLocalIdentifier(const char* fileName) { return static_cast<int64_t>(m_Files[fileName].size()) + 1; }

    bool Fail(const std::string& what)
    {
        m_Error = what;
        return false;
    }

    // Writes the file with its placed objects (none is an empty file), on disk under its own name
    // or the one given.
    bool WriteFile(const char* fileName, const char* diskName = nullptr)
    {
        m_Names.BeginFile(fileName);
        SerializedFileWriter writer;
        // Script behaviours lay out their fields by script, so each script has a type of its own.
        std::map<std::pair<int32_t, int32_t>, int32_t> typeKeys;
        for (const PlacedObject& placed : m_Files[fileName])
        {
            Object& object = *placed.object;
            const int32_t classID = object.GetDynamicClassID();
            const auto* behaviour = dynamic_cast<const CorvaneBehaviour*>(&object);
            const std::pair<int32_t, int32_t> typeOf(classID,
                                                     behaviour != nullptr ? behaviour->GetScriptInstanceID() : 0);
            auto key = typeKeys.find(typeOf);
            if (key == typeKeys.end())
                key = typeKeys.emplace(typeOf, writer.AddType(SerializedFileType::Of(object))).first;
            SerializedFileObject stored;
            stored.pathID = placed.localIdentifier;
            stored.typeID = key->second;
            stored.classID = static_cast<uint16_t>(classID);
            stored.data = StreamedDataOf(object, kReferencesAsFileAndPathID);
            writer.AddObject(stored);
        }
        for (const std::string& external : m_Names.GetExternals())
        {
            SerializedFileExternal reference;
            reference.pathName = external;
            writer.AddExternal(reference);
        }
        return WriteBytes(diskName != nullptr ? diskName : fileName, writer.Write());
    }

private:
    bool WriteBytes(const char* fileName, const SerializedFileBytes& bytes)
    {
        const std::string path = AppendPathName(m_Folder, fileName);
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return Fail("cannot create " + path + ": " + std::strerror(errno));
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        const bool closed = std::fclose(file) == 0;
        return (written && closed) || Fail("cannot write " + path + ": " + std::strerror(errno));
    }

    std::string m_Folder;
    std::string& m_Error;
    DataFolderNameSpace m_Names;
    std::map<std::string, std::vector<PlacedObject>> m_Files;
};

void ConfigureManager(Object& manager, int slot, const SceneDescription& description)
{
    if (slot == kBuildSettingsSlot)
    {
        BuildSettings& build = static_cast<BuildSettings&>(manager);
        for (const std::string& scene : description.scenes)
            build.scenes.emplace_back(scene.c_str());
        build.m_Version = CoreString(description.version.c_str());
    }
    else if (slot == kTagManagerSlot)
    {
        TagManager& tags = static_cast<TagManager&>(manager);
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
}

// The managers the rest of the build fills in.
struct BuiltManagers
{
    TagManager* tags = nullptr;
    CorvaneManager* scripts = nullptr;
    ResourceManager* resources = nullptr;
};

// Every slot this build has a class for, configured from the description.
BuiltManagers MakeManagers(DataFolderWriter& writer, const SceneDescription& description)
{
    BuiltManagers managers;
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        const int32_t classID = GetManagerSlotClassID(slot);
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
        writer.Place(*manager, kGlobalManagersFileName, slot + 1);
    }
    return managers;
}

class SceneBuilder
{
public:
    SceneBuilder(DataFolderWriter& writer, const TagManager& tags) : m_Writer(writer), m_Tags(tags) {}

    bool Add(const GameObjectDescription& description, Transform* parent)
    {
        Kestrum::GameObject* gameObject = m_Writer.Make<Kestrum::GameObject>(Kestrum::GameObject::kClassID);
        Transform* transform = m_Writer.Make<Transform>(Transform::kClassID);
        gameObject->SetName(description.name.c_str());
        const uint32_t tag = m_Tags.StringToTag(CoreString(description.tag.c_str()));
        if (tag == TagManager::kUndefinedTag)
            return m_Writer.Fail("game object \"" + description.name + "\": unknown tag \"" + description.tag + "\"");
        const int32_t layer = m_Tags.NameToLayer(CoreString(description.layer.c_str()));
        if (layer < 0)
            return m_Writer.Fail("game object \"" + description.name + "\": unknown layer \"" + description.layer +
                                 "\"");
        gameObject->SetTag(static_cast<uint16_t>(tag));
        gameObject->SetLayer(static_cast<uint32_t>(layer));
        gameObject->AddComponentInternal(transform);
        transform->SetLocalPosition(
            Vector3f(description.position[0], description.position[1], description.position[2]));
        transform->SetLocalScale(Vector3f(description.scale[0], description.scale[1], description.scale[2]));
        if (parent != nullptr)
            transform->SetParent(parent, false);
        m_Writer.Place(*gameObject, kFirstSceneFile, m_Writer.NextLocalIdentifier(kFirstSceneFile));
        m_Writer.Place(*transform, kFirstSceneFile, m_Writer.NextLocalIdentifier(kFirstSceneFile));
        if (description.hasCamera)
            AddCamera(*gameObject, description.camera);
        if (description.active)
            m_Active.push_back(gameObject);
        for (const GameObjectDescription& child : description.children)
        {
            if (!Add(child, transform))
                return false;
        }
        return true;
    }

    // Marks the active game objects once the hierarchy stands.
    void ActivateMarked()
    {
        for (Kestrum::GameObject* gameObject : m_Active)
            gameObject->Activate();
    }

private:
    void AddCamera(Kestrum::GameObject& gameObject, const CameraDescription& description)
    {
        Camera* camera = m_Writer.Make<Camera>(Camera::kClassID);
        camera->Reset();
        camera->SetDepth(description.depth);
        camera->SetClearFlags(description.clearFlags);
        const float* c = description.background;
        camera->SetBackgroundColor(ColorRGBAf(c[0], c[1], c[2], c[3]));
        camera->SetOrthographic(description.orthographic);
        camera->SetOrthographicSize(description.orthographicSize);
        const float* v = description.viewport;
        camera->SetNormalizedViewportRect(Rectf(v[0], v[1], v[2], v[3]));
        camera->SetCullingMask(description.cullingMask);
        gameObject.AddComponentInternal(camera);
        m_Writer.Place(*camera, kFirstSceneFile, m_Writer.NextLocalIdentifier(kFirstSceneFile));
    }

    DataFolderWriter& m_Writer;
    const TagManager& m_Tags;
    std::vector<Kestrum::GameObject*> m_Active;
};

// The built-in resource file with its default font, "Arial.ttf" in the built-in table.
bool AddBuiltinFont(DataFolderWriter& writer)
{
    std::ifstream file(kBuiltinFontFile, std::ios::binary);
    const std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (data.empty())
        return writer.Fail(std::string("cannot read the built-in font's outlines from ") + kBuiltinFontFile);
    auto* font = writer.Make<TextRenderingPrivate::Font>(TextRenderingPrivate::Font::kClassID);
    if (font == nullptr)
        return writer.Fail("this build has no font class");
    font->SetName("Arial");
    font->m_ConvertCase = FontLayout::kDynamicConvertCase;
    font->m_FontSize = kBuiltinFontSize;
    font->m_FontData.assign(data.data(), data.data() + data.size());
    font->m_FontNames.push_back(CoreString(kBuiltinFontFamily));
    writer.Place(*font, BuiltinResourceManager::kResourceFilePath, kBuiltinFontLocalIdentifier);
    return true;
}

// The game data's and the configuration's assets in the resources, their scripts in the managers'
// preload file; what loads with the managers is listed by their preload data. The script manager
// is the engine's only while the assets are made.
bool AddGameData(DataFolderWriter& writer, const BuiltManagers& managers, PreloadData& preload,
                 const SceneDescription& description)
{
    if (managers.scripts == nullptr || managers.resources == nullptr)
        return writer.Fail("this build has no script manager or resource manager for the game data");
    std::string reason;
    const bool built = BuildGameDataAssets(
        description.gameDataJson, description.gameConfigJson, *managers.scripts, *managers.resources,
        kGlobalManagersPreloadFileName,
        [&](Object& object, const char* fileName, GameDataLoadTime loadTime) {
            writer.Place(object, fileName, writer.NextLocalIdentifier(fileName));
            if (loadTime == GameDataLoadTime::kWithManagers)
                preload.m_Assets.push_back(PPtr<Object>(object.GetInstanceID()));
        },
        reason);
    return built || writer.Fail(reason);
}
}

bool BuildDataFolder(const SceneDescription& description, const std::string& folder, std::string& error)
{
    DataFolderWriter writer(folder, error);
    const BuiltManagers managers = MakeManagers(writer, description);
    if (managers.tags == nullptr)
        return writer.Fail("this build has no tag manager");
    PreloadData* preload = writer.Make<PreloadData>(PreloadData::kClassID);
    writer.Place(*preload, kGlobalManagersPreloadFileName, kPreloadDataLocalIdentifier);

    SceneBuilder scene(writer, *managers.tags);
    for (const GameObjectDescription& root : description.objects)
    {
        if (!scene.Add(root, nullptr))
            return false;
    }
    scene.ActivateMarked();
    if (!AddBuiltinFont(writer))
        return false;
    const bool hasGameData = !description.gameDataJson.empty() || !description.gameConfigJson.empty();
    const bool written = (!hasGameData || AddGameData(writer, managers, *preload, description)) &&
                         writer.WriteFile(kGlobalManagersFileName) &&
                         writer.WriteFile(kGlobalManagersPreloadFileName) && writer.WriteFile(kFirstSceneFile) &&
                         writer.WriteFile(kFirstSceneSharedAssets) &&
                         writer.WriteFile(BuiltinResourceManager::kResourceFilePath, kBuiltinResourcesDiskFile) &&
                         (!hasGameData || writer.WriteFile(kGameDataResourceFile));
    if (hasGameData)
        SetManagerInSlot(kScriptingManagerSlot, nullptr);
    return written;
}
