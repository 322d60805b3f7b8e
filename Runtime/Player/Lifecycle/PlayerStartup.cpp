/*
 * Brings the player up in stages and reports failure by returning false, leaving it to the caller
 * to stop. RuntimeInitialize sets up the base that everything else stands on, and
 * PlayerInitEngineNoGraphics adds the classes, threads, modules and the part of the global
 * managers that needs no graphics device. PlayerInitEngineGraphics loads the rest once a device
 * exists, and PlayerStartFirstScene checks the first scene's files before loading them. Two flags
 * record how far start-up got, and the shutdown code reads and clears them, so the stages must run
 * in this order. InitializeEngine also fills the player loop's hooks, which connect background
 * work and renderers to the frame.
 */
#include "Runtime/Player/Lifecycle/PlayerStartup.h"

#include "Runtime/AssetBundles/AssetBundleStreamFeeder.h"
#include "Runtime/AssetBundles/BackgroundJobQueue.h"
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Modules/ModuleCallbacks.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/EngineVersion.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Objects/BatchDelete.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/Player/BuildClassList.h"
#include "Runtime/Player/BuildModuleList.h"
#include "Runtime/Player/Lifecycle/HardwareInfoReporter.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Serialization/Caches/AsyncReadManager.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
#include "Runtime/Serialization/Persistence/PathNamePersistentManager.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialization/Resources/GlobalManagers.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderTimeParams.h"

#include <string>

namespace
{
constexpr const char* kPlayerDataArchiveName = "data.kestrum3d";
constexpr const char* kFirstSceneFile = "level0";
constexpr const char* kFirstSceneSharedAssets = "sharedobjects0.assets";
constexpr const char* kDefaultResourcesName = "library/kestrum default resources";
constexpr const char* kDefaultResourcesFile = "kestrum default resources";
constexpr const char* kBuiltinExtraName = "Resources/kestrum_builtin_extra";
constexpr uint32_t kAllManagerSlots = 0xFFFFFFFFu;

bool s_RuntimeInitialized = false;
bool s_EngineGraphicsInitialized = false;
ScreenManagerFactory s_ScreenManagerFactory = nullptr;

// Why a data file cannot be used, naming it; empty when it opens as a serialized file.
std::string DescribeUnusableDataFile(const char* fileName)
{
    PersistentManager& persistent = *GetPersistentManager();
    const CoreString path = persistent.RemapToAbsolutePath(fileName);
    // Tested ahead of FileExists, so a folder with the right name is reported as a folder whatever
    // that call answers for one.
    if (DirectoryExists(path.c_str()))
        return Format("'%s' is a folder, not a file", path.c_str());
    if (!FileExists(path.c_str()))
        return Format("'%s' does not exist", path.c_str());
    const uint64_t length = GetFileLength(path.c_str());
    uint8_t firstByte = 0;
    // Reading one byte shows whether the file can be opened at all. An empty file skips this, as
    // there is no byte to read, and gets the clearer "too short (0 bytes)" message from the next
    // test.
    if (length != 0 && !ReadFromFile(path.c_str(), &firstByte, 0, 1))
        return Format("'%s' cannot be read", path.c_str());
    if (length < kSerializedFileHeaderSize)
        return Format("'%s' is too short to be a serialized file (%llu bytes)", path.c_str(),
                      static_cast<unsigned long long>(length));
    // The costlier check by the persistent manager comes last. It takes the file name as given,
    // not the absolute path, and its empty result is what tells the caller that the file is
    // usable.
    const CoreString error = persistent.GetLoadError(fileName);
    return std::string(error.c_str(), error.size());
}

// Changes the letters A to Z alone, independent of the locale, so the bytes of UTF-8 characters
// pass through unharmed.
void LowerAsciiInPlace(std::string& text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
}
}

void RuntimeInitialize()
{
    if (s_RuntimeInitialized)
        return;
    SetCurrentThreadAsMainThread();
    // Raised before the steps below, so a start-up function that calls RuntimeInitialize again
    // returns at once. The allocators come before the file system, and both before the start-up
    // table, whose functions may use them.
    s_RuntimeInitialized = true;
    GetMemoryLabelManager().ThreadInitialize(0);
    CreateFileSystem();
    ExecuteRuntimeInitializations();
}

