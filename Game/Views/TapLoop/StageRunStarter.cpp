#include "Game/Views/TapLoop/StageRunStarter.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterPart.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/StageWarpRequest.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/WarpRequestEvent.h"
#include "Game/Views/Creatures/Common/EnemyView.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace StageRunStarterParts
{
using KestrumEngine::Object;

// Seventeen digits: the logged numbers read back as the very doubles the run used.
std::string Exact(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

void Log(const std::string& line)
{
    GameLog::Info(corvane::String::New(("Stage run: " + line).c_str()));
}

// The lines of every tap, hit and common enemy come many times a second: a verbose run's only.
void LogOften(const std::string& line)
{
    GameLog::Verbose(corvane::String::New(("Stage run: " + line).c_str()));
}

// Visits the encounter's parts in turn until a visit answers true; whether one did.
template<class Visit>
bool AnyPart(Encounter* encounter, Visit visit)
{
    for (int32_t i = 0; encounter->parts != nullptr && i < encounter->parts->get_Length(); ++i)
    {
        EncounterPart* part = (*encounter->parts)[static_cast<size_t>(i)];
        if (part != nullptr && visit(*part))
            return true;
    }
    return false;
}

// The pooled bodies of the encounter's parts, each visited.
template<class Visit>
void ForEachPartBody(Encounter* encounter, Visit visit)
{
    AnyPart(encounter, [&](EncounterPart& part) {
        if (Object::op_Implicit(part.view))
            visit(*part.view);
        return false;
    });
}

// A crowned boss shows the battle's own boss body in place of the looks its parts were given, so
// the pooled bodies of its parts stand hidden while it is fought.
void HidePartBodies(Encounter* encounter)
{
    ForEachPartBody(encounter, [](KestrumEngine::CorvaneBehaviour& view) { view.get_gameObject()->SetActive(false); });
}

bool IsPartOf(Encounter* encounter, EnemyView* view)
{
    return AnyPart(encounter, [view](EncounterPart& part) { return part.view == view; });
}

// Whether a part of the encounter wears the look of the key.
bool WearsLook(Encounter* encounter, corvane::String* key)
{
    return key != nullptr && AnyPart(encounter, [key](EncounterPart& part) {
               return part.visual != nullptr && corvane::String::op_Equality(part.visual->key, key);
           });
}

// A boss in its own look stands as its kind's enemies do, only larger by the factor.
void RaisePartBodies(Encounter* encounter, float factor)
{
    ForEachPartBody(encounter, [factor](KestrumEngine::CorvaneBehaviour& view) {
        KestrumEngine::Transform* place = view.get_transform();
        place->set_localScale(place->get_localScale() * factor);
    });
}

// Whether a part of the encounter has a look of the enemy settings: its pooled body stands then.
bool HasPooledBody(Encounter* encounter)
{
    return AnyPart(encounter, [](EncounterPart& part) { return part.visual != nullptr; });
}

template<class Event>
System::MulticastDelegate* HandlerOf(StageRunStarter* starter, const char* method)
{
    return System::MulticastDelegate::New(corvane::ClassOf<Event>(), starter,
                                          *corvane::ClassOf<StageRunStarter>().FindMethod(method, 1));
}
}

using KestrumEngine::Object;
using StageRunStarterParts::Exact;
using StageRunStarterParts::Log;
using StageRunStarterParts::LogOften;

void StageRunStarter::Start()
{
    tapHandler = StageRunStarterParts::HandlerOf<TapHitEvent>(this, "OnTapDamage");
    EventSubscription::Connect(TapModel::TapDamage, tapHandler);
    defeatedHandler = StageRunStarterParts::HandlerOf<EncounterEvent>(this, "OnDefeated");
    EventSubscription::Connect(Encounter::Defeated, defeatedHandler);
    timedOutHandler = StageRunStarterParts::HandlerOf<EncounterEvent>(this, "OnTimedOut");
    EventSubscription::Connect(Encounter::TimedOut, timedOutHandler);
    hitReactionHandler = StageRunStarterParts::HandlerOf<EnemyViewEvent>(this, "OnEnemyHitReacted");
    EventSubscription::Connect(EnemyView::HitReacted, hitReactionHandler);
    warpHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnWarpRequested", 0);
    EventSubscription::Connect(WarpRequestEvent::Requested, warpHandler);
    // A fresh battle: whatever a battle before left (its play, its locations) goes first.
    ActiveContent* content = ActiveContent::get_Instance();
    content->Reset();
    content->StartCurrentStage();
}

void StageRunStarter::Update()
{
    StagePlay* current = ActiveContent::get_Instance()->get_CurrentPlay();
    Encounter* served = current != nullptr ? current->GetEncounter(nullptr) : nullptr;
    if (current != play || served != encounter)
        Show(current, served);
    if (encounter != nullptr && encounter->get_RemainingHealth() != shownHealth)
        ShowHealth(encounter->get_RemainingHealth());
}

// The play's new encounter gets its body at its anchor; the one before loses its body.
void StageRunStarter::Show(StagePlay* shownPlay, Encounter* shown)
{
    if (shownPlay != play && shownPlay != nullptr)
        Log("stage " + std::to_string(shownPlay->Stage->get_Number()) + " in mode " + std::to_string(shownPlay->Mode));
    play = shownPlay;
    encounter = shown;
    shownHealth = -1.0;
    if (Object::op_Implicit(body))
        Object::Destroy(body);
    body = nullptr;
    if (encounter == nullptr)
        return;
    const bool boss = play->Mode == kBossMode;
    std::string line = boss ? "the boss" : "an enemy";
    line += " of health ";
    line += Exact(encounter->get_TotalHealth());
    if (boss)
        Log(line);
    else
        LogOften(line);
    KestrumEngine::GameObject* look = boss ? bossBody : enemyBody;
    // The boss body crowns the bosses of its look and those without a look of their own; any other
    // boss is its kind, raised.
    const bool pooled = StageRunStarterParts::HasPooledBody(encounter);
    const bool ownBody =
        boss && Object::op_Implicit(bossBody) && (!pooled || StageRunStarterParts::WearsLook(encounter, crownedLook));
    if (ownBody)
        StageRunStarterParts::HidePartBodies(encounter);
    else if (boss)
        StageRunStarterParts::RaisePartBodies(encounter, bossLookScale);
    if (Object::op_Implicit(look) && Object::op_Implicit(encounter->anchor) && !encounter->defeated &&
        (ownBody || !pooled))
    {
        body = Object::Instantiate(look);
        body->get_transform()->SetParent(encounter->anchor, false);
        body->get_transform()->set_localPosition(look->get_transform()->get_localPosition());
        body->SetActive(true);
    }
    ShowHealth(encounter->get_RemainingHealth());
}

void StageRunStarter::OnTapDamage(TapHit* hit)
{
    // Hits after the defeat meet no enemy.
    if (encounter != nullptr && !encounter->defeated && encounter->get_IsRunning())
        LogOften("a tap hit for " + Exact(hit->damage));
}

void StageRunStarter::OnDefeated(Encounter* defeated)
{
    if (defeated != encounter)
        return;
    if (play != nullptr && play->Mode == kBossMode)
        Log("the boss is defeated");
    else
        LogOften("the enemy is defeated");
    ShowHealth(encounter->get_RemainingHealth());
    if (Object::op_Implicit(body))
        body->SetActive(false);
}

void StageRunStarter::OnTimedOut(Encounter* leaving)
{
    if (leaving != encounter)
        return;
    Log("the boss's time is up");
    if (Object::op_Implicit(body))
        body->SetActive(false);
}

void StageRunStarter::OnEnemyHitReacted(EnemyView* view)
{
    if (!Object::op_Implicit(body) || encounter == nullptr || !StageRunStarterParts::IsPartOf(encounter, view))
        return;
    auto* animator = body->GetComponent<KestrumEngine::Animator>();
    if (Object::op_Implicit(animator))
        animator->Play(corvane::String::New(EnemyView::kHitClip));
}

void StageRunStarter::ShowHealth(double remaining)
{
    const double total = encounter->get_TotalHealth();
    if (shownHealth >= 0.0)
        LogOften("the enemy's health is " + Exact(remaining) + " of " + Exact(total));
    shownHealth = remaining;
    if (!Object::op_Implicit(healthFill))
        return;
    const float fraction = total > 0.0 ? static_cast<float>(std::clamp(remaining / total, 0.0, 1.0)) : 0.0f;
    KestrumEngine::Vector3 scale = healthFill->get_localScale();
    scale.x = fraction;
    healthFill->set_localScale(scale);
}

void StageRunStarter::OnDestroy()
{
    EventSubscription::Disconnect(TapModel::TapDamage, tapHandler);
    EventSubscription::Disconnect(Encounter::Defeated, defeatedHandler);
    EventSubscription::Disconnect(Encounter::TimedOut, timedOutHandler);
    EventSubscription::Disconnect(EnemyView::HitReacted, hitReactionHandler);
    EventSubscription::Disconnect(WarpRequestEvent::Requested, warpHandler);
    if (ActiveContent::instance != nullptr)
        ActiveContent::instance->ReleaseCurrent();
}

void StageRunStarter::OnWarpRequested()
{
    StageWarpRequest::Answer();
}

CORVANE_DEFINE_CLASS(StageRunStarter, GameAssembly, "", "StageRunStarter", corvane::kClassPublic,
                     CORVANE_FIELD(enemyBody, corvane::kFieldPublic), CORVANE_FIELD(bossBody, corvane::kFieldPublic),
                     CORVANE_FIELD(crownedLook, corvane::kFieldPublic),
                     CORVANE_FIELD(bossLookScale, corvane::kFieldPublic),
                     CORVANE_FIELD(healthFill, corvane::kFieldPublic), CORVANE_FIELD(play, corvane::kFieldPrivate),
                     CORVANE_FIELD(encounter, corvane::kFieldPrivate), CORVANE_FIELD(body, corvane::kFieldPrivate),
                     CORVANE_FIELD(shownHealth, corvane::kFieldPrivate),
                     CORVANE_FIELD(tapHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(defeatedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(timedOutHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(hitReactionHandler, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(Update), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(OnTapDamage),
                     CORVANE_METHOD(OnDefeated), CORVANE_METHOD(OnTimedOut), CORVANE_METHOD(OnEnemyHitReacted),
                     CORVANE_FIELD(warpHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnWarpRequested))
