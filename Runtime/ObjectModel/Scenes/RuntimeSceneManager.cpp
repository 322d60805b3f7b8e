/*
 * Owns the scene records and takes them through creation, loading, integration and unloading,
 * while one active scene has its per-scene managers installed in the global slots. Calls to
 * BeginSceneIntegration and EndSceneIntegration must be paired, because the stack between them
 * decides which scene new roots join. The load state gates the other steps: only a loaded scene
 * can become active, and UnloadScene and UnloadAllScenes both leave a scene alone while it is
 * loading.
 */
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/Object.h"

#include <cstring>
#include <string>

using Kestrum::Component;
using Kestrum::GameObject;

namespace
{
RuntimeSceneManager* s_SceneManager = nullptr;

void CreateSceneManager(void*)
{
    s_SceneManager = KS_NEW(RuntimeSceneManager, MemoryLabel::SceneManager)();
}

void DestroySceneManager(void*)
{
    KS_DELETE(s_SceneManager, MemoryLabel::SceneManager);
    s_SceneManager = nullptr;
}

// The static initialiser only registers the two functions. The pointer stays null until
// CreateSceneManager has run, so GetSceneManager can return null early on.
const int s_SceneManagerRegistration =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, &CreateSceneManager, &DestroySceneManager, 2, nullptr);

constexpr int32_t kLevelGameManagerClassID = 3;
constexpr size_t kNotFound = static_cast<size_t>(-1);

// Handles come from the allocator of run-time instance IDs, so a scene handle does not coincide
// with the ID of an object created at run time. The allocator is called under the object lock.
int32_t NewSceneHandle()
{
    LockObjectCreation();
    const int32_t handle = AllocateRuntimeInstanceID();
    UnlockObjectCreation();
    return handle;
}

int32_t HandleOf(const Scene* scene)
{
    return scene != nullptr ? scene->GetHandle() : 0;
}
}

RuntimeSceneManager* GetSceneManager()
{
    return s_SceneManager;
}

RuntimeSceneManager::RuntimeSceneManager()
    : m_Scenes(MemoryLabel::DynamicArray),
      m_ActiveScene(nullptr),
      m_IntegrationStack(MemoryLabel::SceneManager),
      m_DontDestroyOnLoad(MemoryLabel::DynamicArray)
{
    SetSceneRootProvider(this);
}

RuntimeSceneManager::~RuntimeSceneManager()
{
    // Removes the provider only if it is still this manager, so one installed since then stays in
    // place.
    if (GetSceneRootProvider() == this)
        SetSceneRootProvider(nullptr);
    for (Scene* scene : m_Scenes)
        KS_DELETE(scene, MemoryLabel::SceneManager);
}

Scene* RuntimeSceneManager::NewScene(const char* path, const char* sharedAssetsFile, const SceneIdentifier& identifier,
                                     int32_t buildIndex, SceneLoadState state)
{
    Scene* scene = KS_NEW(Scene, MemoryLabel::SceneManager)(NewSceneHandle(), path, sharedAssetsFile, identifier,
                                                            buildIndex, state);
    m_Scenes.push_back(scene);
    return scene;
}

AsyncOperation* RuntimeSceneManager::CreateSceneForLoading(const char* scenePath, const char* dataFile,
                                                           const char* sharedAssetsFile,
                                                           const SceneIdentifier& identifier, int32_t buildIndex,
                                                           SceneLoadMode mode, bool mustCompleteNextFrame,
                                                           Scene** scene)
{
    // The record is listed and handed out before the loader is checked. Without a loader the
    // caller gets a null operation but still a scene in state kNotLoaded, which UnloadScene can
    // remove.
    Scene* created = NewScene(scenePath, sharedAssetsFile, identifier, buildIndex, SceneLoadState::kNotLoaded);
    if (scene != nullptr)
        *scene = created;
    SceneLoader* loader = GetSceneLoader();
    KS_ERROR_RETURN_IF(loader == nullptr, nullptr, "Scene '%s' can't be loaded before the loading pipeline starts.",
                       scenePath);
    // Set before queuing, so the scene already counts as loading when the loader receives it, and
    // UnloadAllScenes spares it.
    created->SetLoadState(SceneLoadState::kLoading);
    return loader->QueueSceneLoad(*created, dataFile, mode, mustCompleteNextFrame);
}

