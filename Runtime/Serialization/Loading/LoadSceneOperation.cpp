/*
 * Loads one scene in two phases. On the loading thread, Perform reads the preload list, the
 * shared-asset file and the scene file, and collects the scene's own objects in m_AwakeQueue. On
 * the main thread, IntegrateTimeSliced drains the queues of the base class, after which
 * IntegrateMainThread replaces the loaded scenes if the mode asks for it and awakes the new scene
 * in one step. m_Scene becomes null once that is done, which tells the destructor that there is
 * nothing left to undo.
 */
#include "Runtime/Serialization/Loading/LoadSceneOperation.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/IAudio.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/Scenes/UnloadLoadedScenes.h"
#include "Runtime/Serialization/Lifetime/CollectReferencedObjects.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"
#include "Runtime/Serialization/Resources/PreloadData.h"

#include <algorithm>

namespace
{
constexpr int32_t kGlobalGameManagerClassID = 6;
constexpr int32_t kMaterialClassID = 21;
constexpr int32_t kTextureClassID = 27;
constexpr int32_t kMeshClassID = 43;
constexpr int32_t kAnimationClipClassID = 74;
constexpr int32_t kSpriteClassID = 213;
// The manager awoken again after every level load: the physics manager.
constexpr int kAfterLoadManagerSlot = kPhysicsManagerSlot;
// The shared-asset file keeps the list of assets to read ahead of the scene under this identifier.
constexpr int64_t kPreloadDataLocalIdentifier = 1;
// Marks the objects kept across a replacing load while the loaded scenes are destroyed.
constexpr int32_t kKeptAcrossLoadHideFlag = 4;

// Not owned: whoever installs the steps must keep them alive until another pointer or null is set.
SceneLoadPlayerSteps* s_PlayerSteps = nullptr;
ScenePreloadExpansion s_PreloadExpansion = nullptr;

// Scene-file objects of these classes are awoken one by one like assets, not with the scene.
bool IsAwokenLikeAnAsset(int32_t classID)
{
    // Subclasses of these bases count too. Perform leaves such objects out of the awake queue, and
    // they go through the base class's object queues instead.
    for (int32_t base : {kMaterialClassID, kSpriteClassID, kTextureClassID, kMeshClassID, kAnimationClipClassID})
    {
        if (ClassRegistry::IsDerivedFrom(classID, base))
            return true;
    }
    return false;
}
}

void SetSceneLoadPlayerSteps(SceneLoadPlayerSteps* steps)
{
    s_PlayerSteps = steps;
}

void SetScenePreloadExpansion(ScenePreloadExpansion expansion)
{
    s_PreloadExpansion = expansion;
}

ScenePreloadExpansion GetScenePreloadExpansion()
{
    return s_PreloadExpansion;
}

// The handle is stored beside the pointer so that the destructor can check that the scene record
// still exists before it reads it.
LoadSceneOperation::LoadSceneOperation(Scene& scene, const char* scenePath, SceneLoadMode mode,
                                       bool mustCompleteNextFrame)
    : m_Scene(&scene),
      m_SceneHandle(scene.GetHandle()),
      m_ScenePath(scenePath),
      m_SharedAssetsFile(scene.GetSharedAssetsFile()),
      m_BuildIndex(scene.GetBuildIndex()),
      m_AwakeQueue(MemoryLabel::Serialization),
      m_SceneObjects(MemoryLabel::Serialization),
      m_LoadMode(mode),
      m_AllowSceneActivation(true),
      m_IntegrationStarted(false),
      m_MustCompleteNextFrame(mustCompleteNextFrame)
{
}

LoadSceneOperation::~LoadSceneOperation()
{
    // An operation dropped before its integration leaves no half-loaded scene behind.
    RuntimeSceneManager* manager = GetSceneManager();
    // The order of the tests matters: the manager must still know the handle, and for this same
    // record, before m_Scene is dereferenced. A scene that has left the loading state is not
    // touched.
    if (m_Scene != nullptr && manager != nullptr && manager->FindSceneByHandle(m_SceneHandle) == m_Scene &&
        m_Scene->GetLoadState() == SceneLoadState::kLoading)
    {
        m_Scene->SetLoadState(SceneLoadState::kNotLoaded);
        manager->UnloadScene(m_Scene);
    }
}

