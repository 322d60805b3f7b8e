/*
 * Shows the bound challenge and mirrors its state into animator parameters whose names, like
 * several drawing helpers, come from ChallengeWidget. SetChallenge binds and Refresh redraws
 * everything, while Update touches only the presence flag and the countdown. Between OnEnable and
 * OnDisable the card listens to the challenge events: a lapse unbinds it, and granted rewards fill
 * the result controls. The claim button only asks the challenge to pay; what was paid is shown by
 * OnRewardsGranted, whose result object SpawnEffects reads later.
 */
#include "Game/Views/Screens/Quests/ChallengeCard.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Content/ContentCatalog.h"
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Game/Model/TapLoop/Challenge.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Screens/Quests/ChallengeWidget.h"
#include "Game/Views/TapLoop/CoinAmountView.h"
#include "Game/Views/TapLoop/PulseEffect.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Text/Text.h"

namespace challenge_card
{
// Finds the handler by name and parameter count and dereferences the result, so both must match a
// method registered for this class.
System::MulticastDelegate* HandlerOn(ChallengeCard* card, const corvane::Class& event, const char* method, int arity)
{
    return System::MulticastDelegate::New(event, card, *corvane::ClassOf<ChallengeCard>().FindMethod(method, arity));
}

// The counter is looked up by name at the time of the pulse; when none is found, nothing pulses.
void Pulse(const char* name)
{
    PulseEffect* pulse = NamedObjectRegistry::Find<PulseEffect>(corvane::String::New(name));
    if (KestrumEngine::Object::op_Implicit(pulse))
        pulse->Start(ChallengeCard::kPulseSeconds);
}
}

void ChallengeCard::SetBool(const char* name, bool value)
{
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetBool(corvane::String::New(name), value);
}

void ChallengeCard::SetChallenge(Challenge* challenge)
{
    bound = challenge;
    // A trigger stays set until the animator uses it, so one left from an earlier claim could
    // dismiss the newly bound challenge.
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->ResetTrigger(corvane::String::New(ChallengeWidget::kDismissTrigger));
    Refresh();
}

// With nothing bound only the presence flag changes; the texts, icon and bar keep the last
// challenge's content.
void ChallengeCard::Refresh()
{
    SetBool(ChallengeWidget::kHasChallengeBool, bound != nullptr);
    if (bound == nullptr)
        return;
    SetBool(ChallengeWidget::kDoneBool, bound->IsDone());
    SetBool(ChallengeWidget::kLapsedBool, bound->IsFailedOnly());
    corvane::String* progress = ChallengeWidget::ProgressTextOf(bound);
    // The default title stands in for a challenge without content; either title is then placed
    // into the localized title format.
    corvane::String* title = Localization::Get(corvane::String::New(kDefaultTitleKey));
    if (ChallengeContent* content = bound->GetContent())
        title = content->get_DisplayName();
    if (KestrumEngine::Object::op_Implicit(titleText))
    {
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        (*arguments)[0] = title;
        titleText->set_text(Localization::GetWithArgs(corvane::String::New(kTitleFormatKey), arguments));
    }
    ChallengeWidget::ShowContentIcon(icon, bound);
    if (KestrumEngine::Object::op_Implicit(progressText))
        progressText->set_text(progress);
    if (KestrumEngine::Object::op_Implicit(progressBar))
        progressBar->set_value(bound->Progress01());
    UpdateTimeLeft();
}

// Works with nothing bound, since ShowTimeLeft checks for null itself.
void ChallengeCard::UpdateTimeLeft()
{
    ChallengeWidget::ShowTimeLeft(countdownText, bound);
}

// Progress, title and icon are not redrawn here; they change only through Refresh.
void ChallengeCard::Update()
{
    SetBool(ChallengeWidget::kHasChallengeBool, bound != nullptr);
    UpdateTimeLeft();
}

void ChallengeCard::OnEnable()
{
    // The delegates are kept in fields so that OnDisable disconnects the same objects that were
    // connected here.
    lapsedHandler = challenge_card::HandlerOn(this, corvane::ClassOf<ChallengeEvent>(), "OnLapsed", 1);
    grantedHandler = challenge_card::HandlerOn(this, corvane::ClassOf<ChallengeRewardedEvent>(), "OnRewardsGranted", 2);
    EventSubscription::Connect(Challenge::Failed, lapsedHandler);
    EventSubscription::Connect(Challenge::Rewarded, grantedHandler);
}

void ChallengeCard::OnDisable()
{
    EventSubscription::Disconnect(Challenge::Failed, lapsedHandler);
    EventSubscription::Disconnect(Challenge::Rewarded, grantedHandler);
}

// A tap on the claim button of a card without a challenge (the card shows between challenges) claims
// nothing.
void ChallengeCard::OnClaimClicked()
{
    if (bound != nullptr)
        bound->ClaimReward();
}

