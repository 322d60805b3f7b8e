#pragma once

#include "ScriptAPI/Coroutines/AsyncOperation.h"

namespace corvane
{
class ArrayBase;
}

namespace KestrumEngine
{
class Object;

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
}
