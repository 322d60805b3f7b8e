/*
 * Decides when the social reward prompt may be offered and connects its view to a reward panel.
 * IsAvailable reads player progress alone, while Setup lets the panel choose an entry and shows
 * the view only if it found one. Panels report grants through the static event, which is shared by
 * all views.
 */
#include "Game/Views/Screens/Social/SocialRewardPrompt.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Views/Screens/Social/SocialRewardPanel.h"

SocialRewardPrompt* SocialRewardPrompt::New()
{
    auto* prompt = static_cast<SocialRewardPrompt*>(corvane::NewObject(corvane::ClassOf<SocialRewardPrompt>()));
    prompt->Construct(kPromptKind);
    return prompt;
}

bool SocialRewardPrompt::IsAvailable()
{
    PlayerProgress* progress = Game::get_Progress();
    if (progress == nullptr || !progress->get_IdFlags()->Contains(kFirstChainFlag))
        return false;
    // At stage 20 a count of 0 blocks the prompt and a count of 1 allows it; from stage 21 the
    // count is not looked at.
    if (progress->get_StageProgress()->currentStage <= kEarlyStageLimit &&
        progress->get_KeyedCounts()->GetOrDefault(kUnlockCounter) <= 0)
        return false;
    return !progress->get_TimedState()->AreAllSocialDone();
}

void SocialRewardPromptView::Setup(GamePrompt* shown)
{
    GamePromptView::Setup(shown);
    if (!KestrumEngine::Object::op_Implicit(panel))
    {
        SetVisible(false);
        return;
    }
    // Must run before HasCurrent is read. The panel may find nothing in its own entries even
    // though the prompt was available, and the view then hides.
    panel->ShowNextAvailable();
    SetVisible(panel->HasCurrent());
}

void SocialRewardPromptView::add_RewardGranted(GrantedHandler* handler)
{
    // Combine returns the joined delegate instead of changing the old one, so the result has to be
    // stored back.
    RewardGranted = static_cast<GrantedHandler*>(System::MulticastDelegate::Combine(RewardGranted, handler));
}

void SocialRewardPromptView::remove_RewardGranted(GrantedHandler* handler)
{
    RewardGranted = static_cast<GrantedHandler*>(System::MulticastDelegate::Remove(RewardGranted, handler));
}

void SocialRewardPromptView::RaiseRewardGranted(SocialRewardPanel* granting)
{
    // Null while nobody listens, including after the last handler was removed.
    if (RewardGranted != nullptr)
        RewardGranted->Invoke(granting);
}

CORVANE_DEFINE_CLASS(SocialRewardPrompt, GameAssembly, "", "SocialRewardPrompt", corvane::kClassPublic,
                     CORVANE_METHOD(IsAvailable))
CORVANE_DEFINE_CLASS(SocialRewardPromptView, GameAssembly, "", "SocialRewardPromptView", corvane::kClassPublic,
                     CORVANE_FIELD(panel, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(RewardGranted, corvane::kFieldPublic), CORVANE_METHOD(Setup),
                     CORVANE_METHOD(add_RewardGranted), CORVANE_METHOD(remove_RewardGranted),
                     CORVANE_METHOD(RaiseRewardGranted))
