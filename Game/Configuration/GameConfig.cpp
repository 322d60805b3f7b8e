/*
 * Loads the game configuration on demand, caches it, and declares the configuration classes to the
 * runtime.
 */
#include "Game/Configuration/GameConfig.h"

#include "Game/GameAssembly.h"
#include "Game/TapLoop/CoinType.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Resources/Resources.h"

GameConfig* GameConfig::get_Instance()
{
    // The engine's equality also holds for a destroyed object, which a plain pointer test would
    // miss. A failed load leaves null here, so the next call tries again.
    if (KestrumEngine::Object::op_Equality(instance, nullptr))
        instance = KestrumEngine::Resources::Load<GameConfig>(corvane::String::New(kResourcePath));
    return instance;
}

CORVANE_DEFINE_CLASS(GameplaySettings, GameAssembly, "", "GameplaySettings", corvane::kClassPublic,
                     CORVANE_FIELD(bossTime, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(GameConfig, GameAssembly, "", "GameConfig", corvane::kClassPublic,
                     CORVANE_FIELD(gameplaySettings, corvane::kFieldPublic),
                     CORVANE_FIELD(coinTypes, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance))
