/*
 * Drives three display parts from two event subscriptions and a countdown. Enabling connects both
 * handlers and refreshes at once, which catches up on changes made while the component was
 * disabled; disabling disconnects the same handlers. Refresh sets the flag object and then goes on
 * to RefreshEvent, which the countdown also calls by itself. The encounter panel is set only when
 * an encounter begins.
 */
#include "Game/Views/Scenes/Views/HudIndicators.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/TimedEventModel.h"
#include "Game/Model/Screens/ObjectActivation.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Screens/SceneTransitionService.h"
#include "Game/Views/Screens/ZoneDetails/StageGate.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"

namespace
{
bool HudPartAlive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}
}

void HudIndicators::OnEnable()
{
    // The handler is bound by method name and argument count, so renaming OnIdAdded means changing
    // this string too. It is kept in a field because OnDisable has to hand over the same delegate.
    idAddedHandler = EventSubscription::HandlerOf(corvane::ClassOf<IdAddedEvent>(), this, "OnIdAdded", 1);
    EventSubscription::Connect(IdFlagsModel::IdAdded, idAddedHandler);
    encounterHandler = EventSubscription::HandlerOf(corvane::ClassOf<EncounterEvent>(), this, "OnEncounterBegan", 1);
    EventSubscription::Connect(Encounter::Started, encounterHandler);
    timer = kPollSeconds;
    Refresh();
}

void HudIndicators::OnDisable()
{
    EventSubscription::Disconnect(IdFlagsModel::IdAdded, idAddedHandler);
    EventSubscription::Disconnect(Encounter::Started, encounterHandler);
}

void HudIndicators::Update()
{
    timer -= KestrumEngine::Time::get_deltaTime();
    // The timer restarts from the full second and the overshoot is dropped: at -0.006 it goes back
    // to 1, not to 0.994.
    if (timer <= 0.0f)
    {
        RefreshEvent();
        timer = kPollSeconds;
    }
}

void HudIndicators::OnIdAdded(int32_t id)
{
    if (id == kFlagId)
        Refresh();
}

void HudIndicators::OnEncounterBegan(Encounter* encounter)
{
    Refresh();
    bool shown = false;
    // The boss and tip checks run only for a real encounter with the flag held. In all other cases
    // false is passed on, so the panel does not keep the state of the encounter before.
    if (HasFlag() && encounter != nullptr && !encounter->get_IsBoss())
        shown = !encounter->SuppressesTips();
    if (HudPartAlive(encounterPanel))
        encounterPanel->ShowActivate(shown);
}

void HudIndicators::Refresh()
{
    if (HudPartAlive(flagObject))
        ObjectActivation::SetActiveIfChanged(flagObject, HasFlag());
    RefreshEvent();
}

bool HudIndicators::HasFlag()
{
    PlayerProgress* progress = Game::progress;
    return progress != nullptr && progress->get_IdFlags() != nullptr && progress->get_IdFlags()->Contains(kFlagId);
}

void HudIndicators::RefreshEvent()
{
    bool shown = false;
    // A gap anywhere between the progress and the event leaves this false, so the object is hidden
    // rather than left in its last state.
    if (!StageGate::get_IsBlocked())
    {
        PlayerProgress* progress = Game::progress;
        TimedEventModel* model = progress != nullptr ? progress->get_TimedEvents() : nullptr;
        TimedEventRef* event = model != nullptr ? model->GetAvailableEvent() : nullptr;
        shown = event != nullptr && event->get_IsRunning();
    }
    if (HudPartAlive(eventObject))
        ObjectActivation::SetActiveIfChanged(eventObject, shown);
}

void HudIndicators::OpenMainScene()
{
    SceneTransitionService::get_Instance()->OpenFirst(nullptr);
}

// The timer and both handlers are marked as not serialized; OnEnable sets them anew each time.
CORVANE_DEFINE_CLASS(HudIndicators, GameAssembly, "", "HudIndicators", corvane::kClassPublic,
                     CORVANE_FIELD(flagObject, corvane::kFieldPublic),
                     CORVANE_FIELD(eventObject, corvane::kFieldPublic),
                     CORVANE_FIELD(encounterPanel, corvane::kFieldPublic),
                     CORVANE_FIELD(timer, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(idAddedHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(encounterHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update),
                     CORVANE_METHOD(OnIdAdded), CORVANE_METHOD(OnEncounterBegan), CORVANE_METHOD(OpenMainScene))
