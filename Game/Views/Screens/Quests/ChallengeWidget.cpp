/*
 * Shows one challenge's icon, stage count and time left, and drives an animator from its state.
 * Show binds the challenge; after that the challenge events move it on. Reaching the target only
 * raises the done flag, a claim dismisses the widget and unbinds at once, and a lapse unbinds
 * through CloseDelayRoutine, which first waits for screens and scene loads to finish. Update
 * derives the presence flag from the binding every frame, so clearing bound is enough to report
 * that no challenge is left. The static helpers also draw ChallengeCard.
 */
#include "Game/Views/Screens/Quests/ChallengeWidget.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/SceneFlow/Countdown.h"
#include "Game/Model/Scenes/Content/ContentCatalog.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Model/TapLoop/Challenge.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <string>

namespace challenge_widget
{
// Serves handlers with exactly one parameter; the claim handler takes two and is therefore built
// separately in OnEnable.
System::MulticastDelegate* HandlerOn(ChallengeWidget* widget, const corvane::Class& event, const char* method)
{
    return System::MulticastDelegate::New(event, widget, *corvane::ClassOf<ChallengeWidget>().FindMethod(method, 1));
}
}

// Counts stages reached, not stages left: a target of 10 with 3 left reads "7/10". The challenge
// must not be null.
corvane::String* ChallengeWidget::ProgressTextOf(Challenge* challenge)
{
    const int32_t target = challenge->get_TargetStage();
    const int32_t reached = target - challenge->StagesLeft();
    return corvane::String::New((std::to_string(reached) + "/" + std::to_string(target)).c_str());
}

void ChallengeWidget::SetBool(const char* name, bool value)
{
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetBool(corvane::String::New(name), value);
}

void ChallengeWidget::Show(Challenge* challenge)
{
    bound = challenge;
    // Null only unbinds: the texts and icon stay as they were, and the next Update lowers the
    // presence flag.
    if (challenge == nullptr)
        return;
    SetBool(kDoneBool, challenge->completed);
    SetBool(kLapsedBool, challenge->IsFailedOnly());
    // Drops a dismissal still pending from an earlier claim, so that it does not close the
    // challenge just bound.
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->ResetTrigger(corvane::String::New(kDismissTrigger));
    Refresh();
    // A challenge that had already failed when it was bound may have raised its event before then,
    // so the handler is called directly. It compares against bound, which must be set by now.
    if (challenge->IsFailedOnly())
        OnLapsed(challenge);
}

void ChallengeWidget::Refresh()
{
    if (bound == nullptr)
        return;
    if (KestrumEngine::Object::op_Implicit(progressText))
        progressText->set_text(ProgressTextOf(bound));
    ShowContentIcon(icon, bound);
    UpdateTimeLeft();
}

// Expects a challenge that is not null. When the content, its texture or the image is missing, the
// image keeps its present sprite.
void ChallengeWidget::ShowContentIcon(KestrumEngine::UI::Image* icon, Challenge* challenge)
{
    ChallengeContent* content = challenge->GetContent();
    KestrumEngine::Texture2D* texture = content != nullptr ? content->texture : nullptr;
    if (!KestrumEngine::Object::op_Implicit(texture) || !KestrumEngine::Object::op_Implicit(icon))
        return;
    // The sprite covers the whole texture, with its pivot in the middle: a 256 by 128 texture
    // gives a rectangle from 0, 0 with that size.
    const KestrumEngine::Rect whole{0.0f, 0.0f, static_cast<float>(texture->get_width()),
                                    static_cast<float>(texture->get_height())};
    icon->set_sprite(KestrumEngine::Sprite::Create(texture, whole, KestrumEngine::Vector2{0.5f, 0.5f}));
}

// Unlike the icon and progress helpers this accepts a null challenge, because both Update methods
// call it whatever is bound. Without a challenge or a timer the label keeps its last text.
void ChallengeWidget::ShowTimeLeft(::Text* label, Challenge* challenge)
{
    if (challenge != nullptr && challenge->get_Timer() != nullptr && KestrumEngine::Object::op_Implicit(label))
        label->set_text(TimeFormat::FormatClock(challenge->get_Timer()->GetRemaining()));
}

void ChallengeWidget::UpdateTimeLeft()
{
    ShowTimeLeft(countdownText, bound);
}

