#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstdint>

class Object;
class Transform;

enum class SceneLoadState : int32_t
{
    kNotLoaded = 0,
    kLoading = 1,
    kLoaded = 2,
};

// The manager slots that belong to the active scene: 23 to 26.
constexpr int kFirstPerSceneManagerSlot = 23;
constexpr int kPerSceneManagerCount = 4;

// An opaque 16-byte value given when a scene is made.
struct SceneIdentifier
{
    uint8_t bytes[16];
};

// A scene of the running game: its handle, the paths it was loaded from, its build index, its load
// state, the instance IDs of its own managers (slots 23 to 26) and the list of its root transforms.
// Each root keeps its list node and a pointer to its scene (Transform.h). The runtime scene manager
// owns the scene records.
class Scene
{
public:
    // A nameless scene made at run time: handle 0, build index -1, loaded.
    Scene();
    Scene(int32_t handle, const char* path, const char* sharedAssetsFile, const SceneIdentifier& identifier,
          int32_t buildIndex, SceneLoadState state);
    // The roots still linked are detached; their scene pointers are left as they are.
    ~Scene() { DetachAllRoots(); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int32_t GetHandle() const { return m_Handle; }
    const CoreString& GetPath() const { return m_Path; }
    // The path's last component without its extension.
    const CoreString& GetName() const { return m_Name; }
    // A load by name keeps the name it was asked for.
    void SetName(const CoreString& name) { m_Name = name; }
    const CoreString& GetSharedAssetsFile() const { return m_SharedAssetsFile; }
    const SceneIdentifier& GetIdentifier() const { return m_Identifier; }
    int32_t GetBuildIndex() const { return m_BuildIndex; }
    SceneLoadState GetLoadState() const { return m_LoadState; }
    void SetLoadState(SceneLoadState state) { m_LoadState = state; }
    bool IsLoaded() const { return m_LoadState == SceneLoadState::kLoaded; }

    // The scene's manager for a slot of 23 to 26: its instance ID (0 for none), and the object it
    // resolves to (null for none).
    int32_t GetManagerInstanceID(int slot) const;
    void SetManagerInstanceID(int slot, int32_t instanceID);
    Object* GetManager(int slot) const;

    // Appends a transform that is not linked into a scene yet and points it at this scene; a
    // transform that is already linked is left unchanged.
    void AddRootTransform(Transform& transform);
    // Unlinks every root transform.
    void DetachAllRoots() { m_RootTransforms.clear(); }
    List<Transform>& GetRootTransforms() { return m_RootTransforms; }

private:
    static int ManagerIndex(int slot);

    int32_t m_Handle;
    CoreString m_Path;
    CoreString m_Name;
    CoreString m_SharedAssetsFile;
    SceneIdentifier m_Identifier;
    int32_t m_BuildIndex;
    SceneLoadState m_LoadState;
    int32_t m_Managers[kPerSceneManagerCount];
    List<Transform> m_RootTransforms;
};

// Unlinks the transform from its scene's root list when it is linked.
void RemoveRootTransform(Transform& transform);

// What the transform hierarchy asks of the runtime scene manager: which scene a new root joins. The
// scene manager installs itself with SetSceneRootProvider when it is created and removes itself
// (null) when it is destroyed; while none is installed no root is linked into a scene.
class SceneRootProvider
{
public:
    virtual ~SceneRootProvider() = default;
    // Where loaded roots go: the scene being integrated, else the most recently added scene (the
    // last of the scene list), else the active scene; null when there is none.
    virtual Scene* GetMostRecentlyAddedScene() = 0;
    // Where a transform made a root at run time goes: the active scene, else the most recently
    // added scene; null when there is neither.
    virtual Scene* GetActiveScene() = 0;
};

void SetSceneRootProvider(SceneRootProvider* provider);
SceneRootProvider* GetSceneRootProvider();