void LoadSceneOperation::Perform()
{
    PersistentManager* manager = GetPersistentManager();
    // Without a manager nothing is read and the awake queue stays empty, but the progress still
    // reaches the value at which reading ends.
    if (manager == nullptr)
    {
        SetProgress(0.9f);
        return;
    }

    // Has to come first, because it fills m_InstanceIDs, which is counted in the progress total
    // and read ahead of both files.
    ReadPreloadList(*manager);
    const CoreString loadError = manager->GetLoadError(m_ScenePath.c_str());
    // An error is only logged, and the load goes on with whatever can be read.
    if (!loadError.empty())
        ErrorStringF("%s", loadError.c_str());

    // The scene file's objects, without project-wide managers; the positions of the scene's own
    // objects (awoken together with the scene) are noted.
    dynamic_array<int64_t> kept(MemoryLabel::TempAlloc);
    dynamic_array<size_t> ownPositions(MemoryLabel::TempAlloc);
    manager->Lock();
    {
        dynamic_array<int64_t> identifiers(MemoryLabel::TempAlloc);
        dynamic_array<int32_t> classIDs(MemoryLabel::TempAlloc);
        manager->GetAllLocalIdentifiers(m_ScenePath.c_str(), identifiers, &classIDs);
        for (size_t i = 0; i < identifiers.size(); ++i)
        {
            if (ClassRegistry::IsDerivedFrom(classIDs[i], kGlobalGameManagerClassID))
                continue;
            // The position is taken before the push, so it is the index the identifier is about to
            // get. For identifiers 10 to 13, where 10 is a project-wide manager and 12 a material,
            // kept becomes 11, 12, 13 and ownPositions becomes 0 and 2.
            if (!IsAwokenLikeAnAsset(classIDs[i]))
                ownPositions.push_back(kept.size());
            kept.push_back(identifiers[i]);
        }
    }
    manager->Unlock();

    LoadProgress progress;
    // The total covers the listed assets and the scene file's objects. Further objects that the
    // shared file brings in are not part of it.
    InitProgress(progress, static_cast<float>(m_InstanceIDs.size() + kept.size()));
    manager->LoadObjectsThreaded(m_InstanceIDs.data(), static_cast<int32_t>(m_InstanceIDs.size()), &progress);
    if (!m_SharedAssetsFile.empty())
        manager->LoadFileCompletelyThreaded(m_SharedAssetsFile.c_str(), nullptr, nullptr, -1, kLoadFileDefault,
                                            &progress);
    // Queued now, before the scene file is read, so that the main thread can already integrate the
    // assets in the meantime.
    QueueAwakePending();

    dynamic_array<int32_t> instanceIDs(MemoryLabel::TempAlloc);
    instanceIDs.resize_uninitialized(kept.size());
    // The resize leaves the memory uninitialized, so an entry the read does not fill holds 0
    // instead of a random ID.
    std::fill(instanceIDs.begin(), instanceIDs.end(), 0);
    // The lock stays held from the read until the last objects are queued. While it is held, the
    // main thread's attempts to lock for integration fail and its steps end early, so it cannot
    // step in between.
    manager->Lock();
    manager->LoadFileCompletelyThreaded(m_ScenePath.c_str(), kept.data(), instanceIDs.data(),
                                        static_cast<int32_t>(kept.size()), kLoadFileAsSceneObjects, &progress);
    dynamic_array<int32_t> ownIDs(MemoryLabel::TempAlloc);
    for (size_t position : ownPositions)
        ownIDs.push_back(instanceIDs[position]);
    // The scene's own objects go to m_AwakeQueue before QueueAwakePending runs. In the opposite
    // order they would still be pending and would be handed over for integration one by one.
    manager->IntegrateThreadedObjects(ownIDs.data(), static_cast<int32_t>(ownIDs.size()), m_AwakeQueue);
    QueueAwakePending();
    manager->Unlock();
    SetProgress(0.9f);
}