bool IsRuntimeInitialized()
{
    return s_RuntimeInitialized;
}

void ClearRuntimeInitialized()
{
    s_RuntimeInitialized = false;
}

void SetScreenManagerFactory(ScreenManagerFactory factory)
{
    // Must be set before InitializeEngine runs, which is where the factory is called.
    s_ScreenManagerFactory = factory;
}

void RegisterBuiltinResourcePaths(const char* dataFolder)
{
    // The persistent manager has to exist by now; the pointer is used without a test.
    // PlayerInitEngineNoGraphics creates it just before.
    PersistentManager& persistent = *GetPersistentManager();
    // The builder writes the default resources into the data folder, whatever that folder is named.
    persistent.SetPathRemap(kDefaultResourcesName, AppendPathName(dataFolder, kDefaultResourcesFile).c_str());
    // The key is the lower-case form, "resources/kestrum_builtin_extra", while the target keeps
    // its capital R, which matters on a file system that tells case apart. The default resources'
    // name above is already in lower case.
    std::string lowered = kBuiltinExtraName;
    LowerAsciiInPlace(lowered);
    persistent.SetPathRemap(lowered.c_str(), kBuiltinExtraName);
}

bool InitializeEngine()
{
    SetCurrentThreadAsMainThread();
    // A failure is remembered but does not stop the function: the remaining steps still run, and
    // the result is given at the end.
    bool started = StartBatchDeleteThread();
    RegisterAllClasses();
    ClassRegistry::Initialize();
    // The call stands to the left of && on purpose. With the operands swapped, a failed delete
    // thread would keep the reader from being created.
    started = CreateAsyncReadManager() && started;
    MessageHandler::Initialize();
    InitializeManagerSlotTable();
    // A screen manager that already exists is kept, as replacing it would leave the old one
    // without an owner.
    if (s_ScreenManagerFactory != nullptr && GetScreenManager() == nullptr)
        SetScreenManager(s_ScreenManagerFactory());
    // The modules start before the classes, whose start-up may use them.
    ModuleCallbacks& modules = GetModuleCallbacks();
    ModuleCallbacks::RunInitializeOnce(modules, &RegisterAllModules);
    modules.initialize.Invoke();
    ClassRegistry::CallPostInitializeCallbacks();
    // The background workers' completions and downloaded asset-bundle data join every frame.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.backgroundWorkerCallbacks = [] { BackgroundJobQueue::Get().ExecuteMainThreadCallbacks(); };
    hooks.assetBundleStreamFeeders = &UpdateAssetBundleStreamFeeders;
    // Renderers made, enabled or moved since the last frame enter the renderer scene before the
    // cameras render, while it is not locked by one of them.
    hooks.renderersUpdate = [] {
        Renderer::ProcessPendingRenderers(true);
        if (SceneRendererList* scene = GetRendererScene())
            scene->ApplyPendingBoundsUpdates();
    };
    return started;
}