Scene* RuntimeSceneManager::LoadSceneSynchronously(const char* scenePath, const char* dataFile,
                                                   const char* sharedAssetsFile, const SceneIdentifier& identifier,
                                                   int32_t buildIndex, SceneLoadMode mode)
{
    Scene* scene = nullptr;
    AsyncOperation* operation =
        CreateSceneForLoading(scenePath, dataFile, sharedAssetsFile, identifier, buildIndex, mode, true, &scene);
    // The record is returned even though no load was queued, so a non-null result does not prove
    // that the scene is loaded.
    if (operation == nullptr)
        return scene;
    GetSceneLoader()->WaitForAllAsyncOperationsToComplete();
    operation->Release();
    return scene;
}

Scene* RuntimeSceneManager::CreateEmptyScene()
{
    // With no file to read, the scene starts as kLoaded, which lets SetActiveScene accept it at
    // once.
    Scene* scene = NewScene("", "", SceneIdentifier{}, -1, SceneLoadState::kLoaded);
    // With no loaded objects to choose from, the per-scene managers are produced fresh with
    // default values.
    AttachPerSceneManagers(*scene, nullptr, 0);
    return scene;
}

Scene* RuntimeSceneManager::CreateAndActivateEmptyScene()
{
    Scene* scene = CreateEmptyScene();
    SetActiveScene(scene);
    return scene;
}

bool RuntimeSceneManager::CanLoadSceneFromAssetBundle(const char* path, CoreString& mappedPath) const
{
    const AssetBundleScenePathLookup lookup = GetAssetBundleScenePathLookup();
    // The output is overwritten in either case. Without a lookup function it is empty, which means
    // that no bundle provides the scene.
    mappedPath = lookup != nullptr ? lookup(path) : CoreString();
    return !mappedPath.empty();
}

bool RuntimeSceneManager::ResolveSceneToLoad(const char* pathOrName, int32_t buildIndex, SceneToLoad& result)
{
    result = SceneToLoad();
    SceneBuildList* buildList = GetSceneBuildList();
    const int32_t sceneCount = buildList != nullptr ? buildList->GetSceneCount() : 0;
    // Index -1 selects the search by path or name, in which a bundle scene wins over one in the
    // build list.
    if (buildIndex == -1)
    {
        CoreString bundleScene;
        if (CanLoadSceneFromAssetBundle(pathOrName, bundleScene))
        {
            result.path = bundleScene;
            result.dataFile = bundleScene;
            result.sharedAssetsFile = bundleScene;
            result.sharedAssetsFile += ".sharedAssets";
            return true;
        }
        const int32_t index = buildList != nullptr ? buildList->GetSceneIndex(pathOrName) : -1;
        if (index >= 0 && index < sceneCount)
        {
            result.path = buildList->GetScenePath(index);
            result.dataFile = buildList->GetSceneDataFile(index);
            result.buildIndex = index;
        }
    }
    else
    {
        // Any other negative index (a script's LoadScene(-5)) names no scene and gets the message
        // below rather than indexing the lists.
        result.buildIndex = buildIndex;
        // Also covers a missing build list: the count is then 0, so index 0 or higher returns here
        // before buildList is used. This failure is silent, unlike the one below.
        if (buildIndex >= sceneCount)
            return false;
        if (buildIndex >= 0)
        {
            result.path = buildList->GetScenePath(buildIndex);
            result.dataFile = buildList->GetSceneDataFile(buildIndex);
        }
    }
    if (result.path.empty() && result.dataFile.empty())
    {
        ErrorStringF("Scene '%s' (%d) couldn't be loaded because it has not been added to the build settings or the "
                     "AssetBundle has not been loaded.\nTo add a scene to the build settings use the menu File->Build "
                     "Settings...",
                     pathOrName, buildIndex);
        result = SceneToLoad();
        return false;
    }
    char sharedAssetsFile[64];
    // Build index 3 gives "sharedobjects3.assets". Even the longest int makes only 31 characters,
    // so the buffer does not truncate the name.
    snprintf(sharedAssetsFile, sizeof(sharedAssetsFile), "sharedobjects%d.assets", result.buildIndex);
    result.sharedAssetsFile = sharedAssetsFile;
    return true;
}

