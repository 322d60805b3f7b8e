/*
 * Records that the materials are ready and raises Loaded the first time MarkLoaded runs.
 */
#include "Game/Views/SceneFlow/MaterialLoader.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/System/Action.h"

void MaterialLoader::MarkLoaded()
{
    if (loaded)
        return;
    // Set before the event, so a handler sees get_IsLoaded true and a nested call returns early.
    loaded = true;
    if (Loaded != nullptr)
        Loaded->Invoke();
}

CORVANE_DEFINE_CLASS(MaterialLoader, GameAssembly, "", "MaterialLoader", corvane::kClassPublic,
                     CORVANE_FIELD(loaded, corvane::kFieldPrivate), CORVANE_FIELD(Loaded, corvane::kFieldPublic),
                     CORVANE_METHOD(Start), CORVANE_METHOD(MarkLoaded), CORVANE_METHOD(get_IsLoaded))
