/*
 * Keeps the progress in one static pointer that set_Progress replaces and get_Progress reads.
 */
#include "Game/Creatures/Progress/Game.h"

#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"

PlayerProgress* Game::get_Progress()
{
    if (progress == nullptr)
        corvane::Raise(nullptr);
    return progress;
}

void Game::set_Progress(PlayerProgress* value)
{
    // Only the pointer changes: the previous progress is neither stopped nor saved here, so that
    // is up to the caller.
    progress = value;
}

CORVANE_DEFINE_CLASS(Game, GameAssembly, "", "Game", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(progress, corvane::kFieldPrivate), CORVANE_METHOD(get_Progress),
                     CORVANE_METHOD(set_Progress))
