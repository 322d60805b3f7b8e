/*
 * Registers PlatformNotices with the script assembly as both abstract and sealed, the form of a
 * static class, with its flag and accessors.
 */
#include "Game/Model/PlatformServices/PlatformNotices.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(PlatformNotices, GameAssembly, "", "PlatformNotices",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(Pending, corvane::kFieldPublic), CORVANE_METHOD(get_Pending),
                     CORVANE_METHOD(set_Pending))
