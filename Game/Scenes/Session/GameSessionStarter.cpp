/*
 * Starts the game session from a scene: waking this component calls Game::StartSession, and
 * nothing is kept here.
 */
#include "Game/Scenes/Session/GameSessionStarter.h"

#include "Game/Creatures/Progress/Game.h"
#include "Game/GameAssembly.h"

void GameSessionStarter::Awake()
{
    Game::StartSession();
}

CORVANE_DEFINE_CLASS(GameSessionStarter, GameAssembly, "", "GameSessionStarter", corvane::kClassPublic,
                     CORVANE_METHOD(Awake))