void ChallengeCard::OnLapsed(Challenge* challenge)
{
    // The event is shared by all challenges, so others are filtered out. The null test is needed
    // as well: with nothing bound, a null challenge would equal bound.
    if (challenge == nullptr || challenge != bound)
        return;
    // Set before unbinding, because Refresh returns early for a null challenge and would leave
    // this flag as it was.
    SetBool(ChallengeWidget::kLapsedBool, true);
    SetChallenge(nullptr);
}

// Sorts the rewards by their definition's kind. For 500 stage coins and 10 of currency kind 4, the
// coin counter gets 500, the second currency text gets 10, and the result object is shown.
void ChallengeCard::OnRewardsGranted(Challenge*, corvane::Array<RewardItem*>* rewards)
{
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(ChallengeWidget::kDismissTrigger));
    SetBool(ChallengeWidget::kHasChallengeBool, false);
    bool paidSecondCurrency = false;
    for (RewardItem* reward : corvane::Required(rewards))
    {
        // An empty entry or a reward without a definition is passed over, and the rest are still
        // shown.
        DropEntry* row = reward != nullptr ? reward->definition : nullptr;
        if (row == nullptr)
            continue;
        if (row->kind == DropEntry::kCurrency && row->get_CurrencyKind() == kSecondCurrency)
        {
            if (KestrumEngine::Object::op_Implicit(secondCurrencyText))
                secondCurrencyText->set_text(NumberFormat::FormatShort(
                    corvane::String::New(NumberFormat::kDecimalsFormat), reward->GetAmount()));
            // Set even when the text control is missing, so the pulse and the result object follow
            // the payment and not the layout.
            paidSecondCurrency = true;
        }
        else if (row->kind == DropEntry::kStageCoins && KestrumEngine::Object::op_Implicit(coinCounter))
            coinCounter->SetAmount(true, reward->GetAmount());
    }
    challenge_card::Pulse(kCoinPulseName);
    if (paidSecondCurrency)
        challenge_card::Pulse(kCurrencyPulseName);
    // Passing false matters too: it hides a result left over from an earlier claim.
    if (KestrumEngine::Object::op_Implicit(resultObject))
        resultObject->SetActive(paidSecondCurrency);
}

void ChallengeCard::SpawnEffect(AttachToAnchor* prefab)
{
    if (!KestrumEngine::Object::op_Implicit(prefab))
        return;
    // The spawn point is needed only once there is a prefab to place; a card without effect
    // prefabs can leave it unset.
    KestrumEngine::Transform& at = corvane::Required(effectSpawnPoint);
    auto* effect =
        static_cast<AttachToAnchor*>(KestrumEngine::Object::Instantiate(prefab, at.get_position(), at.get_rotation()));
    // The effect is created at the spawn point but becomes a child of the card, keeping its world
    // placement.
    effect->get_transform()->SetParent(get_transform(), true);
    effect->Refresh(OptionalInt{0, false});
}

void ChallengeCard::SpawnEffects()
{
    SpawnEffect(firstEffectPrefab);
    // The active result object stands for a paid second currency, so this must run after
    // OnRewardsGranted has set it.
    if (KestrumEngine::Object::op_Implicit(resultObject) && resultObject->get_activeSelf())
        SpawnEffect(secondEffectPrefab);
}

// Handlers are found by their names as strings, so renaming one means changing it here and in
// OnEnable together.
CORVANE_DEFINE_CLASS(
    ChallengeCard, GameAssembly, "", "ChallengeCard", corvane::kClassPublic,
    CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(titleText, corvane::kFieldPublic),
    CORVANE_FIELD(progressBar, corvane::kFieldPublic), CORVANE_FIELD(progressText, corvane::kFieldPublic),
    CORVANE_FIELD(countdownText, corvane::kFieldPublic), CORVANE_FIELD(icon, corvane::kFieldPublic),
    CORVANE_FIELD(resultObject, corvane::kFieldPublic), CORVANE_FIELD(coinCounter, corvane::kFieldPublic),
    CORVANE_FIELD(secondCurrencyText, corvane::kFieldPublic), CORVANE_FIELD(firstEffectPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(secondEffectPrefab, corvane::kFieldPublic), CORVANE_FIELD(effectSpawnPoint, corvane::kFieldPublic),
    CORVANE_FIELD(bound, corvane::kFieldPublic), CORVANE_FIELD(lapsedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(grantedHandler, corvane::kFieldPrivate), CORVANE_METHOD(SetChallenge), CORVANE_METHOD(Refresh),
    CORVANE_METHOD(Update), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnClaimClicked),
    CORVANE_METHOD(OnLapsed), CORVANE_METHOD(OnRewardsGranted), CORVANE_METHOD(SpawnEffects))
