#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

#include <utility>
#include <vector>

// What the build tools recorded about the built player, in manager slot 10: the scenes in build
// order, plugins to preload, content switches, the project's engine version, the class and script
// layout hashes the build was made with (asset-bundle compatibility) and the graphics APIs the
// player may use, in order of preference.
class BuildSettings : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = 141;
    static constexpr char kClassName[] = "BuildSettings";
    typedef GlobalGameManager Super;

    template<class T>
    using Vector = std::vector<T, stl_allocator<T, MemoryLabel::BaseObject>>;
    // Pairs ascending by key, searched by halving; sorted again after every read.
    typedef Vector<std::pair<int32_t, Hash128>> ClassHashes;
    typedef Vector<std::pair<Hash128, Hash128>> ScriptHashes;

    BuildSettings(MemoryLabel label, ObjectCreationMode mode);
    ~BuildSettings() override;

    // Rebuilds the level names and the numeric version; the mode is not used.
    void AwakeFromLoad(int32_t mode) override;
    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    // "level<index>"; empty for an index outside the scene list.
    CoreString GetLevelName(int32_t index) const;
    // The first scene whose file name (without folder and extension) or whose path without its
    // first folder and extension equals the name, ASCII case ignored; -1 when none does.
    int32_t GetSceneIndexFromName(const char* name) const;
    // All zero when the key is not recorded.
    Hash128 GetRuntimeClassHash(int32_t classID) const;
    Hash128 GetScriptHash(const Hash128& scriptKey) const;

    const Vector<CoreString>& GetScenes() const { return scenes; }
    const Vector<CoreString>& GetLevelNames() const { return levelNames; }
    uint32_t GetNumericVersion() const { return numericVersion; }

    Vector<CoreString> scenes;
    Vector<CoreString> preloadedPlugins;
    // Switches the build tools computed for the content. The reserved flags have no behaviour:
    // they are kept only so that the stored bytes read and write unchanged.
    bool reservedFlag1;
    bool reservedFlag2;
    bool reservedFlag3;
    bool reservedFlag4;
    bool reservedFlag5;
    bool reservedFlag6;
    bool hasShadows;
    bool hasSoftShadows;
    bool hasLocalLightShadows;
    bool reservedFlag7;
    bool enableDynamicBatching;
    bool isDebugBuild;
    bool usesOnMouseEvents;
    bool hasClusterRendering;
    CoreString m_Version;
    CoreString m_AuthToken;
    ClassHashes runtimeClassHashes;
    ScriptHashes scriptHashes;
    // Codes 16 Metal, 11 OpenGL ES 3, 8 OpenGL ES 2.
    std::vector<int32_t, stl_allocator<int32_t, MemoryLabel::DynamicArray>> m_GraphicsAPIs;

private:
    void SortHashes();

    // In memory only: one "level%d" per scene, and the packed form of m_Version.
    Vector<CoreString> levelNames;
    uint32_t numericVersion;
};

// The manager of slot 10, which must exist.
BuildSettings& GetBuildSettings();
// The manager of slot 10, or null before it is loaded.
BuildSettings* GetBuildSettingsIfAny();