void LoadSceneOperation::ReadPreloadList(PersistentManager& manager)
{
    if (m_SharedAssetsFile.empty())
        return;
    // Only the list is read here: another object in its place loads with the rest of the file,
    // through this operation's callbacks. A shared file without the list still loads.
    const char* path = m_SharedAssetsFile.c_str();
    // The class is looked up in the file first, so an object of another class under this
    // identifier is not read here.
    if (!ClassRegistry::IsDerivedFrom(manager.GetSerializedClassID(path, kPreloadDataLocalIdentifier),
                                      PreloadData::kClassID))
        return;
    Object* object =
        manager.ReadObjectThreaded(manager.GetInstanceIDFromPathAndFileID(path, kPreloadDataLocalIdentifier));
    // The object itself is checked again, since the static cast below relies on its class. On
    // failure the list stays empty and the load continues.
    if (object == nullptr || !ClassRegistry::IsDerivedFrom(object->GetClassID(), PreloadData::kClassID))
        return;
    const PreloadData& preload = *static_cast<PreloadData*>(object);
    preload.GetAssetInstanceIDs(m_InstanceIDs);
    if (s_PreloadExpansion != nullptr)
        s_PreloadExpansion(preload.m_Dependencies, m_InstanceIDs);
}

bool LoadSceneOperation::IntegrateTimeSliced(int32_t budgetMilliseconds)
{
    if (!LoadOperation::IntegrateTimeSliced(budgetMilliseconds))
        return false;
    // Once the queues are drained and the read is performed, the first call sets the flag and
    // returns false, and the next call that finds the queues drained returns true. During the read
    // this can return true as well, but the preload manager's own status check keeps such an
    // operation from being finished.
    if (m_IntegrationStarted)
        return true;
    // Ready one call after the queues were drained following the perform.
    if (GetStatus() == PreloadOperationStatus::kPerformed)
    {
        m_IntegrationStarted = true;
        return false;
    }
    return true;
}

void LoadSceneOperation::IntegrateMainThread()
{
    RuntimeSceneManager& manager = *GetSceneManager();
    manager.BeginSceneIntegration(*m_Scene);
    // Both queues are drained and the loading thread is done with them by the time this step runs.
    FreeQueues();
    if (m_LoadMode == kSceneLoadAdditive)
    {
        AwakeScene();
    }
    else
    {
        ReplaceLoadedScenes();
        AwakeScene();
        // The first scene gets no message: nothing was loaded before it.
        if (m_LoadMode != kSceneLoadFirst)
        {
            MessageData data;
            data.parameterType = kOnLevelWasLoaded.parameterType;
            data.value.integerValue = m_BuildIndex;
            SendMessageToAllActiveGameObjects(kOnLevelWasLoaded, data);
        }
        GetEngineCallbackRegistry().levelWasLoaded.Invoke();
        // The time spent loading does not count as a frame.
        if (TimeManager* time = GetTimeManagerIfAny())
            time->NotifySceneLoaded();
        // For the first scene this is a second awake of that manager, as AwakeScene has already
        // run AfterLevelLoad.
        if (m_LoadMode == kSceneLoadFirst)
        {
            if (Object* afterLoadManager = GetManagerInSlotIfAny(kAfterLoadManagerSlot))
                afterLoadManager->AwakeFromLoad(0);
        }
    }
    manager.EndSceneIntegration();
    // From here on the destructor leaves the scene alone. The awake queue can be cleared only now,
    // because the callbacks in AwakeScene still receive it.
    m_Scene = nullptr;
    m_AwakeQueue.Clear();
    SetProgress(1.0f);
}

