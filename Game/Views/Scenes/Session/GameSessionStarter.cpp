/*
 * Passes the engine's Awake call straight on to Game::StartSession and keeps no state of its own.
 */
#include "Game/Views/Scenes/Session/GameSessionStarter.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"

void GameSessionStarter::Awake()
{
    Game::StartSession();
}

CORVANE_DEFINE_CLASS(GameSessionStarter, GameAssembly, "", "GameSessionStarter", corvane::kClassPublic,
                     CORVANE_METHOD(Awake))
