/*
 * Finds the coin type for the player's current coins, using a table read from the game
 * configuration and then kept in a static field.
 */
#include "Game/Model/SceneFlow/CoinTypes.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/Exceptions.h"

CoinTypeTable* CoinTypes::get_Table()
{
    // The engine's equality also takes a destroyed object for null; a plain pointer test would
    // keep handing out the dead table.
    if (KestrumEngine::Object::op_Equality(table, nullptr))
    {
        GameConfig* config = GameConfig::get_Instance();
        if (config == nullptr)
            corvane::Raise(nullptr);
        table = config->coinTypes;
    }
    // Still null when the configuration has no table, and GetCurrent raises on that.
    return table;
}

CoinType* CoinTypes::GetCurrent(CoinTypeTable* types)
{
    if (types == nullptr)
        corvane::Raise(nullptr);
    return types->At(Game::get_Progress()->get_Wallet()->get_Coins()->get_UnitTier());
}

CORVANE_DEFINE_CLASS(CoinTypes, GameAssembly, "", "CoinTypes", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(table, corvane::kFieldPrivate), CORVANE_METHOD(get_Table),
                     CORVANE_METHOD(GetCurrent))