void LoadSceneOperation::ReplaceLoadedScenes()
{
    if (s_PlayerSteps != nullptr)
        s_PlayerSteps->NotifySceneChange();

    // The objects kept across loads, with what they reference, carry a hide flag while the loaded
    // scenes are destroyed, so nothing destroys them; the flag goes again afterwards.
    dynamic_array<int32_t> survivors(MemoryLabel::TempAlloc);
    GetSceneManager()->CollectDontDestroyOnLoadObjects(survivors);
    // One set collects the references of all survivors, so an object reached from several of them
    // is flagged once.
    InstanceIDSet kept;
    for (int32_t instanceID : survivors)
    {
        if (Object* object = InstanceIDToObject(instanceID))
            CollectReferencedObjects(*object, kept);
    }
    dynamic_array<int32_t> flagged(MemoryLabel::TempAlloc);
    for (int32_t instanceID : kept)
    {
        Object* object = InstanceIDToObject(instanceID);
        // Only objects without the flag are changed and recorded, so one that carried it before
        // keeps it afterwards. Hide flags of 1 become 5 and return to 1, while an object already
        // at 4 is skipped and stays at 4.
        if (object != nullptr && (object->GetHideFlags() & kKeptAcrossLoadHideFlag) == 0)
        {
            object->SetHideFlags(object->GetHideFlags() | kKeptAcrossLoadHideFlag);
            flagged.push_back(instanceID);
        }
    }
    if (IAudio* audio = GetAudioModule())
        audio->MediaOnSceneUnload();
    UnloadLoadedScenes();
    for (int32_t instanceID : flagged)
    {
        // Looked up again by ID, because a pointer from before the unload could be stale.
        if (Object* object = InstanceIDToObject(instanceID))
            object->SetHideFlags(object->GetHideFlags() & ~kKeptAcrossLoadHideFlag);
    }
}

void LoadSceneOperation::AwakeScene()
{
    RuntimeSceneManager& manager = *GetSceneManager();
    m_AwakeQueue.RegisterAll();

    // The buckets are flattened in bucket order into one contiguous array, which is the form
    // AttachPerSceneManagers takes.
    m_SceneObjects.clear();
    for (int bucket = 0; bucket < PostLoadAwakeQueue::kBucketCount; ++bucket)
    {
        for (size_t i = 0; i < m_AwakeQueue.GetBucketSize(bucket); ++i)
        {
            const PostLoadAwakeQueue::Entry& entry = m_AwakeQueue.GetEntry(bucket, i);
            m_SceneObjects.push_back(LoadedSceneObject{entry.instanceID, entry.classID});
        }
    }
    manager.AttachPerSceneManagers(*m_Scene, m_SceneObjects.data(), m_SceneObjects.size());
    // An additive scene's managers are attached to its record but not installed, so that the ones
    // in use stay in place.
    if (m_LoadMode != kSceneLoadAdditive)
        manager.InstallPerSceneManagers(*m_Scene);

    EngineCallbackRegistry& callbacks = GetEngineCallbackRegistry();
    // Both callbacks get the same queue, before and after its objects awake, so its entries have
    // to stay valid through all three calls.
    callbacks.beforeSceneAwake.Invoke(m_SceneHandle, m_AwakeQueue, m_LoadMode);
    m_AwakeQueue.AwakeFromLoadAll(PostLoadAwakeQueue::kAwakeModeLoadedFromFile, ConsistencyCheck::kRun);
    callbacks.afterSceneAwake.Invoke(m_SceneHandle, m_AwakeQueue, m_LoadMode);
    if (m_LoadMode != kSceneLoadAdditive)
        AfterLevelLoad();
}

void LoadSceneOperation::AfterLevelLoad()
{
    // Runs for the first scene and for replacing loads, after the scene's objects are awake:
    // callbacks first, then the player's reset, then the manager's awake.
    GetEngineCallbackRegistry().afterReplacingLoad.Invoke();
    if (s_PlayerSteps != nullptr)
        s_PlayerSteps->ResetRenderingAfterLevelLoad();
    if (Object* afterLoadManager = GetManagerInSlotIfAny(kAfterLoadManagerSlot))
        afterLoadManager->AwakeFromLoad(0);
}
