/*
 * Keeps the animator's ready parameter in step with the boost offer and opens the offer screen.
 * Four events connected in OnEnable all end in Refresh, directly or through a forwarding handler;
 * Refresh reads the state afresh each time, so the events' arguments don't matter. While the
 * welcome-back screen shows, Refresh reports not ready and starts a coroutine that calls it again
 * once that screen is gone. OnDisable undoes both the connections and the wait.
 */
#include "Game/Views/Screens/BoostOffer/BoostEntryButton.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/BoostOffer/BoostOfferModel.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Views/Screens/BoostOffer/BoostOfferScreen.h"
#include "Game/Views/Screens/WelcomeBackScreen.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"

namespace
{
// Missing progress counts as not ready, so Refresh and Attention can be called before any progress
// is loaded.
bool OfferIsReady()
{
    PlayerProgress* progress = Game::progress;
    return progress != nullptr && progress->get_BoostOffer()->get_IsReady();
}
}

void BoostEntryButton::OnEnable()
{
    // OnDisable stops a running wait, which then never finishes; a flag left true by it would keep
    // Refresh from starting a new one.
    flag = false;
    Refresh();
    // Stores each handler in its field, because OnDisable needs it again to disconnect. A handler
    // already present is taken as connected and left alone, so one event doesn't call twice. The
    // last argument must equal the method's parameter count: 0 for Refresh, 1 for OnStageSet and
    // OnChosen.
    auto connect = [this](auto*& event, System::MulticastDelegate*& handler, const corvane::Class& eventClass,
                          const char* method, int arguments) {
        if (handler != nullptr)
            return;
        handler = System::MulticastDelegate::New(eventClass, this,
                                                 *corvane::ClassOf<BoostEntryButton>().FindMethod(method, arguments));
        EventSubscription::Connect(event, handler);
    };
    connect(StagePlay::LocationAttached, stageHandler, corvane::ClassOf<StagePlayEvent>(), "OnStageSet", 1);
    connect(BoostOfferModel::OfferReady, readyHandler, corvane::ClassOf<System::Action>(), "Refresh", 0);
    connect(BoostOfferModel::BoostChosen, chosenHandler, corvane::ClassOf<BoostChosenHandler>(), "OnChosen", 1);
    connect(BoostOfferModel::OfferRestarted, restartedHandler, corvane::ClassOf<System::Action>(), "Refresh", 0);
}

void BoostEntryButton::OnDisable()
{
    EventSubscription::Disconnect(StagePlay::LocationAttached, stageHandler);
    EventSubscription::Disconnect(BoostOfferModel::OfferReady, readyHandler);
    EventSubscription::Disconnect(BoostOfferModel::BoostChosen, chosenHandler);
    EventSubscription::Disconnect(BoostOfferModel::OfferRestarted, restartedHandler);
    StopAllCoroutines();
}

void BoostEntryButton::Refresh()
{
    bool ready = OfferIsReady();
    if (WelcomeBackScreen::IsShowing())
    {
        ready = false;
        if (!flag)
            StartCoroutine(WaitForOfflineScreen());
    }
    corvane::Required(animator).SetBool(corvane::String::New(kReadyParameter), ready);
}

corvane::Enumerator BoostEntryButton::WaitForOfflineScreen()
{
    if (flag)
        co_return;
    // Stays true after the wait, so later calls to Refresh in the same enable start no further
    // coroutine.
    flag = true;
    while (WelcomeBackScreen::IsShowing())
        co_yield nullptr;
    // With the screen gone, this call takes the plain path and passes on the offer's real state.
    Refresh();
}

void BoostEntryButton::Attention()
{
    if (OfferIsReady())
        corvane::Required(animator).SetTrigger(corvane::String::New(kAttentionTrigger));
}

bool BoostEntryButton::TryAttention()
{
    Attention();
    // The result is true even when the offer was not ready and no trigger was set.
    return true;
}

void BoostEntryButton::RefreshAndTrigger()
{
    // The ready parameter is brought up to date first, so the animator has the current value when
    // the trigger arrives.
    Refresh();
    corvane::Required(animator).SetTrigger(corvane::String::New(kRefreshTrigger));
}

void BoostEntryButton::OpenOffer()
{
    // The callback travels in the screen arguments; the result of the closing screen comes back
    // through OnOfferClosed, which refreshes the button.
    auto* closed = static_cast<ScreenClosedCallback*>(
        EventSubscription::HandlerOf(corvane::ClassOf<ScreenClosedCallback>(), this, "OnOfferClosed", 1));
    BoostOfferScreen::Open(ScreenArgs::New(closed));
}

CORVANE_DEFINE_CLASS(BoostEntryButton, GameAssembly, "", "BoostEntryButton", corvane::kClassPublic,
                     CORVANE_FIELD(stageHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(readyHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(chosenHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(restartedHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Refresh), CORVANE_METHOD(Attention),
                     CORVANE_METHOD(TryAttention), CORVANE_METHOD(RefreshAndTrigger), CORVANE_METHOD(OpenOffer),
                     CORVANE_METHOD(OnOfferClosed), CORVANE_METHOD(OnStageSet), CORVANE_METHOD(OnChosen))
