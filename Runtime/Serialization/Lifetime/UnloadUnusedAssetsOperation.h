#pragma once

#include "Runtime/Serialization/Loading/PreloadManagerOperation.h"

#include <cstdint>

// Closes the serialized files nothing is loaded from on the loading thread, then runs the
// collection of unreferenced assets on the main thread. The loading thread waits for the
// collection before it takes the next operation.
class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    explicit UnloadUnusedAssetsOperation(uint8_t collectorFlag) : m_CollectorFlag(collectorFlag) {}

    void Perform() override;
    bool ContinueBeforeIntegration() override { return false; }
    void IntegrateMainThread() override;

private:
    uint8_t m_CollectorFlag;
};

// Creates the operation, queues it with the process's preload manager and returns it; the caller
// owns one reference.
UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(uint8_t collectorFlag);

// Replaces the collection of unreferenced assets that the operation runs on the main thread
// (UnloadUnusedAssets); null restores it.
typedef void (*UnusedAssetCollection)(uint8_t collectorFlag);
void SetUnusedAssetCollection(UnusedAssetCollection collection);
