/*
 * Keeps a one-way static flag: the first call sets it and gets true, and later calls find it set.
 */
#include "Game/Model/SceneFlow/SingleInstance.h"

#include "Game/Base/GameAssembly.h"

bool SingleInstance::EnsureInitialized()
{
    if (initialized)
        return false;
    initialized = true;
    return true;
}

CORVANE_DEFINE_CLASS(SingleInstance, GameAssembly, "", "SingleInstance", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(initialized, corvane::kFieldPrivate), CORVANE_METHOD(EnsureInitialized))
