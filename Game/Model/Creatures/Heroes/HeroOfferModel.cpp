/*
 * Runs the cycle of the hero offer: a timer runs down, a pair of benched heroes is rolled with an
 * effect each, one is accepted, and its effect runs while the timer starts again. ComputeOffer is
 * the centre, reached from the tick, from reading the offer, and after an acceptance or reroll;
 * the timer and the computed and rolled flags decide whether it keeps the pair, builds an empty
 * one or rolls. Effects are carried out by registered handlers, called through the runtime by
 * method name. Handlers must be registered after loading or resetting, because both start an empty
 * handler table.
 */
#include "Game/Model/Creatures/Heroes/HeroOfferModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Services/Random.h"

#include <algorithm>

using corvane::String;

namespace
{
HeroRoster* Roster()
{
    return Game::get_Progress()->get_Heroes();
}

RandomPickTable& Effects()
{
    return corvane::Required(corvane::Required(GameData::get_Instance()).randomPickTable);
}

// The wait between offers comes from the game configuration, so that must be loaded before the
// model is reset or an offer accepted.
float RefreshTime()
{
    return corvane::Required(corvane::Required(GameConfig::get_Instance()).gameplaySettings).heroOfferRefreshSeconds;
}

corvane::Array<String*>* HeroNames()
{
    return System::EnumServices::GetNames(corvane::ClassOf<HeroId>());
}

bool SameText(String* a, String* b)
{
    return String::op_Equality(a, b);
}

// The name and argument count must match a method of the handler interface defined near the end,
// because the lookup's result is dereferenced here.
const corvane::Method& HandlerMethod(const char* name, int arguments)
{
    return *corvane::ClassOf<OfferEffectHandler>().FindMethod(name, arguments);
}

// The runtime call takes an object argument as the pointer itself and a plain value by its
// address, hence progress beside &boosted.
void Preview(corvane::Object* handler, bool boosted)
{
    PlayerProgress* progress = Game::get_Progress();
    void* arguments[] = {progress, &boosted};
    corvane::InvokeMethod(HandlerMethod("Preview", 2), handler, arguments, nullptr);
}
}

void HeroOfferAcceptedEvent::Invoke(HeroOfferAccepted* accepted)
{
    void* arguments[] = {accepted};
    MulticastDelegate::Invoke(arguments);
}

void HeroOfferChanged::Invoke()
{
    MulticastDelegate::Invoke(nullptr);
}

// Needed before first use as well as on deletion: it sets the strings to empty rather than null
// and gives the timer a full wait, so no pair is rolled straight away unless the configured wait
// is zero or less.
void HeroOfferModel::ResetState()
{
    nextHero = storedSecond = activeHero = activeEffectName = String::Empty();
    refreshTimer = RefreshTime();
    activeRemaining = 0.0f;
    activeBoosted = offerComputed = offerRolled = boosted = boostValue = false;
    offer = nullptr;
    activeEffect = 0;
    handlers = HandlerTable::New();
}

// The whole model is handed to the store, but only the members listed in PersistedFields describe
// its saved form; the current pair, its flags and the handlers are rebuilt at run time. Without a
// store nothing happens.
void HeroOfferModel::Write()
{
    if (store != nullptr)
        store->Set<HeroOfferModel*>(String::New(kStoreKey), this);
}

void HeroOfferModel::Load()
{
    HeroOfferModel* stored = store != nullptr ? store->Get<HeroOfferModel*>(String::New(kStoreKey), nullptr) : nullptr;
    if (stored == nullptr)
    {
        ResetState();
        return;
    }
    int64_t effect = 0;
    // The effect is saved by name and its number is worked out again here, so the number in use
    // follows the current enumeration.
    activeEffect =
        stored->activeEffectName != nullptr && System::EnumServices::TryParse(corvane::ClassOf<RandomPickId>(),
                                                                              stored->activeEffectName, false, effect)
            ? static_cast<int32_t>(effect)
            : 0;
    System::DateTime leftAt;
    // A clock that was set back would give a negative absence, which counts as zero rather than
    // lengthening the wait. With 120 seconds left and 300 away the timer becomes -180, so the
    // first unlocked tick rolls a pair.
    const float away = std::max(0.0f, static_cast<float>(SessionClock::GetAwayTime(leftAt).get_TotalSeconds()));
    nextHero = stored->nextHero;
    refreshTimer = stored->refreshTimer - away;
    storedSecond = stored->storedSecond;
    activeHero = stored->activeHero;
    activeRemaining = stored->activeRemaining;
    activeEffectName = stored->activeEffectName;
    activeBoosted = stored->activeBoosted;
    offer = nullptr;
    offerComputed = offerRolled = boosted = boostValue = false;
    handlers = HandlerTable::New();
}

