#pragma once

#include "ScriptAPI/Coroutines/YieldInstructions.h"

namespace corvane
{
class ArrayBase;
class String;
}

namespace System
{
class Type;
}

namespace KestrumEngine
{
class Object;

// The handle of an engine operation that runs over several frames (a scene load, unloading
// assets...); yielding it resumes the coroutine once the operation completes.
class AsyncOperation : public CoroutineYield
{
    CORVANE_CLASS(AsyncOperation, CoroutineYield)
    void* nativeOperation = nullptr;

    bool get_isDone();
    float get_progress();
    int32_t get_priority();
    // Negative priorities are stored as 0, with a logged error.
    void set_priority(int32_t priority);
    bool get_allowSceneActivation();
    void set_allowSceneActivation(bool allow);
    // Drops the script's reference on the engine operation.
    void InternalDestroy();
    void Finalize() override;
};

// Creating an asset bundle from memory or a file.
class AssetBundleCreateRequest : public AsyncOperation
{
    CORVANE_CLASS(AssetBundleCreateRequest, AsyncOperation)
    // The created bundle, or null until it is loaded.
    KestrumEngine::Object* get_assetBundle();
    void DisableCompatibilityChecks();
};

// Loading assets from an asset bundle.
class AssetBundleRequest : public AsyncOperation
{
    CORVANE_CLASS(AssetBundleRequest, AsyncOperation)
    // The first loaded asset, or null.
    KestrumEngine::Object* get_asset();
    // Every loaded asset.
    corvane::ArrayBase* get_allAssets();
};

// An asynchronous load of a resource; it keeps the requested path and type, so it is never passed
// by value to native code.
class ResourceRequest : public AsyncOperation
{
    CORVANE_CLASS(ResourceRequest, AsyncOperation)
    // Loaded by path and type at every read: the request keeps no asset of its own.
    KestrumEngine::Object* get_asset();

    corvane::String* m_Path = nullptr;
    System::Type* m_Type = nullptr;
};
}