void ChallengeWidget::Update()
{
    SetBool(kHasChallengeBool, bound != nullptr);
    UpdateTimeLeft();
}

void ChallengeWidget::OnEnable()
{
    // Kept in fields, since OnDisable has to disconnect these same delegates.
    reachedHandler = challenge_widget::HandlerOn(this, corvane::ClassOf<ChallengeEvent>(), "OnReached");
    lapsedHandler = challenge_widget::HandlerOn(this, corvane::ClassOf<ChallengeEvent>(), "OnLapsed");
    stageHandler = challenge_widget::HandlerOn(this, corvane::ClassOf<StagePlayEvent>(), "OnStageStarted");
    claimedHandler =
        System::MulticastDelegate::New(corvane::ClassOf<ChallengeRewardedEvent>(), this,
                                       *corvane::ClassOf<ChallengeWidget>().FindMethod("OnChallengeClaimed", 2));
    EventSubscription::Connect(Challenge::Completed, reachedHandler);
    EventSubscription::Connect(Challenge::Failed, lapsedHandler);
    EventSubscription::Connect(StagePlay::LocationAttached, stageHandler);
    EventSubscription::Connect(Challenge::Rewarded, claimedHandler);
}

void ChallengeWidget::OnDisable()
{
    EventSubscription::Disconnect(Challenge::Completed, reachedHandler);
    EventSubscription::Disconnect(Challenge::Failed, lapsedHandler);
    EventSubscription::Disconnect(StagePlay::LocationAttached, stageHandler);
    EventSubscription::Disconnect(Challenge::Rewarded, claimedHandler);
    // A close still waiting ends here too, so it cannot unbind a challenge while the widget is
    // disabled.
    StopAllCoroutines();
}

// The binding stays, so the finished challenge remains on show until it is claimed.
void ChallengeWidget::OnReached(Challenge* challenge)
{
    if (challenge == bound)
        SetBool(kDoneBool, true);
}

void ChallengeWidget::OnLapsed(Challenge* challenge)
{
    // Logged before the filter, so lapses of challenges not bound here are recorded too.
    KestrumEngine::Debug::Log(corvane::String::New(kLapsedLog));
    if (challenge == nullptr || challenge != bound)
        return;
    Refresh();
    // The challenge stays bound until the routine ends, so Update goes on showing it meanwhile.
    StartCoroutine(CloseDelayRoutine());
}

void ChallengeWidget::OnChallengeClaimed(Challenge* challenge, corvane::Array<RewardItem*>*)
{
    if (challenge == nullptr || challenge != bound)
        return;
    // The trigger starts the dismissal; the presence flag follows in the next Update, once bound
    // is null.
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(kDismissTrigger));
    bound = nullptr;
}

// Holds the close back while a screen is open or a scene is loading, checking again each time it
// is resumed.
corvane::Enumerator ChallengeWidget::CloseDelayRoutine()
{
    bool waited = false;
    while (ScreenLoader::IsAnyScreenOpen() || ScreenLoader::IsAnySceneLoading())
    {
        waited = true;
        co_yield nullptr;
    }
    // The extra pause applies only if something was in the way. With no screen open and no scene
    // loading, the routine reaches the end without yielding and the widget closes with no delay.
    if (waited)
        co_yield KestrumEngine::WaitForSeconds::New(kAfterScreensSeconds);
    // Update lowers the presence flag once bound is null, so the lapsed flag is raised first and
    // the animator already has it by then.
    SetBool(kLapsedBool, true);
    bound = nullptr;
}

CORVANE_DEFINE_CLASS(ChallengeWidget, GameAssembly, "", "ChallengeWidget", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(icon, corvane::kFieldPublic),
                     CORVANE_FIELD(progressText, corvane::kFieldPublic),
                     CORVANE_FIELD(countdownText, corvane::kFieldPublic), CORVANE_FIELD(bound, corvane::kFieldPublic),
                     CORVANE_FIELD(reachedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(lapsedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(stageHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(claimedHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnChallengeClaimed),
                     CORVANE_METHOD(Show), CORVANE_METHOD(Refresh), CORVANE_METHOD(Update), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnReached), CORVANE_METHOD(OnLapsed),
                     CORVANE_METHOD(OnStageStarted))
