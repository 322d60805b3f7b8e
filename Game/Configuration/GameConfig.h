#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

class CoinTypeTable;

// The gameplay settings of the configuration that the progression reads.
class GameplaySettings : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(GameplaySettings, KestrumEngine::ScriptableObject)
    // The seconds a boss allows past the first stage.
    int32_t bossTime = 0;
};

// The game configuration asset in the packaged resources: its settings objects and the tables the
// game reads through it.
class GameConfig : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(GameConfig, KestrumEngine::ScriptableObject)
    static constexpr char kResourcePath[] = "GameConfig";

    GameplaySettings* gameplaySettings = nullptr;
    CoinTypeTable* coinTypes = nullptr;

    // The cached configuration, loaded again whenever the cached one is missing or destroyed;
    // null while no configuration can be loaded.
    static GameConfig* get_Instance();

    static inline GameConfig* instance = nullptr;
};
