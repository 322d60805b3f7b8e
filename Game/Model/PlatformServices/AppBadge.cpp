/*
 * Clears the application's icon badge by handing each overload straight to its native plugin
 * function.
 */
#include "Game/Model/PlatformServices/AppBadge.h"

#include "Assets/Plugins/iOS/AppBadgeNative.h"
#include "Game/Base/GameAssembly.h"

void AppBadge::Clear()
{
    ::ClearApplicationBadge();
}

void AppBadge::Clear(int32_t ignored)
{
    ::ClearApplicationBadgeWith(ignored);
}

// Clear is overloaded, so each cast picks the one whose address is registered.
CORVANE_DEFINE_CLASS(AppBadge, GameAssembly, "", "AppBadge",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_METHOD_NAMED("Clear", static_cast<void (*)()>(&AppBadge::Clear)),
                     CORVANE_METHOD_NAMED("Clear", static_cast<void (*)(int32_t)>(&AppBadge::Clear)))
