// The battle scene's part in the HUD's rotating stat display.
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/Screens/RotatingStatDisplay.h"
#include "Game/Views/TapLoop/TapInput.h"

void TapInput::ConnectStatDisplay()
{
    DisconnectStatDisplay();
    locksHandler =
        EventSubscription::HandlerOf(corvane::ClassOf<GameplayLocksChanged>(), this, "OnGameplayLocksChanged", 1);
    EventSubscription::Connect(GameplayLocks::Changed, locksHandler);
    // A lock held before the battle shows keeps the display on its empty look, which it starts on.
    if (KestrumEngine::Object::op_Implicit(statDisplay))
        statDisplay->set_Locked(corvane::Required(Game::get_Progress()->get_GameplayLocks()).get_IsLocked());
}

void TapInput::DisconnectStatDisplay()
{
    EventSubscription::Disconnect(GameplayLocks::Changed, locksHandler);
    locksHandler = nullptr;
}

void TapInput::OnGameplayLocksChanged(bool locked)
{
    if (!KestrumEngine::Object::op_Implicit(statDisplay))
        return;
    statDisplay->set_Locked(locked);
    if (!locked)
        return;
    statDisplay->Hide();
    statDisplay->OnTapLoopHidden();
}