void HeroOfferModel::Delete()
{
    if (store != nullptr)
        store->DeleteKey<HeroOfferModel*>(String::New(kStoreKey));
    ResetState();
}

// Delete has already put the fields back to their start when Save runs.
void HeroOfferModel::Clear()
{
    Delete();
    Save();
}

// Both timers stand still while gameplay is locked. They may run below zero: the getters treat
// that as finished, and once the refresh timer has lapsed ComputeOffer is called on every tick,
// where the flags stop it from rolling again.
void HeroOfferModel::Tick(float seconds)
{
    if (Game::get_Progress()->get_GameplayLocks()->get_IsLocked())
        return;
    activeRemaining -= seconds;
    refreshTimer -= seconds;
    if (refreshTimer <= 0.0f)
        ComputeOffer();
}

// Acts on the return to the game only, and a negative pause counts as zero. The pair itself is
// left to the next tick or GetOffer.
void HeroOfferModel::OnPauseChanged(bool focus, double seconds)
{
    if (focus)
        refreshTimer -= std::max(0.0f, static_cast<float>(seconds));
}

void HeroOfferModel::RegisterHandler(corvane::Object* handler)
{
    if (handler == nullptr)
        return;
    if (handlers == nullptr)
        handlers = HandlerTable::New();
    int32_t id = 0;
    // The handler names its own effect id; the result is written straight into id.
    corvane::InvokeMethod(HandlerMethod("GetId", 0), handler, nullptr, &id);
    if (handlers->ContainsKey(id))
    {
        GameLog::Warning(String::Concat(String::New(kDuplicateHandler),
                                        System::EnumServices::ToString(corvane::ClassOf<RandomPickId>(), id)));
        return;
    }
    handlers->Add(id, handler);
}

corvane::Object* HeroOfferModel::HandlerOf(int32_t effect)
{
    corvane::Object* handler = nullptr;
    return handlers != nullptr && handlers->TryGetValue(effect, &handler) ? handler : nullptr;
}

// Level 0 means the hero is not owned yet, and the active hero of a kind is left out because the
// offer is about heroes on the bench.
bool HeroOfferModel::IsEligible(String* id)
{
    if (String::IsNullOrEmpty(id))
        return false;
    HeroState* hero = Roster()->GetHero(id);
    return hero != nullptr && hero->get_Level() > 0 && !Roster()->IsActiveOfKind(hero);
}

String* HeroOfferModel::NextEligible(String* id)
{
    corvane::Array<String*>* names = HeroNames();
    const int32_t count = names->get_Length();
    int32_t start = 0;
    // The search starts behind the given hero, so that hero is tried last. With five names and the
    // id at index 2 the order is 3, 4, 0, 1, 2; an empty or unknown id starts at 0. The hero
    // itself comes back when it is the only eligible one, so callers that need a different hero
    // must compare.
    for (int32_t i = 0; i < count; ++i)
        if (!String::IsNullOrEmpty(id) && SameText((*names)[i], id))
            start = i + 1 < count ? i + 1 : 0;
    for (int32_t step = 0; step < count; ++step)
    {
        String* name = (*names)[(start + step) % count];
        if (IsEligible(name))
            return name;
    }
    return String::Empty();
}

String* HeroOfferModel::RandomEligible()
{
    auto* eligible = System::Collections::Generic::List<String*>::New();
    for (HeroState* hero : *Roster()->get_Heroes())
    {
        String* id = hero->get_Definition() != nullptr ? hero->get_Definition()->id : nullptr;
        if (IsEligible(id))
            eligible->Add(id);
    }
    // The draw relies on Range leaving out its upper bound: three eligible heroes give index 0, 1
    // or 2. With an empty list the search starts from a random name instead and may return an
    // empty id.
    if (eligible->get_Count() > 0)
        return eligible->get_Item(KestrumEngine::Random::Range(0, eligible->get_Count()));
    corvane::Array<String*>* names = HeroNames();
    return NextEligible((*names)[KestrumEngine::Random::Range(0, names->get_Length())]);
}

