/*
 * Keeps the panel in step with the social login and pays the one-time connection reward. The login
 * events lead to Refresh, which redraws from the current login state and the saved progress and
 * keeps no copy of either. ConnectFinished leads to GrantReward, the one method here that changes
 * progress. The count under kRewardedKey links the two paths: it decides whether the badge shows
 * and whether a grant goes through.
 */
#include "Game/Views/Screens/SocialConnectPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

namespace
{
// Builds a delegate bound to this panel. The lookup result is dereferenced at once, so the name
// and argument count must match a method of the class exactly.
System::MulticastDelegate* HandlerOn(SocialConnectPanel* panel, const corvane::Class& event, const char* method,
                                     int32_t arguments)
{
    return System::MulticastDelegate::New(event, panel,
                                          *corvane::ClassOf<SocialConnectPanel>().FindMethod(method, arguments));
}
}

void SocialConnectFinished::Invoke()
{
    // The delegate has no parameters, so null stands in for the argument array.
    MulticastDelegate::Invoke(nullptr);
}

void SocialConnectPanel::OnEnable()
{
    // Each handler is built on the first enable and kept, so later enables and disables connect
    // and disconnect the same delegate objects.
    if (stateHandler == nullptr)
        stateHandler = HandlerOn(this, corvane::ClassOf<SocialLoginStateChanged>(), "OnLoginState", 1);
    if (resultHandler == nullptr)
        resultHandler = HandlerOn(this, corvane::ClassOf<SocialLoginResult>(), "OnLoginResult", 1);
    if (finishedHandler == nullptr)
        finishedHandler = HandlerOn(this, corvane::ClassOf<SocialConnectFinished>(), "GrantReward", 0);
    EventSubscription::Connect(SocialLogin::LoginStateChanged, stateHandler);
    EventSubscription::Connect(SocialLogin::LoginResult, resultHandler);
    // This event is static and shared by all panels. If two are enabled, the first to hear it
    // raises the count and the second then finds no reward pending.
    EventSubscription::Connect(ConnectFinished, finishedHandler);
    // Login changes made while the panel was disabled were not heard, so it redraws now.
    Refresh();
}

void SocialConnectPanel::OnDisable()
{
    EventSubscription::Disconnect(SocialLogin::LoginStateChanged, stateHandler);
    EventSubscription::Disconnect(SocialLogin::LoginResult, resultHandler);
    EventSubscription::Disconnect(ConnectFinished, finishedHandler);
    StopAllCoroutines();
}

void SocialConnectPanel::OnLoginResult(bool succeeded)
{
    // A failed login leaves the icon, label and badge as they were.
    if (succeeded)
        Refresh();
}

bool SocialConnectPanel::IsRewardPending()
{
    // A count of 0 means the reward was not paid yet. With rewarding off, the progress is not read
    // at all.
    return rewardEnabled && Game::get_Progress()->get_KeyedCounts()->GetOrDefault(kRewardedKey) == 0;
}

void SocialConnectPanel::Refresh()
{
    // Read once, so the icon and the label cannot disagree within one refresh.
    const bool loggedIn = SocialLogin::IsLoggedIn();
    if (Object::op_Implicit(icon))
        icon->set_sprite(loggedIn ? loggedInSprite : loggedOutSprite);
    if (Object::op_Implicit(label))
        label->set_text(Localization::Get(loggedIn ? loggedInText : loggedOutText));
    const bool pending = IsRewardPending();
    if (Object::op_Implicit(badge))
        badge->SetActive(pending);
    // Written only while the reward waits: an amount of 50 reads "+50". Afterwards the old text
    // stays on the label.
    if (pending && Object::op_Implicit(rewardLabel))
        rewardLabel->set_text(
            corvane::String::Concat(corvane::String::New(kRewardPrefix), NumberFormat::ToInvariantText(rewardAmount)));
}

void SocialConnectPanel::GrantReward()
{
    // Comes before the checks, so an attempt that earns nothing still updates the panel.
    Refresh();
    if (!IsRewardPending() || !SocialLogin::IsLoggedIn())
        return;
    PlayerProgress* progress = Game::get_Progress();
    // Counted before the coins are added: if the wallet change led back into this method, it would
    // find the reward taken and return.
    progress->get_KeyedCounts()->Increment(kRewardedKey);
    progress->get_Wallet()->Add(CurrencyAmount::New(kRewardKind, rewardAmount), corvane::String::New(kRewardReason));
    // The effect is only decoration; the coins are already in the wallet when none is assigned.
    if (Object::op_Implicit(rewardEffect))
        rewardEffect->Refresh(OptionalInt{rewardAmount, true});
}

void SocialConnectPanel::RaiseConnectFinished()
{
    // The event is null until a handler has been connected, so raising it with no listener does
    // nothing.
    if (ConnectFinished != nullptr)
        ConnectFinished->Invoke();
}

CORVANE_DEFINE_CLASS(SocialConnectFinished, GameAssembly, "", "SocialConnectFinished",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(
    SocialConnectPanel, GameAssembly, "", "SocialConnectPanel", corvane::kClassPublic,
    CORVANE_FIELD(icon, corvane::kFieldPublic), CORVANE_FIELD(label, corvane::kFieldPublic),
    CORVANE_FIELD(loggedOutText, corvane::kFieldPublic), CORVANE_FIELD(loggedInText, corvane::kFieldPublic),
    CORVANE_FIELD(loggedInSprite, corvane::kFieldPublic), CORVANE_FIELD(loggedOutSprite, corvane::kFieldPublic),
    CORVANE_FIELD(rewardEnabled, corvane::kFieldPublic), CORVANE_FIELD(rewardLabel, corvane::kFieldPublic),
    CORVANE_FIELD(badge, corvane::kFieldPublic), CORVANE_FIELD(rewardEffect, corvane::kFieldPublic),
    CORVANE_FIELD(stateHandler, corvane::kFieldPrivate), CORVANE_FIELD(resultHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(finishedHandler, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(rewardAmount, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(ConnectFinished, corvane::kFieldPublic), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
    CORVANE_METHOD(Start), CORVANE_METHOD(Refresh), CORVANE_METHOD(GrantReward), CORVANE_METHOD(OnLoginState),
    CORVANE_METHOD(OnLoginResult), CORVANE_METHOD(RaiseConnectFinished))
