/*
 * Runs two paths side by side. Update waits for its start time, sets up the strikes once, and from
 * the first frame on compares the spawner's child count with the last one logged. The landed and
 * hit lines come from event handlers instead, which are connected while the component is enabled
 * and are independent of that timer.
 */
#include "Samples/Scripts/StrikeProbe.h"

#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/OnceSignals.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"

#include <string>

namespace Showcase
{
void StrikeProbe::OnEnable()
{
    // Handlers are found by method name and parameter count, here 1, so renaming OnSignalled or
    // OnHit means changing these strings too.
    signalHandler = EventSubscription::HandlerOf(corvane::ClassOf<SceneSignalled>(), this, "OnSignalled", 1);
    hitHandler = EventSubscription::HandlerOf(corvane::ClassOf<TapHitEvent>(), this, "OnHit", 1);
    EventSubscription::Connect(OnceSignals::Signalled, signalHandler);
    EventSubscription::Connect(TapModel::HitDelivered, hitHandler);
}

void StrikeProbe::OnDisable()
{
    // The delegates stored by OnEnable are passed again, so what is removed is exactly what was
    // connected; a later OnEnable makes new ones.
    EventSubscription::Disconnect(OnceSignals::Signalled, signalHandler);
    EventSubscription::Disconnect(TapModel::HitDelivered, hitHandler);
}

void StrikeProbe::Update()
{
    elapsed += KestrumEngine::Time::get_deltaTime();
    // With startAfterSeconds at 0 this holds on the first update. The flag then keeps the item and
    // the modifier from being given again.
    if (!started && elapsed >= startAfterSeconds)
    {
        started = true;
        PlayerProgress& progress = corvane::Required(Game::get_Progress());
        ItemCollection& items = corvane::Required(progress.get_OwnedItems());
        // The item is searched for among those in the player's collection; if none has the id,
        // nothing is granted and the modifier still starts.
        for (UpgradeItem* item : *items.get_Items())
            if (item->get_DefinitionId() == kCountItem)
                items.GrantFree(item);
        StatModifier* strike = StatModifier::New(
            StatModifierDefinition::New(kStrikeModifier, 0, 1.0f, false, System::TimeSpan::FromSeconds(strikeSeconds)));
        // The modifier joins the player's stats before it is started, so its time does not begin
        // while it is outside them.
        corvane::Required(progress.get_Stats()).AddModifier(strike);
        strike->Start();
    }
    // The spawner is needed from the first update, even while the start time has not come.
    const int32_t count = corvane::Required(spawner).get_childCount();
    // shownCount starts at 0, so an empty spawner logs nothing at first. Counts of 0, 2, 2, 1 give
    // two lines: "2 in the air" and "1 in the air".
    if (count == shownCount)
        return;
    shownCount = count;
    KestrumEngine::Debug::Log(corvane::String::New(("StrikeProbe: " + std::to_string(count) + " in the air").c_str()));
}

void StrikeProbe::OnSignalled(corvane::Object*)
{
    KestrumEngine::Debug::Log(corvane::String::New("StrikeProbe: a strike landed"));
}

void StrikeProbe::OnHit(TapHit* hit)
{
    // The event also carries hits of other kinds; those leave no line.
    if (hit->kind == 0)
        KestrumEngine::Debug::Log(corvane::String::New("StrikeProbe: a strike hit"));
}
}

CORVANE_DEFINE_CLASS(Showcase::StrikeProbe, SamplesAssembly, "Showcase", "StrikeProbe", corvane::kClassPublic,
                     CORVANE_FIELD(startAfterSeconds, corvane::kFieldPublic),
                     CORVANE_FIELD(strikeSeconds, corvane::kFieldPublic), CORVANE_FIELD(spawner, corvane::kFieldPublic),
                     CORVANE_FIELD(elapsed, corvane::kFieldPrivate), CORVANE_FIELD(started, corvane::kFieldPrivate),
                     CORVANE_FIELD(shownCount, corvane::kFieldPrivate),
                     CORVANE_FIELD(signalHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(hitHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update), CORVANE_METHOD(OnSignalled),
                     CORVANE_METHOD(OnHit))