// Stops at the first repeated kind: eligible heroes of kinds First, Third, First give true at the
// last one. Kinds of heroes that are not eligible do not count.
bool HeroOfferModel::HasSharedGroup()
{
    std::vector<HeroKind> kinds;
    for (HeroState* hero : *Roster()->get_Heroes())
    {
        String* id = hero->get_Definition() != nullptr ? hero->get_Definition()->id : nullptr;
        if (!IsEligible(id))
            continue;
        if (std::find(kinds.begin(), kinds.end(), hero->get_Kind()) != kinds.end())
            return true;
        kinds.push_back(hero->get_Kind());
    }
    return false;
}

HeroOffer* HeroOfferModel::GetOffer()
{
    // A lapsed timer goes on to ComputeOffer even when a pair exists, since a roll may be due
    // before the next tick.
    if (offerComputed && refreshTimer > 0.0f && offer != nullptr)
        return offer;
    ComputeOffer();
    return offer;
}

void HeroOfferModel::ComputeOffer()
{
    // One roll per lapse: offerRolled stays set until an acceptance, a reroll, a load or a reset
    // clears it. While the timer still runs, a missing pair is replaced by one with empty ids and
    // neither side available, which cannot be accepted.
    const bool roll = refreshTimer <= 0.0f && !offerRolled;
    if (offerComputed && !roll && offer != nullptr)
        return;
    auto* pair = static_cast<HeroOffer*>(corvane::NewObject(corvane::ClassOf<HeroOffer>()));
    pair->first = pair->second = String::Empty();
    if (roll)
    {
        // An ineligible next hero is replaced only when two eligible heroes share a kind;
        // otherwise it stays and shows up as unavailable.
        if (!IsEligible(nextHero) && HasSharedGroup())
            nextHero = NextEligible(nextHero);
        if (!String::IsNullOrEmpty(nextHero))
        {
            // A stored hero takes the first place. Stored B with next C gives B and C; stored C
            // with next C gives C and the eligible hero after C, so the pair does not simply
            // repeat the name.
            if (!String::IsNullOrEmpty(storedSecond))
            {
                pair->first = storedSecond;
                pair->fromStored = true;
                pair->second = SameText(storedSecond, nextHero) ? NextEligible(nextHero) : nextHero;
            }
            else
            {
                pair->first = nextHero;
                pair->second = NextEligible(nextHero);
            }
            pair->firstAvailable = IsEligible(pair->first);
            // NextEligible can wrap round to the first hero, so the names are compared too. The
            // second side is never available without the first.
            pair->secondAvailable =
                pair->firstAvailable && !SameText(pair->second, pair->first) && IsEligible(pair->second);
        }
        RollEffects(pair);
        PreviewEffects(pair);
        offerRolled = true;
    }
    // The pair and its flag are set before the listeners run, so one that calls GetOffer gets this
    // pair instead of starting another build.
    offer = pair;
    offerComputed = true;
    if (OfferChanged != nullptr)
        OfferChanged->Invoke();
}

void HeroOfferModel::RollEffects(HeroOffer* pair)
{
    // A permanent effect only ever appears beside a second available hero, on a random side.
    RandomPickTable& table = Effects();
    // The draw picks the side that may get a permanent effect; without an available second hero
    // the flag is false on both sides.
    if (GameDataLookup::NextRandomValue() < 0.5f)
    {
        pair->firstEffect = table.PickWithFlag(pair->secondAvailable);
        pair->secondEffect = table.PickWithFlag(false);
    }
    else
    {
        pair->firstEffect = table.PickWithFlag(false);
        pair->secondEffect = table.PickWithFlag(pair->secondAvailable);
    }
}

void HeroOfferModel::PreviewEffects(HeroOffer* pair)
{
    // Effects without a handler are skipped. The handler gets the current boost state, which is
    // why SetBoosted calls this again.
    for (int32_t effect : {pair->firstEffect, pair->secondEffect})
        if (corvane::Object* handler = HandlerOf(effect))
            Preview(handler, boosted);
}

void HeroOfferModel::AcceptFirst()
{
    HeroOffer* pair = GetOffer();
    // AfterAccept runs before Accept is entered, so it still sees the old nextHero.
    if (pair->firstAvailable)
        Accept(pair->first, AfterAccept(pair), pair->firstEffect, true);
}

void HeroOfferModel::AcceptSecond()
{
    HeroOffer* pair = GetOffer();
    if (pair->secondAvailable)
        Accept(pair->second, AfterAccept(pair), pair->secondEffect, false);
}

