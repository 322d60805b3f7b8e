#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

class AssetCleanup : public corvane::Object
{
    CORVANE_CLASS(AssetCleanup, corvane::Object)

    // One frame later, on the coroutine runner, asks the engine to unload the assets nothing uses:
    // the objects released in this frame are gone by then.
    static void UnloadUnusedAssetsNextFrame();
    // The name the dialogs use.
    static void StartDeferredAssetUnload() { UnloadUnusedAssetsNextFrame(); }
};
