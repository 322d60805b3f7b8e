/*
 * Mirrors whether the free reward is ready into an animator bool. While enabled, the badge hangs
 * one handler on both static events of the free reward model, and either event leads to Refresh,
 * which reads the state anew. OpenRewardRoute is separate from this and uses no badge state.
 */
#include "Game/Views/Creatures/Rewards/FreeRewardBadge.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/FreeRewardModel.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Views/TapLoop/AllySummoner.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"

using KestrumEngine::Object;

int32_t FreeRewardBadge::ReadyHash()
{
    // Hashed on the first call only and shared by all badges, so a refresh does not build the
    // string again.
    static const int32_t hash = KestrumEngine::Animator::StringToHash(corvane::String::New(kReadyParameter));
    return hash;
}

void FreeRewardBadge::OnEnable()
{
    // The events are not heard while the badge is disabled, so the state is read once here to
    // catch up.
    Refresh();
    if (refreshHandler == nullptr)
        refreshHandler = System::MulticastDelegate::New(corvane::ClassOf<FreeRewardEvent>(), this,
                                                        *corvane::ClassOf<FreeRewardBadge>().FindMethod("Refresh", 0));
    // Combine returns the joined delegate instead of changing the old one, so its result must be
    // stored back into the event.
    FreeRewardModel::Restarted =
        static_cast<FreeRewardEvent*>(System::MulticastDelegate::Combine(FreeRewardModel::Restarted, refreshHandler));
    FreeRewardModel::Ready =
        static_cast<FreeRewardEvent*>(System::MulticastDelegate::Combine(FreeRewardModel::Ready, refreshHandler));
}

void FreeRewardBadge::OnDisable()
{
    // The events are static, so a handler left in them would go on refreshing a disabled badge.
    FreeRewardModel::Restarted =
        static_cast<FreeRewardEvent*>(System::MulticastDelegate::Remove(FreeRewardModel::Restarted, refreshHandler));
    FreeRewardModel::Ready =
        static_cast<FreeRewardEvent*>(System::MulticastDelegate::Remove(FreeRewardModel::Ready, refreshHandler));
}

void FreeRewardBadge::Refresh()
{
    if (!Object::op_Implicit(animator))
        return;
    // The player's progress and its free reward must exist by now; only a missing animator is
    // tolerated.
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    animator->SetBool(ReadyHash(), corvane::Required(progress.get_FreeReward()).IsReady());
}

void FreeRewardBadge::OpenRewardRoute()
{
    auto* arguments = corvane::Array<corvane::String*>::New(1);
    (*arguments)[0] = corvane::String::New(kRouteArgument);
    RouteRegistry::Execute(corvane::String::New(AllySummoner::kShopCommand), arguments);
}

CORVANE_DEFINE_CLASS(FreeRewardBadge, GameAssembly, "", "FreeRewardBadge", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_FIELD(refreshHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Refresh), CORVANE_METHOD(OpenRewardRoute))