void RuntimeSceneManager::BeginSceneIntegration(Scene& scene)
{
    m_IntegrationStack.push_back(&scene);
}

void RuntimeSceneManager::AttachPerSceneManagers(Scene& scene, const LoadedSceneObject* objects, size_t count)
{
    // Zero marks an unfilled slot in the loop below, so every slot is cleared first.
    for (int slot = kFirstPerSceneManagerSlot; slot < kFirstPerSceneManagerSlot + kPerSceneManagerCount; ++slot)
        scene.SetManagerInstanceID(slot, 0);
    for (int slot = kFirstPerSceneManagerSlot; slot < kFirstPerSceneManagerSlot + kPerSceneManagerCount; ++slot)
    {
        const int32_t classID = GetManagerSlotClassID(slot);
        if (classID == -1)
            continue;
        for (size_t i = 0; i < count; ++i)
        {
            if (objects[i].classID != classID)
                continue;
            // The first manager accepted for a slot keeps it; further objects of that class are
            // reported and ignored.
            if (scene.GetManagerInstanceID(slot) != 0)
            {
                ErrorStringF("Multiple managers are loaded of type: %s", ClassRegistry::ClassIDToName(classID));
                continue;
            }
            Object* object = InstanceIDToObject(objects[i].instanceID);
            const bool isManager =
                object != nullptr && ClassRegistry::IsDerivedFrom(object->GetClassID(), kLevelGameManagerClassID);
            // An object that is gone or is no level manager leaves the slot at 0, so a later match
            // or the default below can still fill it.
            scene.SetManagerInstanceID(slot, isManager ? objects[i].instanceID : 0);
        }
        if (scene.GetManagerInstanceID(slot) != 0)
            continue;
        Object* manager = ClassRegistry::Produce(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
        if (manager == nullptr)
            continue;
        // No stored data was read into this manager, so Reset runs before the awake call.
        manager->Reset();
        manager->AwakeFromLoad(0);
        manager->SetName(ClassRegistry::ClassIDToName(classID));
        scene.SetManagerInstanceID(slot, manager->GetInstanceID());
    }
}

void RuntimeSceneManager::InstallPerSceneManagers(Scene& scene)
{
    for (int slot = kFirstPerSceneManagerSlot; slot < kFirstPerSceneManagerSlot + kPerSceneManagerCount; ++slot)
    {
        // A slot for which this scene has no manager keeps what it held.
        if (Object* manager = scene.GetManager(slot))
            SetManagerInSlot(slot, manager);
    }
}

void RuntimeSceneManager::EndSceneIntegration()
{
    KS_ASSERT(!m_IntegrationStack.empty());
    Scene* scene = m_IntegrationStack.back();
    m_IntegrationStack.resize_uninitialized(m_IntegrationStack.size() - 1);
    // The state has to change before SetActiveScene, which refuses a scene that is not loaded. A
    // scene becomes active here only when there is no active one.
    scene->SetLoadState(SceneLoadState::kLoaded);
    if (m_ActiveScene == nullptr)
        SetActiveScene(scene);
}

Scene* RuntimeSceneManager::FindSceneByHandle(int32_t handle)
{
    for (Scene* scene : m_Scenes)
    {
        if (scene->GetHandle() == handle)
            return scene;
    }
    return nullptr;
}

Scene* RuntimeSceneManager::FindSceneByBuildIndex(int32_t buildIndex)
{
    for (Scene* scene : m_Scenes)
    {
        // The first match in list order wins. Index -1 finds a scene without a build index, such
        // as one from CreateEmptyScene.
        if (scene->GetBuildIndex() == buildIndex)
            return scene;
    }
    return nullptr;
}

Scene* RuntimeSceneManager::FindSceneByPathOrName(const char* text)
{
    for (Scene* scene : m_Scenes)
    {
        if (StrICmp(scene->GetName().c_str(), text) == 0)
            return scene;
    }
    return nullptr;
}

Scene* RuntimeSceneManager::GetActiveScene()
{
    if (m_ActiveScene != nullptr)
        return m_ActiveScene;
    // While the first scene integrates none is active yet, so the innermost integrating scene
    // stands in.
    return !m_IntegrationStack.empty() ? m_IntegrationStack.back() : nullptr;
}

Scene* RuntimeSceneManager::GetMostRecentlyAddedScene()
{
    // Roots awoken while a scene integrates belong to that scene, even when a later load was
    // requested meanwhile (a scene asked for from a Start of the scene before it).
    if (!m_IntegrationStack.empty())
        return m_IntegrationStack.back();
    return !m_Scenes.empty() ? m_Scenes.back() : GetActiveScene();
}

bool RuntimeSceneManager::SetActiveScene(Scene* scene)
{
    if (scene == nullptr || !scene->IsLoaded() || scene == m_ActiveScene)
        return false;
    Scene* previous = m_ActiveScene;
    // Stored before the callback, so a listener that asks for the active scene already gets the
    // new one. The previous handle is passed as 0 when there was no active scene.
    m_ActiveScene = scene;
    InstallPerSceneManagers(*scene);
    GetEngineCallbackRegistry().activeSceneChanged.Invoke(HandleOf(previous), scene->GetHandle());
    return true;
}

size_t RuntimeSceneManager::IndexOf(const Scene* scene) const
{
    // Compares addresses without reading through the argument, so UnloadScene can turn down null
    // or an unlisted pointer before it uses it.
    for (size_t i = 0; i < m_Scenes.size(); ++i)
    {
        if (m_Scenes[i] == scene)
            return i;
    }
    return kNotFound;
}

void RuntimeSceneManager::RemoveAndFree(size_t index)
{
    Scene* scene = m_Scenes[index];
    // Leaves the list before it is freed, so the list holds no dangling pointer. The active scene
    // is not adjusted here: callers must have replaced it.
    m_Scenes.erase(m_Scenes.begin() + index);
    KS_DELETE(scene, MemoryLabel::SceneManager);
}

void RuntimeSceneManager::DestroyManagers(Scene& scene)
{
    for (int slot = kFirstPerSceneManagerSlot; slot < kFirstPerSceneManagerSlot + kPerSceneManagerCount; ++slot)
    {
        if (Object* manager = scene.GetManager(slot))
            DeleteObjectImmediately(manager);
        // Cleared even when the manager was already gone, so no stale ID stays in the record.
        scene.SetManagerInstanceID(slot, 0);
    }
}

bool RuntimeSceneManager::UnloadScene(Scene* scene)
{
    const size_t index = IndexOf(scene);
    if (index == kNotFound)
        return false;
    if (scene->GetLoadState() == SceneLoadState::kNotLoaded)
    {
        RemoveAndFree(index);
        return true;
    }
    if (scene->GetLoadState() == SceneLoadState::kLoading)
        return false;

    Scene* otherLoaded = nullptr;
    // The first other loaded scene in list order takes over if the active scene goes. Without one
    // the unload is refused, so this method does not remove the last loaded scene.
    for (Scene* candidate : m_Scenes)
    {
        if (candidate != scene && candidate->IsLoaded())
        {
            otherLoaded = candidate;
            break;
        }
    }
    if (otherLoaded == nullptr)
    {
        WarningStringF("Unloading the last scene %s(build index: %d), is not supported. Please use "
                       "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another scene.",
                       scene->GetPath().c_str(), scene->GetBuildIndex());
        return false;
    }
    // Done while the old scene still exists, because SetActiveScene reads its handle for the
    // listeners.
    if (scene == m_ActiveScene)
        SetActiveScene(otherLoaded);

    List<Transform>& roots = scene->GetRootTransforms();
    // Each pass has to take the front root off the list, or the loop would not end.
    while (!roots.empty())
    {
        Transform* root = roots.front().GetData();
        GameObject* gameObject = root->GetGameObjectPtr();
        if (gameObject == nullptr || gameObject->IsDestroying() || gameObject->IsActivating())
        {
            // Nothing more can be done for it here: it only leaves the scene.
            RemoveRootTransform(*root);
            continue;
        }
        // A deleted root leaves the list itself; one whose destruction was refused is only unlinked.
        const int32_t rootID = root->GetInstanceID();
        // The call may free the root, so its ID was read beforehand. Afterwards the pointer is
        // used only if the ID still leads to the same object.
        DestroyGameObjectHierarchy(*gameObject);
        if (InstanceIDToObject(rootID) == root)
            RemoveRootTransform(*root);
    }
    GetEngineCallbackRegistry().sceneUnloading.Invoke(scene->GetHandle());
    DestroyManagers(*scene);
    scene->SetLoadState(SceneLoadState::kNotLoaded);
    // Looked up again, because destruction and callbacks can run code that changes the list and
    // makes the earlier index stale.
    RemoveAndFree(IndexOf(scene));
    return true;
}

void RuntimeSceneManager::UnloadAllScenes()
{
    // Listeners hear of every loaded scene before the first one is torn down.
    for (Scene* scene : m_Scenes)
    {
        if (scene->IsLoaded())
            GetEngineCallbackRegistry().sceneUnloading.Invoke(scene->GetHandle());
    }
    size_t kept = 0;
    for (Scene* scene : m_Scenes)
    {
        if (scene->GetLoadState() == SceneLoadState::kLoading)
        {
            // Kept scenes move forward in place. The write position never passes the read
            // position, so no unread entry is lost: with A loaded, B loading and C loaded, B ends
            // at index 0 and the list shrinks to 1.
            m_Scenes[kept++] = scene;
            continue;
        }
        if (scene->IsLoaded())
        {
            DestroyManagers(*scene);
            // Roots are only unlinked here; unlike UnloadScene, this does not destroy their game
            // objects.
            scene->DetachAllRoots();
        }
        KS_DELETE(scene, MemoryLabel::SceneManager);
    }
    m_Scenes.resize_uninitialized(kept);
    // With no active scene left, the next scene to finish integration becomes active.
    m_ActiveScene = nullptr;
}

void RuntimeSceneManager::MergeScenes(Scene* source, Scene* destination)
{
    List<Transform>& roots = source->GetRootTransforms();
    // The scene pointers change while the roots are still in the source list; after the append
    // they could not be told from the destination's own roots.
    for (ListNode<Transform>& node : roots)
        node.GetData()->SetScene(destination);
    destination->GetRootTransforms().append(roots);
    // The source has no roots left by now, so unloading it does not destroy the moved objects.
    UnloadScene(source);
}

bool RuntimeSceneManager::DontDestroyOnLoad(Object* object)
{
    GameObject* target = nullptr;
    if (object != nullptr && ClassRegistry::IsDerivedFrom(object->GetClassID(), GameObject::kClassID))
        target = static_cast<GameObject*>(object);
    else if (object != nullptr && ClassRegistry::IsDerivedFrom(object->GetClassID(), Component::kClassID))
        target = static_cast<Component*>(object)->GetGameObjectPtr();
    Transform* transform = target != nullptr ? target->QueryTransform() : nullptr;
    // A game object without a transform is accepted, since it has no parent.
    if (target == nullptr || (transform != nullptr && transform->GetParent() != nullptr))
    {
        WarningStringF("DontDestroyOnLoad only work for root GameObjects or components on root GameObjects.");
        return false;
    }
    m_DontDestroyOnLoad.push_back(target->GetInstanceID());
    // Off the root list, the object is out of reach of UnloadScene, which destroys what that list
    // holds.
    if (transform != nullptr)
        RemoveRootTransform(*transform);
    return true;
}

void RuntimeSceneManager::CollectDontDestroyOnLoadObjects(dynamic_array<int32_t>& instanceIDs)
{
    for (size_t i = 0; i < m_DontDestroyOnLoad.size();)
    {
        const int32_t instanceID = m_DontDestroyOnLoad[i];
        if (InstanceIDToObject(instanceID) == nullptr)
        {
            // The last entry fills the gap and i stays put so that this entry is tested next: with
            // 10 gone, [10, 20, 30] becomes [30, 20]. The order of the list is not preserved.
            m_DontDestroyOnLoad[i] = m_DontDestroyOnLoad.back();
            m_DontDestroyOnLoad.resize_uninitialized(m_DontDestroyOnLoad.size() - 1);
            continue;
        }
        instanceIDs.push_back(instanceID);
        ++i;
    }
}
