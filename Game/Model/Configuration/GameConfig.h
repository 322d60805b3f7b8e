#pragma once

#include "Game/Base/SaveData/DataVersion.h"
#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class CoinTypeTable;
class DecorationSetGroup;
class DifficultyTable;
class EnemySettings;
class GameCenterConfig;
class GainSettings;
class RenderSettingsSnapshot;
namespace KestrumEngine
{
class GameObject;
class Texture;
}
class HeroCatalog;
class PresentationConfig;
class ShopCatalog;
class StageEventList;

// The gameplay settings of the configuration that the progression reads.
class GameplaySettings : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(GameplaySettings, KestrumEngine::ScriptableObject)
    // The seconds a boss allows past the first stage.
    int32_t bossTime = 0;
    // The leaderboard the highest stage is reported to.
    corvane::String* leaderboardId = nullptr;
    // The seconds between two rolls of the hero offer.
    float heroOfferRefreshSeconds = 0.0f;
};

// The game configuration asset in the packaged resources: its settings objects and the tables the
// game reads through it. The game works on a run-time copy whose sub-assets are copies too, so
// that play may change values without touching the packaged data.
class GameConfig : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(GameConfig, KestrumEngine::ScriptableObject)
    static constexpr char kResourcePath[] = "GameConfig";
    static constexpr char kMissingError[] = "The resources hold no game configuration at \"GameConfig\"";
    static constexpr char kOverrideRefusedBefore[] = "The version override ";
    static constexpr char kOverrideRefusedMiddle[] = " is not below the built version ";
    static constexpr char kOverrideRefusedAfter[] = "; the built version is reported";

    HeroCatalog* heroCatalog = nullptr;
    GameplaySettings* gameplaySettings = nullptr;
    CoinTypeTable* coinTypes = nullptr;
    PresentationConfig* presentationConfig = nullptr;
    // The marker the battle line-up places where a hero stands.
    KestrumEngine::GameObject* heroPlaceMarkerPrefab = nullptr;
    // The hint a location shows where the player should tap.
    KestrumEngine::GameObject* tapHintPrefab = nullptr;
    bool overrideVersion = false;
    corvane::String* versionOverride = nullptr;
    // The difficulty ratings a boss is shown with.
    DifficultyTable* difficultyTable = nullptr;
    // The gain labels' prefab and amount tiers.
    GainSettings* gainSettings = nullptr;
    // The enemy looks and the bodies' scale.
    EnemySettings* enemySettings = nullptr;
    // The decoration sets enemies may wear, by key.
    corvane::Array<DecorationSetGroup*>* decorationGroups = nullptr;
    // The small effect where a character's accessory starts flying off; none shows nothing.
    KestrumEngine::GameObject* accessoryFlyOffEffect = nullptr;
    // The overlay the guided steps show their hints on.
    KestrumEngine::GameObject* guideOverlayPrefab = nullptr;
    // The ambient light and fog the battle scene starts with; none keeps the scene's own.
    RenderSettingsSnapshot* renderSettings = nullptr;
    // Everything the shop sells; the other parts of the game look offers up in it.
    ShopCatalog* shopCatalog = nullptr;
    // The avatar picture of a session that has none of its own.
    KestrumEngine::Texture* defaultAvatar = nullptr;
    // The stage events of the zones, at most one per zone.
    StageEventList* stageEventList = nullptr;
    // The Game Center name shown, the leaderboard and the achievements.
    GameCenterConfig* gameCenterConfig = nullptr;
    // The game's account on the social network, which the social rewards ask the player to follow.
    corvane::String* socialAccount = nullptr;
    // The pages the social rewards open, in order (six of them).
    corvane::Array<corvane::String*>* socialLinks = nullptr;

    ShopCatalog* get_LookupTable() { return shopCatalog; }

    // The cached run-time copy, loaded again whenever the cached one is missing or destroyed;
    // null while no configuration can be loaded.
    static GameConfig* get_Instance();
    // A copy of the packaged configuration with copies of its sub-assets; null, after an error,
    // when the resources hold none.
    static GameConfig* Load();
    // The built version, or the override when one is set and lower; a higher or equal override
    // is refused with an error.
    ClientVersion* GetClientVersion();

    static inline GameConfig* instance = nullptr;
};
