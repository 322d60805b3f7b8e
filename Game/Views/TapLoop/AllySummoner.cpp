/*
 * Trades a ticket for a temporary ally during an encounter and drives the button that asks for it.
 * A click goes from SummonButton to TrySummon, which either starts the payment or opens the shop;
 * OnPaid then carries a successful payment on to Summon. The spawned pointer blocks a further ally
 * until AllyDoneEvent names that one, and uses counts summons towards MaxUses. The event handlers
 * are connected in OnEnable and disconnected in OnDisable.
 */
#include "Game/Views/TapLoop/AllySummoner.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTimer.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/TapLoop/AllyDoneEvent.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/AnimationClip.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/Controls/Selectable.h"

using KestrumEngine::Object;

namespace
{
// The method is found by its name and argument count at run time, so renaming a handler or
// changing its parameters means changing the strings and counts passed here too.
template<class Event>
System::MulticastDelegate* HandlerOf(AllySummoner* summoner, const char* method, int arguments)
{
    return System::MulticastDelegate::New(corvane::ClassOf<Event>(), summoner,
                                          *corvane::ClassOf<AllySummoner>().FindMethod(method, arguments));
}

// The balance tests read this account, while TrySummon spends kTicketKind (6); both must stay on
// the same currency.
CurrencyAccount* Tickets()
{
    return Game::get_Progress()->get_Wallet()->get_CurrencyKind6();
}
}

void AllyEncounterEvent::Invoke(AllySummoner* summoner, Encounter* encounter)
{
    void* arguments[] = {summoner, encounter};
    MulticastDelegate::Invoke(arguments);
}

void SummonedAlly::Finish()
{
    // Raised before done is set, so a listener that reads get_Done during the first Finish still
    // gets false.
    AllyDoneEvent::Raise(this);
    done = true;
}

void AllySummoner::OnEnable()
{
    // Kept in fields because OnDisable must disconnect the same delegates. The started and the
    // deactivated encounter both end up in OnEncounter.
    doneHandler = HandlerOf<SummonedAllyEvent>(this, "OnAllyDone", 1);
    startedHandler = HandlerOf<EncounterEvent>(this, "OnEncounter", 1);
    deactivatedHandler = HandlerOf<EncounterEvent>(this, "OnEncounter", 1);
    EventSubscription::Connect(AllyDoneEvent::Done, doneHandler);
    EventSubscription::Connect(Encounter::Started, startedHandler);
    EventSubscription::Connect(Encounter::Deactivated, deactivatedHandler);
}

void AllySummoner::OnDisable()
{
    EventSubscription::Disconnect(AllyDoneEvent::Done, doneHandler);
    EventSubscription::Disconnect(Encounter::Started, startedHandler);
    EventSubscription::Disconnect(Encounter::Deactivated, deactivatedHandler);
}

void AllySummoner::OnAllyDone(KestrumEngine::CorvaneBehaviour* ally)
{
    if (ally == spawned)
        spawned = nullptr;
}

void AllySummoner::OnEncounter(Encounter* encounter)
{
    // Nothing is reported until an ally has been summoned since uses was last zero. The count is
    // not cleared here, but through ResetUses or set_Uses.
    if (encounter != nullptr && uses > 0 && EncounterSeen != nullptr)
        EncounterSeen->Invoke(this, encounter);
}

bool AllySummoner::CanSummon()
{
    Encounter* encounter = ActiveContent::get_Instance()->Query();
    // With MaxUses at 3, the third summon brings uses to 3 and a fourth is refused here.
    if (spawned != nullptr || encounter == nullptr || uses >= MaxUses)
        return false;
    if (!encounter->get_IsBoss())
        return true;
    EncounterTimer* timer = encounter->get_Timer();
    // A boss without a timer refuses the summon. The comparison is strict: for a clip of 5
    // seconds, 5.0 seconds left is too little and 5.1 is enough.
    return timer != nullptr && timer->GetRemaining().get_TotalSeconds() > corvane::Required(allyClip).get_length();
}

bool AllySummoner::HasTicket()
{
    return Tickets()->get_Balance() > 0.0;
}

