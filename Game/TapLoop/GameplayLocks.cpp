/*
 * Creates and resets the lock state of the game. New and Reset share Initialize for the keys and
 * the locked flag, then each clears halted itself.
 */
#include "Game/TapLoop/GameplayLocks.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/String.h"

GameplayLocks* GameplayLocks::New()
{
    auto* locks = static_cast<GameplayLocks*>(corvane::NewObject(corvane::ClassOf<GameplayLocks>()));
    locks->Initialize();
    locks->halted = false;
    return locks;
}

void GameplayLocks::Initialize()
{
    locked = false;
    // The field starts as null, so New depends on this call. Code still holding the previous set
    // keeps seeing its old keys.
    keys = System::Collections::Generic::HashSet<corvane::String*>::New();
}

void GameplayLocks::Reset()
{
    Initialize();
    halted = false;
}

CORVANE_DEFINE_CLASS(GameplayLocks, GameAssembly, "", "GameplayLocks", corvane::kClassPublic,
                     CORVANE_FIELD(locked, corvane::kFieldPrivate), CORVANE_FIELD(keys, corvane::kFieldPrivate),
                     CORVANE_FIELD(halted, corvane::kFieldPrivate), CORVANE_METHOD(Reset), CORVANE_METHOD(get_IsLocked))