// Continues behind the last hero shown, whichever side was taken: with A and B on offer and C
// eligible, both choices lead to C. If the second side was unavailable, the search goes on from
// nextHero for a stored pair, else from the first hero.
String* HeroOfferModel::AfterAccept(HeroOffer* pair)
{
    return NextEligible(pair->secondAvailable ? pair->second : (pair->fromStored ? nextHero : pair->first));
}

bool HeroOfferModel::Accept(String* hero, String* after, int32_t effect, bool first)
{
    HeroState* state = Roster()->GetHero(hero);
    if (state == nullptr || state->get_Level() <= 0)
        return false;
    // With no two eligible heroes of one kind the offer starts over: no effect is activated and
    // Accepted is not raised, yet the result is true.
    if (!HasSharedGroup())
    {
        Clear();
        return true;
    }
    Activate(hero, after, effect);
    Save();
    if (Accepted != nullptr)
    {
        // The record is filled after Activate: activeBoosted is the value just copied there, and
        // boostValue is still that of the accepted offer because Activate does not clear it.
        auto* record = static_cast<HeroOfferAccepted*>(corvane::NewObject(corvane::ClassOf<HeroOfferAccepted>()));
        record->hero = state;
        record->first = first;
        record->effect = effect;
        record->activeBoosted = activeBoosted;
        record->boostValue = boostValue;
        Accepted->Invoke(record);
    }
    return true;
}

void HeroOfferModel::Activate(String* hero, String* after, int32_t effect)
{
    nextHero = after;
    refreshTimer = RefreshTime();
    storedSecond = String::Empty();
    activeHero = hero;
    RandomPickRow* row = Effects().GetByIndex(effect);
    // A missing row or a negative duration gives 0, which counts as no active effect.
    activeRemaining = row != nullptr ? std::max(0.0f, static_cast<float>(row->get_DurationSeconds())) : 0.0f;
    activeEffect = effect;
    activeEffectName = System::EnumServices::ToString(corvane::ClassOf<RandomPickId>(), effect);
    // Must be copied before boosted is cleared below. The active fields are also complete before
    // the handler is called, so it can read them from the model.
    activeBoosted = boosted;
    if (corvane::Object* handler = HandlerOf(effect))
    {
        PlayerProgress* progress = Game::get_Progress();
        void* arguments[] = {progress};
        corvane::InvokeMethod(HandlerMethod("Activate", 1), handler, arguments, nullptr);
    }
    // Clearing the flags makes ComputeOffer replace the accepted pair. As the timer has just been
    // refilled, the new one is normally empty until the next lapse.
    offerComputed = offerRolled = boosted = false;
    ComputeOffer();
}

void HeroOfferModel::Reroll()
{
    nextHero = RandomEligible();
    storedSecond = String::Empty();
    refreshTimer = 0.0f;
    // A pair shown already must not keep the reroll from rolling: it would leave the offer empty.
    offerComputed = offerRolled = false;
    ComputeOffer();
    RollEffects(offer);
    PreviewEffects(offer);
}

// The id is not checked here; the roll deals with an ineligible hero. A stored second is dropped
// so that the given hero takes the first place.
void HeroOfferModel::SetNextHero(String* id)
{
    nextHero = id;
    storedSecond = String::Empty();
    refreshTimer = RefreshTime();
    offerComputed = false;
}

void HeroOfferModel::SetStoredSecond(String* id)
{
    storedSecond = id;
    refreshTimer = 0.0f;
    offerComputed = false;
}

void HeroOfferModel::ForceRefresh()
{
    refreshTimer = 0.0f;
    offerComputed = false;
}

bool HeroOfferModel::SetBoosted(bool value)
{
    // The first call decides; later ones change neither the flag nor the value. The value is only
    // kept for the acceptance record, while previews and activation use the flag.
    if (boosted)
        return false;
    boosted = true;
    boostValue = value;
    if (offer != nullptr)
        PreviewEffects(offer);
    return true;
}

RandomPickRow* HeroOfferModel::GetActiveEffect()
{
    return IsEffectActive() ? Effects().GetByIndex(activeEffect) : nullptr;
}

String* HeroOfferModel::GetEffectText(int32_t effect, bool boosted)
{
    // A handler's own text comes before the text of the table row. The boosted parameter hides the
    // member of that name, so callers can ask for either text whatever the offer's state.
    if (corvane::Object* handler = HandlerOf(effect))
    {
        int32_t style = 0;
        void* arguments[] = {&boosted, &style};
        String* text = nullptr;
        corvane::InvokeMethod(HandlerMethod("GetText", 2), handler, arguments, &text);
        return text;
    }
    RandomPickRow* row = Effects().GetByIndex(effect);
    return row != nullptr ? row->GetBonusText(boosted, 0) : String::Empty();
}

