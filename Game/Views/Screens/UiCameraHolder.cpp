/*
 * Withdraws the shared registration when the registered holder is destroyed, so that get_Instance
 * no longer returns a destroyed object.
 */
#include "Game/Views/Screens/UiCameraHolder.h"

#include "Game/Base/GameAssembly.h"

void UiCameraHolder::OnDestroy()
{
    if (instance == this)
        instance = nullptr;
}

CORVANE_DEFINE_CLASS(UiCameraHolder, GameAssembly, "", "UiCameraHolder", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnDestroy))
