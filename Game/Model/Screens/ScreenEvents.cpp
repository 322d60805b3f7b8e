/*
 * Registers the static event fields through which screens notify other code. The class has no
 * instances and no logic; each event is null until a handler joins, so whoever raises one must
 * allow for that.
 */
#include "Game/Model/Screens/ScreenEvents.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Platform/Corvane/System/Action.h"

CORVANE_DEFINE_CLASS(ScreenEvents, GameAssembly, "", "ScreenEvents",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(WelcomeBackClosed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(EarningsCollected, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(EntriesScreenHidden, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(EngagementAccepted, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(SecondSceneLoading, corvane::kFieldPublic))
