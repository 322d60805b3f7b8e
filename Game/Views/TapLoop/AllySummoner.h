#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AllySummoner;
class Encounter;
class Selectable;
class SummonedAlly;
namespace KestrumEngine
{
class AnimationClip;
class Animator;
class Transform;
}
namespace System
{
class Action;
}

// Takes (the summoner, the encounter).
class AllyEncounterEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(AllyEncounterEvent, System::MulticastDelegate)
    void Invoke(AllySummoner* summoner, Encounter* encounter);
};

// The summoned ally in the scene; it says when its performance is over (AllyDoneEvent).
class SummonedAlly : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SummonedAlly, KestrumEngine::CorvaneBehaviour)

public:
    void Finish();
    void ResetDone() { done = false; }
    bool get_Done() { return done; }

    bool done = false;
};

// The rules of summoning an ally for one ticket: at most MaxUses per encounter, one ally at a time,
// and on a boss only while more of its time is left than the ally's performance lasts. Without a
// ticket a summon leads to the ticket shop instead.
class AllySummoner : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AllySummoner, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void OnAllyDone(KestrumEngine::CorvaneBehaviour* ally);
    void OnEncounter(Encounter* encounter);
    void ResetUses() { uses = 0; }
    int32_t get_Uses() { return uses; }
    void set_Uses(int32_t value) { uses = value; }
    bool CanSummon();
    bool HasTicket();
    // A summon is possible, or there is no ticket and the button leads to the shop.
    bool ButtonEnabled();
    void TrySummon();
    void OnPaid(bool success);
    void Summon();

    KestrumEngine::Object* allyPrefab = nullptr;
    KestrumEngine::Transform* allyParent = nullptr;
    // The ally's performance: a boss takes a summon only while more of its time is left than this lasts.
    KestrumEngine::AnimationClip* allyClip = nullptr;
    SummonedAlly* spawned = nullptr;
    int32_t uses = 0;

    static inline int32_t MaxUses = 3;
    static constexpr int32_t kTicketKind = 6;
    static constexpr int32_t kSummonCount = 17;
    static constexpr char kShopCommand[] = "shop";
    // The shop's section that sells the tickets (the shock charges of its currency offers).
    static constexpr char kTicketShopArgument[] = "offers";
    static constexpr char kPromptTitle[] = "summon.prompt.title";
    static constexpr char kPromptText[] = "summon.prompt.text";
    static inline System::Action* Summoned = nullptr;
    static inline AllyEncounterEvent* EncounterSeen = nullptr;

private:
    System::MulticastDelegate* doneHandler = nullptr;
    System::MulticastDelegate* startedHandler = nullptr;
    System::MulticastDelegate* deactivatedHandler = nullptr;
};

// The summon button: enabled while the summoner allows a press, its animator told whether a
// ticket is at hand.
class SummonButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SummonButton, KestrumEngine::CorvaneBehaviour)

public:
    void Update();
    void OnClick();

    KestrumEngine::Animator* animator = nullptr;
    AllySummoner* summoner = nullptr;
    ::Selectable* button = nullptr;
    System::Action* clickCallback = nullptr;

    static constexpr char kHasTicketParameter[] = "HasTicket";
};
