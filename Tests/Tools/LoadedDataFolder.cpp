/*
 * Brings the engine up in two phases, the scripting runtime and first managers, then the managers
 * that need a graphics device, and takes it down again. The shutdown runs in full even when a
 * phase failed.
 */
#include "Tests/Tools/LoadedDataFolder.h"

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/GameData/GameData.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/Player/Lifecycle/PlayerShutdown.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Serialization/Caches/AsyncReadManager.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"

namespace kestrum::test
{
LoadedDataFolder::LoadedDataFolder(const std::string& dataFolder)
{
    RuntimeInitialize();
    const char* const noArguments[] = {""};
    m_Started = InitializeScriptingRuntime(dataFolder.c_str(), dataFolder.c_str(), 1, noArguments) &&
                PlayerInitEngineNoGraphics(dataFolder.c_str());
    // The managers of the second phase (the resources among them) load with graphics, which the
    // null device serves.
    SetGfxDevice(&m_Device);
    // After a failed first phase the second is not tried.
    m_Started = m_Started && PlayerInitEngineGraphics();
}

LoadedDataFolder::~LoadedDataFolder()
{
    // These statics would otherwise keep pointing at objects of a runtime that is gone.
    GameData::instance = nullptr;
    GameConfig::instance = nullptr;
    HeroCatalog::instance = nullptr;
    HeroCatalog::definitionIndex = nullptr;
    CleanupEngine();
    // The device is a member, destroyed after this body, so the engine must let go of it here.
    SetGfxDevice(nullptr);
    CleanupScriptingRuntime();
    CleanupPersistentManager();
    DestroyAsyncReadManager();
    RuntimeCleanup();
}
}
