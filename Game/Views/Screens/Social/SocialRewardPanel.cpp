/*
 * Offers a social action, performs it and pays its reward once. The panel picks an entry that is
 * not done and keeps it in current, which the display, the button and the grant all read. Page
 * visits go straight to GrantReward, while a follow goes through a FollowRequest that waits for
 * the bridge's outcome and calls back. A grant marks the entry done, pays it, raises the granted
 * event and then moves the panel on. The done marks live in the player's timed state, not in the
 * entries.
 */
#include "Game/Views/Screens/Social/SocialRewardPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/UrlOpener.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/PlatformServices/SocialNetworkPosts.h"
#include "Game/Model/Presentation/LocalizedString.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Model/Screens/Social/SocialActionKind.h"
#include "Game/Views/PlatformServices/ErrorPopup.h"
#include "Game/Views/PlatformServices/SocialNetworkBridge.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Game/Views/Screens/Social/SocialRewardPrompt.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Services/Random.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <string>

using KestrumEngine::Object;

namespace
{
// Takes a std::string so that both the char constants and texts put together at run time, such as
// the badge's, can be passed.
corvane::String* RewardWords(const std::string& text)
{
    return corvane::String::New(text.c_str());
}
}

// Without player progress an entry counts as not done, so it can still be offered.
bool SocialRewardEntry::IsDone()
{
    PlayerProgress* progress = Game::get_Progress();
    return progress != nullptr && progress->get_TimedState()->IsSocialDone(Type);
}

// Writes the mark that IsDone reads, under the kind and not the entry: two entries with the same
// Type become done together.
void SocialRewardEntry::MarkDone()
{
    Game::get_Progress()->get_TimedState()->MarkSocialDone(Type);
}

// Binds the four delegates once and keeps them, so that Register and Unregister pass the same
// objects. The methods are found by name and argument count and the result is dereferenced at
// once, so both must match the class table at the end of the file.
FollowRequest* FollowRequest::New(corvane::String* account, ResultCallback* callback)
{
    auto* request = static_cast<FollowRequest*>(corvane::NewObject(corvane::ClassOf<FollowRequest>()));
    request->account = account;
    request->callback = callback;
    const corvane::Class& own = corvane::ClassOf<FollowRequest>();
    request->successHandler = static_cast<System::Action*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), request, *own.FindMethod("OnSuccess", 0)));
    request->failureHandler = static_cast<SocialNetworkPosts::Problem*>(System::MulticastDelegate::New(
        corvane::ClassOf<SocialNetworkPosts::Problem>(), request, *own.FindMethod("OnFailure", 1)));
    request->cancelHandler = static_cast<SocialNetworkPosts::Problem*>(System::MulticastDelegate::New(
        corvane::ClassOf<SocialNetworkPosts::Problem>(), request, *own.FindMethod("OnCancel", 1)));
    request->unregisterAction = static_cast<System::Action*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), request, *own.FindMethod("Unregister", 0)));
    return request;
}

// Called before the follow is started, so an outcome raised during that very call is heard too.
void FollowRequest::Register()
{
    EventSubscription::Connect(SocialNetworkPosts::FollowSucceeded, successHandler);
    EventSubscription::Connect(SocialNetworkPosts::FollowFailed, failureHandler);
    EventSubscription::Connect(SocialNetworkPosts::FollowCancelled, cancelHandler);
}

// Also takes back the spinner that FollowAccount pushed. Push and pop must stay paired, so this
// should run once per request; Finish sees to that.
void FollowRequest::Unregister()
{
    EventSubscription::Leave(SocialNetworkPosts::FollowSucceeded, successHandler);
    EventSubscription::Leave(SocialNetworkPosts::FollowFailed, failureHandler);
    EventSubscription::Leave(SocialNetworkPosts::FollowCancelled, cancelHandler);
    BusyOverlay::Pop(BusyKind::Spinner);
}

void FollowRequest::OnSuccess()
{
    // A later outcome is dropped; otherwise the spinner would be popped a second time and the
    // caller told twice.
    if (answered)
        return;
    KestrumEngine::Debug::Log(corvane::String::Concat(RewardWords(kFollowed), account));
    Finish(true);
}