bool AllySummoner::ButtonEnabled()
{
    // False in one case only: a ticket is held but no summon is possible now.
    return CanSummon() || !HasTicket();
}

void AllySummoner::TrySummon()
{
    // Read once, so both branches judge the same balance. With a ticket but no possible summon
    // neither runs, and the press does nothing.
    const bool ticket = HasTicket();
    if (ticket && CanSummon())
    {
        auto* paid = static_cast<WalletDone*>(HandlerOf<WalletDone>(this, "OnPaid", 1));
        Game::get_Progress()->get_Wallet()->TrySpend(CurrencyAmount::New(kTicketKind, 1.0),
                                                     corvane::String::New(kPromptTitle),
                                                     corvane::String::New(kPromptText), paid);
        return;
    }
    if (!ticket)
    {
        auto* arguments = corvane::Array<corvane::String*>::New(1);
        (*arguments)[0] = corvane::String::New(kTicketShopArgument);
        RouteRegistry::Execute(corvane::String::New(kShopCommand), arguments);
    }
}

void AllySummoner::OnPaid(bool success)
{
    if (success)
        Summon();
}

void AllySummoner::Summon()
{
    Object* made = Object::Instantiate(allyPrefab);
    // The prefab has to be a game object carrying a SummonedAlly: spawned takes that component,
    // and CanSummon relies on it to keep to one ally.
    auto* ally = KestrumEngine::StrictCast<KestrumEngine::GameObject>(made);
    spawned = ally->GetComponent<SummonedAlly>();
    ally->get_transform()->SetParent(allyParent, true);
    // Both counts go up before Summoned fires, so its listeners already see this summon in
    // get_Uses.
    ++uses;
    Game::get_Progress()->get_KeyedCounts()->CountUp(kSummonCount);
    if (Summoned != nullptr)
        Summoned->Invoke();
}

void SummonButton::Update()
{
    // A button enabled with its scene may refresh before the game session has started.
    if (Game::progress == nullptr)
        return;
    const bool enabled = summoner->ButtonEnabled();
    if (button->get_interactable() != enabled)
        button->set_interactable(enabled);
    if (Object::op_Implicit(animator))
        animator->SetBool(corvane::String::New(kHasTicketParameter), Tickets()->get_Balance() >= 1.0);
}

void SummonButton::OnClick()
{
    summoner->TrySummon();
    // Called after each press, whether it led to a payment, the shop or nothing.
    if (clickCallback != nullptr)
        clickCallback->Invoke();
}

CORVANE_DEFINE_CLASS(AllyEncounterEvent, GameAssembly, "", "AllyEncounterEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(AllySummoner*, Encounter*)>("Invoke"))
CORVANE_DEFINE_CLASS(SummonedAlly, GameAssembly, "", "SummonedAlly", corvane::kClassPublic,
                     CORVANE_FIELD(done, corvane::kFieldPrivate), CORVANE_METHOD(Finish), CORVANE_METHOD(ResetDone))
CORVANE_DEFINE_CLASS(AllySummoner, GameAssembly, "", "AllySummoner", corvane::kClassPublic,
                     CORVANE_FIELD(allyPrefab, corvane::kFieldPublic), CORVANE_FIELD(allyParent, corvane::kFieldPublic),
                     CORVANE_FIELD(allyClip, corvane::kFieldPublic), CORVANE_FIELD(spawned, corvane::kFieldPrivate),
                     CORVANE_FIELD(uses, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(MaxUses, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Summoned, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(EncounterSeen, corvane::kFieldPublic),
                     CORVANE_FIELD(doneHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(startedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(deactivatedHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnAllyDone), CORVANE_METHOD(OnEncounter),
                     CORVANE_METHOD(OnPaid), CORVANE_METHOD(TrySummon))
CORVANE_DEFINE_CLASS(SummonButton, GameAssembly, "", "SummonButton", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(summoner, corvane::kFieldPublic),
                     CORVANE_FIELD(button, corvane::kFieldPublic), CORVANE_FIELD(clickCallback, corvane::kFieldPublic),
                     CORVANE_METHOD(Update), CORVANE_METHOD(OnClick))
