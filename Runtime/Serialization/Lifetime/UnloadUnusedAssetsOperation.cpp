/*
 * Splits the unload in two: Perform closes unused serialized files, and IntegrateMainThread runs
 * the installed collection or, without one, UnloadUnusedAssets.
 */
#include "Runtime/Serialization/Lifetime/UnloadUnusedAssetsOperation.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Serialization/Lifetime/UnloadUnusedAssets.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"

namespace
{
UnusedAssetCollection s_UnusedAssetCollection = nullptr;
}

void SetUnusedAssetCollection(UnusedAssetCollection collection)
{
    s_UnusedAssetCollection = collection;
}

void UnloadUnusedAssetsOperation::Perform()
{
    // Without a persistent manager there are no files to close, and the collection still follows.
    if (PersistentManager* manager = GetPersistentManager())
        manager->UnloadUnusedSerializedFiles();
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    if (s_UnusedAssetCollection != nullptr)
        s_UnusedAssetCollection(m_CollectorFlag);
    else
        UnloadUnusedAssets(m_CollectorFlag);
    // Set after the collection returns, so full progress means it has already run.
    SetProgress(1.0f);
}

UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(uint8_t collectorFlag)
{
    UnloadUnusedAssetsOperation* operation = KS_NEW(UnloadUnusedAssetsOperation, MemoryLabel::NewDelete)(collectorFlag);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
