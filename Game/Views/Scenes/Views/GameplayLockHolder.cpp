/*
 * Holds a gameplay lock while the component is enabled: OnEnable acquires it and OnDisable
 * releases it under the same key.
 */
#include "Game/Views/Scenes/Views/GameplayLockHolder.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/String.h"

corvane::String* GameplayLockHolder::Key()
{
    // The default is stored in the field on first use. Changing lockKey while enabled would make
    // OnDisable release a different key from the one acquired.
    if (lockKey == nullptr)
        lockKey = corvane::String::New(kDefaultLockKey);
    return lockKey;
}

void GameplayLockHolder::OnEnable()
{
    Game::get_Progress()->get_GameplayLocks()->Acquire(Key());
}

void GameplayLockHolder::OnDisable()
{
    Game::get_Progress()->get_GameplayLocks()->Release(Key());
}

CORVANE_DEFINE_CLASS(GameplayLockHolder, GameAssembly, "", "GameplayLockHolder", corvane::kClassPublic,
                     CORVANE_FIELD(lockKey, corvane::kFieldPublic), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable))
