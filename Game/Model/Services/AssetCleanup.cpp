/*
 * Puts the engine's sweep for unused assets on the coroutine runner, behind a single yield.
 */
#include "Game/Model/Services/AssetCleanup.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Resources/Resources.h"

namespace
{
corvane::Enumerator UnloadAfterOneFrame()
{
    // This yield is the one frame's wait; without it the sweep would not be put off.
    co_yield nullptr;
    KestrumEngine::Resources::UnloadUnusedAssets();
}
}

void AssetCleanup::UnloadUnusedAssetsNextFrame()
{
    Coroutines::Start(UnloadAfterOneFrame());
}

CORVANE_DEFINE_CLASS(AssetCleanup, GameAssembly, "", "AssetCleanup", corvane::kClassPublic | corvane::kClassSealed)
