/*
 * Forwards requests from the game's rules to the screens through one shared table of function
 * pointers, so the rules need not know the view that answers. Each method tests its own slot and
 * calls through it at once. Nothing is queued: a request made while its slot is empty is dropped
 * or gets a default reply, and is not repeated when the slot is filled later.
 */
#include "Game/Model/Screens/ViewRequests.h"

#include "Game/Model/Purchasing/Stores/FallbackStore.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Platform/Corvane/String.h"

void ViewRequests::PushBusy(int32_t kind)
{
    if (answers.pushBusy != nullptr)
        answers.pushBusy(kind);
}

void ViewRequests::PopBusy(int32_t kind)
{
    if (answers.popBusy != nullptr)
        answers.popBusy(kind);
}

void ViewRequests::ShowError(corvane::String* text)
{
    if (answers.showError != nullptr)
        answers.showError(text);
}

void ViewRequests::OpenReward(double amount)
{
    if (answers.openReward != nullptr)
        answers.openReward(amount);
}

// With the slot empty the callback is not called, unlike in OpenProgressReplaced, so a caller must
// not count on hearing of the close.
void ViewRequests::OpenMessage(corvane::String* title, corvane::String* message, bool showExtra,
                               ScreenClosedCallback* onClosed)
{
    if (answers.openMessage != nullptr)
        answers.openMessage(title, message, showExtra, onClosed);
}

void ViewRequests::OpenNotificationPrompt(ScreenClosedCallback* onClosed)
{
    if (answers.openNotificationPrompt != nullptr)
        answers.openNotificationPrompt(onClosed);
}

void ViewRequests::OpenProgressReplaced(ScreenClosedCallback* onClosed)
{
    if (answers.openProgressReplaced != nullptr)
        answers.openProgressReplaced(onClosed);
    else if (onClosed != nullptr)
        onClosed->Invoke(false);
}

void ViewRequests::OpenReveal(OfferEntry* entry)
{
    if (answers.openReveal != nullptr)
        answers.openReveal(entry);
}

void ViewRequests::OpenSyncMessage(corvane::String* message, System::Action* retry, bool retryAllowed, bool secondMode)
{
    if (answers.openSyncMessage != nullptr)
        answers.openSyncMessage(message, retry, retryAllowed, secondMode);
}

void ViewRequests::RequestHint(HintRequest* request)
{
    if (answers.requestHint != nullptr)
        answers.requestHint(request);
}

// The caller keeps the returned handler to hand to LeaveHintCompleted; a null one from an empty
// slot can be handed over as it is.
System::MulticastDelegate* ViewRequests::JoinHintCompleted(corvane::Object* owner, const corvane::Method& method)
{
    return answers.joinHintCompleted != nullptr ? answers.joinHintCompleted(owner, method) : nullptr;
}

void ViewRequests::LeaveHintCompleted(System::MulticastDelegate* handler)
{
    if (handler != nullptr && answers.leaveHintCompleted != nullptr)
        answers.leaveHintCompleted(handler);
}

bool ViewRequests::IsHintLoaded()
{
    return answers.isHintLoaded != nullptr && answers.isHintLoaded();
}

void ViewRequests::HideHint()
{
    if (answers.hideHint != nullptr)
        answers.hideHint();
}

bool ViewRequests::IsFirstSceneLoaded()
{
    return answers.isFirstSceneLoaded != nullptr && answers.isFirstSceneLoaded();
}

void ViewRequests::OpenFirstScene(SceneLoadCompleted* callback)
{
    if (answers.openFirstScene != nullptr)
        answers.openFirstScene(callback);
}

void ViewRequests::OpenSecondScene(SceneLoadCompleted* callback)
{
    if (answers.openSecondScene != nullptr)
        answers.openSecondScene(callback);
}

// False covers both an empty slot and a refusal by the view itself; the caller cannot tell them
// apart.
bool ViewRequests::EnqueueAdditiveScene(corvane::String* sceneName)
{
    return answers.enqueueAdditiveScene != nullptr && answers.enqueueAdditiveScene(sceneName);
}

void ViewRequests::RequestMapAction(corvane::String* key, corvane::Array<corvane::String*>* args)
{
    if (answers.requestMapAction != nullptr)
        answers.requestMapAction(key, args);
}

// An empty slot gives the empty string, not null.
corvane::String* ViewRequests::ShopOpenSource()
{
    return answers.shopOpenSource != nullptr ? answers.shopOpenSource() : corvane::String::Empty();
}

// The store made without the view is not told the mode, so the mode has no effect on that path.
FallbackStore* ViewRequests::MakeFallbackStoreDialog(FallbackStoreUiMode mode)
{
    return answers.makeFallbackStoreDialog != nullptr ? answers.makeFallbackStoreDialog(mode) : FallbackStore::New();
}

// When the slot is empty, neither perStage nor done is called, so on false from here the caller
// has to carry on by itself.
bool ViewRequests::PlayStageWarp(int32_t from, int32_t to, WarpStageCounted* perStage, System::Action* done)
{
    return answers.playStageWarp != nullptr && answers.playStageWarp(from, to, perStage, done);
}