// Unlike a cancel, which is only logged, a failure is also shown to the player. The log joins the
// four parts, as in "Following the account X failed: Y".
void FollowRequest::OnFailure(corvane::String* message)
{
    if (answered)
        return;
    auto* parts = corvane::Array<corvane::String*>::New(4);
    parts->UncheckedAt(0) = RewardWords(kFailedBefore);
    parts->UncheckedAt(1) = account;
    parts->UncheckedAt(2) = RewardWords(kFailedAfter);
    parts->UncheckedAt(3) = message;
    KestrumEngine::Debug::Log(corvane::String::Concat(parts));
    ErrorPopup::ShowError(message);
    Finish(false);
}

void FollowRequest::OnCancel(corvane::String* message)
{
    if (answered)
        return;
    KestrumEngine::Debug::Log(corvane::String::Concat(RewardWords(kCancelled), message));
    Finish(false);
}

void FollowRequest::Finish(bool ok)
{
    // One outcome per request: the bridge's events go to every request still listening.
    answered = true;
    // The listeners and the spinner go before the caller hears the result, so the callback runs
    // with this request already finished, even if it starts another follow.
    unregisterAction->Invoke();
    if (callback != nullptr)
        callback->Invoke(ok);
}

// Needs a current entry; ask HasCurrent first.
int32_t SocialRewardPanel::GetCurrentType()
{
    return corvane::Required(current).Type;
}

// Gathers the candidates first, skipping empty slots and done entries, so that the draw is made
// among offerable ones alone. A missing entries array gives an empty list and hides the panel.
void SocialRewardPanel::ShowNextAvailable()
{
    auto* open = System::Collections::Generic::List<SocialRewardEntry*>::New();
    if (entries != nullptr)
        for (SocialRewardEntry* entry : *entries)
            if (entry != nullptr && !entry->IsDone())
                open->Add(entry);
    if (open->get_Count() == 0)
    {
        HideCurrent();
        return;
    }
    // The list is not empty here, so there is an index to draw. The entry is passed on by kind,
    // and ShowEntry searches again: if two entries share a kind, the later one is shown whichever
    // was drawn.
    ShowEntry(open->get_Item(KestrumEngine::Random::Range(0, open->get_Count()))->Type);
}

// Does not ask whether the entry is done, so a finished action can be shown too; RefreshDisplay
// then adapts the badge and button. For a kind without an entry it logs an error and leaves the
// current entry and the panel as they were.
void SocialRewardPanel::ShowEntry(int32_t type)
{
    SocialRewardEntry* found = nullptr;
    if (entries != nullptr)
        for (SocialRewardEntry* entry : *entries)
            if (entry != nullptr && entry->Type == type)
                found = entry;
    if (found == nullptr)
    {
        auto* parts = corvane::Array<corvane::String*>::New(4);
        parts->UncheckedAt(0) = RewardWords(kNoEntryBefore);
        parts->UncheckedAt(1) = get_gameObject()->get_name();
        parts->UncheckedAt(2) = RewardWords(kNoEntryAfter);
        parts->UncheckedAt(3) = KindName(type);
        KestrumEngine::Debug::LogError(corvane::String::Concat(parts));
        return;
    }
    // Set before the refresh, which draws from current and does nothing without it.
    current = found;
    ObjectActivation::SetActiveIfChanged(panelObject, true);
    RefreshDisplay();
}

// With current cleared, PerformAction, RefreshDisplay and GrantReward do nothing until another
// entry is shown.
void SocialRewardPanel::HideCurrent()
{
    current = nullptr;
    ObjectActivation::SetActiveIfChanged(panelObject, false);
}

void SocialRewardPanel::RefreshDisplay()
{
    if (current == nullptr)
        return;
    if (Object::op_Implicit(icon))
        icon->set_sprite(current->Icon);
    if (Object::op_Implicit(tint))
        tint->set_color(current->Tint);
    // Uppercased by invariant rules, so the result does not depend on the device's culture
    // settings.
    if (current->Label != nullptr && Object::op_Implicit(label))
        label->set_text(LocalizedString::op_Implicit(current->Label)->ToUpperInvariant());
    const bool done = current->IsDone();
    const int32_t amount = current->Amount;
    if (Object::op_Implicit(rewardBadge))
    {
        // An amount of 50 shows "+50" until the action is done; an amount of 0 never shows the
        // badge.
        ObjectActivation::SetActiveIfChanged(rewardBadge->get_gameObject(), !done && amount > 0);
        if (amount > 0)
            rewardBadge->set_text(RewardWords(kBadgePrefix + std::to_string(amount)));
    }
    // Done with an amount of 50 turns the button off. Done with an amount of 0 leaves it on, so an
    // action without a reward can be repeated.
    if (Object::op_Implicit(actionButton))
        actionButton->set_interactable(!done || amount <= 0);
}

