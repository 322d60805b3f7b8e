/*
 * Turns the start of one particular stat modifier into a timed series of prefab instances.
 * Enabling connects a handler to StatModifier::Started; the handler works out the number of
 * objects and the interval, and Update adds up frame time until the last one is out. The two share
 * active, remaining, interval and timer. Disabling disconnects the handler but leaves these fields
 * alone, so an unfinished series goes on when the component is enabled again.
 */
#include "Game/Views/Creatures/Common/ModifierSpawner.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"

#include <limits>

void ModifierSpawner::OnEnable()
{
    // The handler is found by its registered name, so renaming the method means changing this
    // string too. The delegate is kept so that OnDisable can disconnect the same one.
    startedHandler =
        System::MulticastDelegate::New(corvane::ClassOf<StatModifierStarted>(), this,
                                       *corvane::ClassOf<ModifierSpawner>().FindMethod("OnModifierStarted", 1));
    EventSubscription::Connect(StatModifier::Started, startedHandler);
}

void ModifierSpawner::OnDisable()
{
    EventSubscription::Disconnect(StatModifier::Started, startedHandler);
}

// A count of 0 gives an endless interval: nothing spawns until the next strike modifier.
void ModifierSpawner::OnModifierStarted(StatModifier* modifier)
{
    if (modifier == nullptr || modifier->get_DefinitionId() != kStrikeModifier)
        return;
    active = true;
    UpgradeItem* item = Game::get_Progress()->get_OwnedItems()->FindByDefinitionId(kCountItem);
    // Read once per start: a later change of the item does not alter a running series. A missing
    // item counts as 0. With a value of 4 and a duration of 10 seconds the interval becomes 2.5
    // seconds.
    remaining = KestrumEngine::Mathf::RoundToInt(item != nullptr ? item->GetValue() : 0.0f);
    const float seconds = static_cast<float>(modifier->get_Definition()->duration.get_TotalSeconds());
    // Also for a modifier without duration, where the division would give no number at all.
    interval = remaining > 0 ? seconds / static_cast<float>(remaining) : std::numeric_limits<float>::infinity();
    // The first object therefore comes one full interval after the start, not at once.
    timer = 0.0f;
}

void ModifierSpawner::Update()
{
    if (!active || Game::get_Progress()->get_GameplayLocks()->get_IsLocked())
        return;
    timer += KestrumEngine::Time::get_deltaTime();
    if (timer < interval)
        return;
    // Time beyond the interval is dropped, and one frame releases at most one object. With an
    // interval of 2.5 and frames of 0.4 seconds, the release comes at 2.8.
    timer = 0.0f;
    Spawn();
    // Compares the count from before the decrement: starting at 3, the calls see 3, 2 and 1, and
    // the third ends the series.
    if (remaining-- <= 1)
        active = false;
}

void ModifierSpawner::Spawn()
{
    KestrumEngine::Transform* anchor = ActiveContent::get_Instance()->get_Anchor();
    KestrumEngine::Transform* point = KestrumEngine::Object::op_Equality(anchor, nullptr) ? get_transform() : anchor;
    auto* made = static_cast<KestrumEngine::GameObject*>(
        KestrumEngine::Object::Instantiate(prefab, point->get_position(), KestrumEngine::Quaternion::get_identity()));
    // Passing true keeps the world position, so the object stays at the anchor although its parent
    // is the spawner.
    made->get_transform()->SetParent(get_transform(), true);
}

CORVANE_DEFINE_CLASS(ModifierSpawner, GameAssembly, "", "ModifierSpawner", corvane::kClassPublic,
                     CORVANE_FIELD(prefab, corvane::kFieldPublic), CORVANE_FIELD(active, corvane::kFieldPrivate),
                     CORVANE_FIELD(interval, corvane::kFieldPrivate), CORVANE_FIELD(timer, corvane::kFieldPrivate),
                     CORVANE_FIELD(remaining, corvane::kFieldPrivate),
                     CORVANE_FIELD(startedHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnModifierStarted), CORVANE_METHOD(Update))