// HandlerMethod finds these by name and parameter count, and arguments are passed by position. A
// change to a signature here must be repeated at its call and in the handlers.
CORVANE_DEFINE_INTERFACE(OfferEffectHandler, GameAssembly, "", "OfferEffectHandler", corvane::kClassPublic,
                         corvane::AbstractMethod<int32_t()>("GetId"),
                         corvane::AbstractMethod<void(PlayerProgress*, bool)>("Preview"),
                         corvane::AbstractMethod<void(PlayerProgress*)>("Activate"),
                         corvane::AbstractMethod<String*(bool, int32_t)>("GetText"))
CORVANE_DEFINE_CLASS(HeroOffer, GameAssembly, "", "HeroOffer", corvane::kClassPublic,
                     CORVANE_FIELD(first, corvane::kFieldPublic), CORVANE_FIELD(second, corvane::kFieldPublic),
                     CORVANE_FIELD(firstAvailable, corvane::kFieldPublic),
                     CORVANE_FIELD(secondAvailable, corvane::kFieldPublic),
                     CORVANE_FIELD(fromStored, corvane::kFieldPublic),
                     CORVANE_FIELD(firstEffect, corvane::kFieldPublic),
                     CORVANE_FIELD(secondEffect, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HeroOfferAccepted, GameAssembly, "", "HeroOfferAccepted", corvane::kClassPublic,
                     CORVANE_FIELD(hero, corvane::kFieldPublic), CORVANE_FIELD(first, corvane::kFieldPublic),
                     CORVANE_FIELD(effect, corvane::kFieldPublic), CORVANE_FIELD(activeBoosted, corvane::kFieldPublic),
                     CORVANE_FIELD(boostValue, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HeroOfferAcceptedEvent, GameAssembly, "", "HeroOfferAcceptedEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(HeroOfferAccepted*)>("Invoke"))
CORVANE_DEFINE_CLASS(HeroOfferChanged, GameAssembly, "", "HeroOfferChanged",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(
    HeroOfferModel, GameAssembly, "", "HeroOfferModel", corvane::kClassPublic,
    CORVANE_FIELD(nextHero, corvane::kFieldPrivate), CORVANE_FIELD(refreshTimer, corvane::kFieldPrivate),
    CORVANE_FIELD(storedSecond, corvane::kFieldPrivate), CORVANE_FIELD(activeHero, corvane::kFieldPrivate),
    CORVANE_FIELD(activeRemaining, corvane::kFieldPrivate), CORVANE_FIELD(activeEffectName, corvane::kFieldPrivate),
    CORVANE_FIELD(activeBoosted, corvane::kFieldPrivate), CORVANE_FIELD(offer, corvane::kFieldPrivate),
    CORVANE_FIELD(offerComputed, corvane::kFieldPrivate), CORVANE_FIELD(offerRolled, corvane::kFieldPrivate),
    CORVANE_FIELD(boosted, corvane::kFieldPrivate), CORVANE_FIELD(boostValue, corvane::kFieldPrivate),
    CORVANE_FIELD(handlers, corvane::kFieldPrivate), CORVANE_FIELD(activeEffect, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(Accepted, corvane::kFieldPublic), CORVANE_STATIC_FIELD(OfferChanged, corvane::kFieldPublic),
    CORVANE_METHOD(Tick), CORVANE_METHOD(OnPauseChanged), CORVANE_METHOD(ResetState), CORVANE_METHOD(RegisterHandler),
    CORVANE_METHOD(GetOffer), CORVANE_METHOD(AcceptFirst), CORVANE_METHOD(AcceptSecond), CORVANE_METHOD(Reroll),
    CORVANE_METHOD(SetNextHero), CORVANE_METHOD(SkipToNextHero), CORVANE_METHOD(SetStoredSecond),
    CORVANE_METHOD(ForceRefresh), CORVANE_METHOD(IsRefreshDue), CORVANE_METHOD(SetBoosted),
    CORVANE_METHOD(get_IsBoosted), CORVANE_METHOD(IsEffectActive), CORVANE_METHOD(get_ActiveRemaining),
    CORVANE_METHOD(GetActiveEffect), CORVANE_METHOD(GetEffectText), CORVANE_METHOD(Clear), CORVANE_METHOD(IsEligible),
    CORVANE_METHOD(NextEligible), CORVANE_METHOD(RandomEligible), CORVANE_METHOD(HasSharedGroup))