corvane::String* SocialRewardPanel::GetLink(int32_t index)
{
    GameConfig* config = GameConfig::get_Instance();
    corvane::Array<corvane::String*>* links = config != nullptr ? config->socialLinks : nullptr;
    // The range test must come before UncheckedAt. No configuration, no array or an index outside
    // it gives null.
    return links != nullptr && index >= 0 && index < links->get_Length() ? links->UncheckedAt(index) : nullptr;
}

// The range is tested before the name table is indexed; a kind of -1, for example, becomes the
// text "-1".
corvane::String* SocialRewardPanel::KindName(int32_t type)
{
    return RewardWords(type >= 0 && type < kSocialActionKindCount ? kSocialActionKindNames[type]
                                                                  : std::to_string(type));
}

// The range is half open: first 2 and count 2 open the links at 2 and 3.
void SocialRewardPanel::OpenLinks(int32_t first, int32_t count)
{
    // Only web addresses leave the game; any other is logged and not opened.
    for (int32_t index = first; index < first + count; ++index)
        UrlOpener::Open(GetLink(index));
}

// A visit reaches GrantReward at the end, whereas a follow returns early and is rewarded later
// through OnFollowResult. An unknown kind is logged and returns, so it is neither marked done nor
// paid.
void SocialRewardPanel::PerformAction()
{
    if (current == nullptr)
        return;
    // Copied because the log after FollowAccount still needs it: if the follow were answered
    // within that call, the grant could already have replaced or cleared current.
    const int32_t type = current->Type;
    switch (static_cast<SocialActionKind>(type))
    {
    case SocialActionKind::Follow:
    {
        GameConfig* config = GameConfig::get_Instance();
        FollowAccount(config != nullptr ? config->socialAccount : nullptr,
                      static_cast<FollowRequest::ResultCallback*>(System::MulticastDelegate::New(
                          corvane::ClassOf<FollowRequest::ResultCallback>(), this,
                          *corvane::ClassOf<SocialRewardPanel>().FindMethod("OnFollowResult", 1))));
        KestrumEngine::Debug::Log(corvane::String::Concat(RewardWords(kFollowStarted), KindName(type)));
        return;
    }
    // The four visit kinds divide the link indices 0 to 5 without overlap: 0 and 1, 2 and 3, 4, 5.
    case SocialActionKind::VisitPagesA: OpenLinks(0, 2); break;
    case SocialActionKind::VisitPagesB: OpenLinks(2, 2); break;
    case SocialActionKind::VisitPageC: OpenLinks(4, 1); break;
    case SocialActionKind::VisitPageD: OpenLinks(5, 1); break;
    default: KestrumEngine::Debug::LogError(corvane::String::Concat(RewardWords(kUnknownKind), KindName(type))); return;
    }
    GrantReward();
}

// The order matters: the spinner is up before the request can pop it, and the request listens
// before the bridge is asked to follow.
void SocialRewardPanel::FollowAccount(corvane::String* account, FollowRequest::ResultCallback* callback)
{
    BusyOverlay::Push(BusyKind::Spinner);
    FollowRequest* request = FollowRequest::New(account, callback);
    request->Register();
    SocialNetworkBridge::get_Instance()->Follow(account);
}

// A failed or cancelled follow changes nothing here, so the entry stays on offer and the player
// can try again.
void SocialRewardPanel::OnFollowResult(bool ok)
{
    if (ok)
        GrantReward();
}

