/*
 * Installs a hand-built game configuration with one coin type per given exponent as the global
 * one, and clears the globals again on destruction.
 */
#include "Tests/Support/CoinTestSupport.h"

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Platform/Corvane/String.h"

#include <string>

namespace kestrum::test
{
InstalledCoinTypes::InstalledCoinTypes(std::initializer_list<int> exponents)
{
    config = static_cast<GameConfig*>(corvane::NewObject(corvane::ClassOf<GameConfig>()));
    // The instance ID and a non-null native pointer make the object count as live. The pointer is
    // only the address of an int member, so no native object can be read through it.
    config->m_InstanceID = 7001;
    config->m_CachedPtr = &m_NativeStandIn;
    config->gameplaySettings = static_cast<GameplaySettings*>(corvane::NewObject(corvane::ClassOf<GameplaySettings>()));
    table = static_cast<CoinTypeTable*>(corvane::NewObject(corvane::ClassOf<CoinTypeTable>()));
    table->m_InstanceID = 7002;
    table->m_CachedPtr = &m_NativeStandIn;
    table->types = corvane::Array<CoinType*>::New(static_cast<int64_t>(exponents.size()));
    size_t i = 0;
    for (int exponent : exponents)
    {
        auto* type = static_cast<CoinType*>(corvane::NewObject(corvane::ClassOf<CoinType>()));
        type->exponent = exponent;
        type->nameKey = corvane::String::New(("coin_" + std::to_string(exponent)).c_str());
        (*table->types)[i++] = type;
    }
    config->coinTypes = table;
    GameConfig::instance = config;
    // A table cached from an earlier configuration could otherwise still be used.
    CoinTypes::table = nullptr;
}

InstalledCoinTypes::~InstalledCoinTypes()
{
    GameConfig::instance = nullptr;
    CoinTypes::table = nullptr;
}
}