bool PlayerInitEngineNoGraphics(const char* dataFolder)
{
    // The working directory comes first because relative names, such as the target of the built-in
    // extra resources, are resolved against it.
    FileSystem::SetCurrentDirectory(dataFolder);
    PathNamePersistentManager::Create();
    RegisterBuiltinResourcePaths(dataFolder);
    if (!InitializeEngine())
    {
        PrintConsoleError("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    // Mounted before the test below, so that a managers file supplied by the archive can be found
    // as well as a loose one.
    GetFileSystem()->MountPlayerDataArchive(dataFolder, AppendPathName(dataFolder, kPlayerDataArchiveName).c_str());
    if (!FileExists(AppendPathName(dataFolder, kGlobalManagersFileName).c_str()))
    {
        PrintConsoleError("No EngineManagers file was found, quitting player!\n");
        return false;
    }
    // Loads the part that can do without a graphics device. PlayerInitEngineGraphics reads the
    // same file again for the rest.
    const CoreString error = LoadGlobalManagersNoGraphics(kGlobalManagersFileName);
    if (!error.empty())
    {
        PrintConsoleError("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool InitializeEngineGraphics()
{
    if (s_EngineGraphicsInitialized)
        return true;
    PrintConsole("Initialize engine version: %s\n", kEngineVersionText);
    // A queue made earlier is used as it is. Whichever code made it, CleanupEngine destroys it.
    if (!JobQueueExists())
        CreateJobQueue("Worker Threads", "Worker Thread");
    ClassRegistry::CallGraphicsInitializeCallbacks();
    FinishMessageRegistration();
    InitializeDefaultResources();
    // Shaders read the level-of-detail limit and the time values from the first frame on.
    InitGlobalMaximumLOD();
    SetShaderTimeAndColorSpaceParams(-1.0f);
    // Set before the callbacks, so one that asks IsEngineGraphicsInitialized gets true, and one
    // that calls InitializeEngineGraphics again returns without a second start.
    s_EngineGraphicsInitialized = true;
    GetEngineCallbackRegistry().engineGraphicsStarted.Invoke();
    return true;
}

bool IsEngineGraphicsInitialized()
{
    return s_EngineGraphicsInitialized;
}

void ClearEngineGraphicsInitialized()
{
    s_EngineGraphicsInitialized = false;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        PrintConsoleError("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    const char* unsupported = GetUnsupportedGPUText();
    // The text is the reason the GPU is refused; an empty one means it is supported.
    if (unsupported[0] != '\0')
    {
        PrintConsoleError("PlayerInitEngineGraphics: GPU not supported; %s\n", unsupported);
        return false;
    }
    GetHardwareInfoReporter().SendHardwareSurvey();
    // Follows the GPU test, so no graphics data is loaded for a device the player refuses.
    const CoreString error =
        LoadGlobalManagersGraphics(kGlobalManagersFileName, kGlobalManagersPreloadFileName, kAllManagerSlots);
    if (!error.empty())
    {
        PrintConsoleError("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool PlayerStartFirstScene()
{
    // Both files are examined before any scene is made, so a bad one ends the start with the
    // scenes untouched. The first problem found is the one reported.
    for (const char* fileName : {kFirstSceneFile, kFirstSceneSharedAssets})
    {
        const std::string problem = DescribeUnusableDataFile(fileName);
        KS_ERROR_RETURN_IF(!problem.empty(), false, "The first scene cannot be loaded: %s", problem.c_str());
    }
    // Gives the engine an active scene to stand on while the first real one is loading.
    if (RuntimeSceneManager* scenes = GetSceneManager())
        scenes->CreateAndActivateEmptyScene();
    PlayerLoadLevelZero(false);
    return true;
}

AsyncOperation* PlayerLoadLevelZero(bool async)
{
    RuntimeSceneManager* scenes = GetSceneManager();
    KS_ERROR_RETURN_IF(scenes == nullptr, nullptr, "The first scene cannot load: there is no scene manager");
    // Time restarts just before the load, so what passed during start-up does not count as play
    // time.
    if (TimeManager* time = GetTimeManagerIfAny())
        time->ResetTime();
    const BuildSettings* build = GetBuildSettingsIfAny();
    KS_ERROR_RETURN_IF(build == nullptr || build->GetScenes().empty(), nullptr,
                       "The first scene cannot load: the build lists no scenes");
    // The path comes from the build's list and names the scene, while the data is read from the
    // fixed files "level0" and "sharedobjects0.assets". The pointer belongs to the build settings'
    // own list.
    const char* scenePath = build->GetScenes()[0].c_str();
    if (async)
        return scenes->CreateSceneForLoading(scenePath, kFirstSceneFile, kFirstSceneSharedAssets, SceneIdentifier{}, 0,
                                             kSceneLoadFirst, false, nullptr);
    scenes->LoadSceneSynchronously(scenePath, kFirstSceneFile, kFirstSceneSharedAssets, SceneIdentifier{}, 0,
                                   kSceneLoadFirst);
    return nullptr;
}