void SocialRewardPanel::GrantReward()
{
    // Held in a local, as current may change before the grant is over.
    SocialRewardEntry* granted = current;
    if (granted == nullptr)
        return;
    // Marked before the panel moves on, since ShowNextAvailable leaves out done entries and could
    // otherwise offer this one again. Entries without a reward are marked too.
    granted->MarkDone();
    if (granted->Amount > 0)
    {
        corvane::String* reason = corvane::String::Concat(RewardWords(kReasonPrefix), KindName(granted->Type));
        if (CurrencyAccount* account = Game::get_Progress()->get_Wallet()->get_CurrencyKind0())
            account->Add(reason, granted->Amount);
        if (Object::op_Implicit(rewardEffect))
        {
            // Moved before Refresh, so the effect is already at its origin when it receives the
            // amount.
            if (Object::op_Implicit(effectOrigin))
                rewardEffect->get_transform()->set_position(effectOrigin->get_transform()->get_position());
            rewardEffect->Refresh(OptionalInt{granted->Amount, true});
        }
        GameAudio::PlaySound(rewardSound);
    }
    // Raised for entries with an amount of 0 as well, after the mark and the payment but before
    // the panel changes, so a listener can still read the granted entry through GetCurrent.
    SocialRewardPromptView::RaiseRewardGranted(this);
    // AdvanceAfterGrant wins when both flags are set; with the defaults the next entry follows.
    if (AdvanceAfterGrant)
        ShowNextAvailable();
    else if (HideAfterGrant)
        HideCurrent();
    else
    {
        // Refresh first, because it needs current: the badge goes and a rewarded entry's button
        // turns off. Clearing current afterwards leaves the panel visible but without an action.
        RefreshDisplay();
        current = nullptr;
    }
}

// The methods that are bound by name above (OnSuccess, OnFailure, OnCancel, Unregister and
// OnFollowResult) must be listed in these tables under the same names.
CORVANE_DEFINE_CLASS(SocialRewardEntry, GameAssembly, "", "SocialRewardEntry",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(Type, corvane::kFieldPublic),
                     CORVANE_FIELD(Icon, corvane::kFieldPublic), CORVANE_FIELD(Tint, corvane::kFieldPublic),
                     CORVANE_FIELD(Label, corvane::kFieldPublic), CORVANE_FIELD(Amount, corvane::kFieldPublic),
                     CORVANE_METHOD(IsDone), CORVANE_METHOD(HasReward), CORVANE_METHOD(MarkDone))
CORVANE_DEFINE_CLASS(FollowRequest, GameAssembly, "", "FollowRequest", corvane::kClassPublic,
                     CORVANE_FIELD(successHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(failureHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(cancelHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(account, corvane::kFieldPrivate),
                     CORVANE_FIELD(unregisterAction, corvane::kFieldPrivate),
                     CORVANE_FIELD(callback, corvane::kFieldPrivate), CORVANE_FIELD(answered, corvane::kFieldPrivate),
                     CORVANE_METHOD(Register), CORVANE_METHOD(Unregister), CORVANE_METHOD(OnSuccess),
                     CORVANE_METHOD(OnFailure), CORVANE_METHOD(OnCancel))
CORVANE_DEFINE_CLASS(
    SocialRewardPanel, GameAssembly, "", "SocialRewardPanel", corvane::kClassPublic,
    CORVANE_FIELD(actionButton, corvane::kFieldPublic), CORVANE_FIELD(panelObject, corvane::kFieldPublic),
    CORVANE_FIELD(icon, corvane::kFieldPublic), CORVANE_FIELD(tint, corvane::kFieldPublic),
    CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(rewardBadge, corvane::kFieldPublic),
    CORVANE_FIELD(rewardEffect, corvane::kFieldPublic), CORVANE_FIELD(rewardSound, corvane::kFieldPublic),
    CORVANE_FIELD(effectOrigin, corvane::kFieldPublic), CORVANE_FIELD(AdvanceAfterGrant, corvane::kFieldPublic),
    CORVANE_FIELD(HideAfterGrant, corvane::kFieldPublic), CORVANE_FIELD(entries, corvane::kFieldPublic),
    CORVANE_FIELD(current, corvane::kFieldPrivate), CORVANE_METHOD(GetCurrent), CORVANE_METHOD(GetCurrentType),
    CORVANE_METHOD(HasCurrent), CORVANE_METHOD(Start), CORVANE_METHOD(ShowNextAvailable), CORVANE_METHOD(ShowEntry),
    CORVANE_METHOD(HideCurrent), CORVANE_METHOD(RefreshDisplay), CORVANE_METHOD(PerformAction),
    CORVANE_METHOD(GrantReward), CORVANE_METHOD(OnFollowResult), CORVANE_METHOD(FollowAccount), CORVANE_METHOD(GetLink),
    CORVANE_METHOD(KindName))
