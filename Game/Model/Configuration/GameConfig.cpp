/*
 * Supplies the one run-time configuration the game shares and the version it reports. The first
 * get_Instance call goes through Load, which copies the packaged asset and then swaps its settings
 * objects for copies; later calls get the cached object. GetClientVersion works on such an
 * instance and only lets the override lower the version. Changes made through the instance last
 * until it is destroyed and loaded again.
 */
#include "Game/Model/Configuration/GameConfig.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/ClientBuild.h"
#include "Game/Model/Configuration/EnemySettings.h"
#include "Game/Model/Configuration/GameCenterConfig.h"
#include "Game/Model/Configuration/PresentationConfig.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/SceneFlow/DifficultyTable.h"
#include "Game/Model/Scenes/Views/GainSettings.h"
#include "Game/Model/Screens/Decorations/DecorationSets.h"
#include "Game/Model/Screens/RenderSettingsSnapshot.h"
#include "Game/Model/Screens/StageEvents/StageEventList.h"
#include "Game/Model/Shop/ShopCatalog.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Resources/Resources.h"
#include "ScriptAPI/Textures/Texture.h"

#include <string>

using KestrumEngine::Object;

namespace
{
// A copy of the sub-asset; a reference to nothing stays empty.
template<class T>
void ReplaceWithCopy(T*& asset)
{
    // The field is taken by reference, so the new copy lands in the owning configuration itself.
    if (Object::op_Implicit(asset))
        asset = Object::Instantiate(asset);
}
}

GameConfig* GameConfig::get_Instance()
{
    // A failed load leaves instance null, so the next call tries again and logs the error again.
    if (Object::op_Equality(instance, nullptr))
        instance = Load();
    return instance;
}

GameConfig* GameConfig::Load()
{
    GameConfig* asset = KestrumEngine::Resources::Load<GameConfig>(corvane::String::New(kResourcePath));
    if (!Object::op_Implicit(asset))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kMissingError));
        return nullptr;
    }
    // Instantiating the asset alone leaves the copy's fields pointing at the packaged settings
    // objects. The lines below must therefore work on copy, not on asset, or the packaged
    // configuration would be changed. A new settings object that play may modify needs its own
    // line here.
    GameConfig* copy = Object::Instantiate(asset);
    ReplaceWithCopy(copy->heroCatalog);
    ReplaceWithCopy(copy->gameplaySettings);
    ReplaceWithCopy(copy->coinTypes);
    ReplaceWithCopy(copy->presentationConfig);
    ReplaceWithCopy(copy->difficultyTable);
    ReplaceWithCopy(copy->gainSettings);
    ReplaceWithCopy(copy->enemySettings);
    ReplaceWithCopy(copy->shopCatalog);
    ReplaceWithCopy(copy->stageEventList);
    ReplaceWithCopy(copy->gameCenterConfig);
    return copy;
}

ClientVersion* GameConfig::GetClientVersion()
{
    ClientVersion* built = ClientVersion::New(corvane::String::New(ClientBuild::kVersion));
    // The null test comes before the length test because versionOverride may be unset. With the
    // flag off, a filled-in text is ignored.
    if (!overrideVersion || versionOverride == nullptr || versionOverride->get_Length() == 0)
        return built;
    ClientVersion* wanted = ClientVersion::New(versionOverride);
    // A positive result means the built version is the higher one. Equal versions compare as 0 and
    // so are refused like a higher override.
    if (built->CompareTo(wanted) > 0)
        return wanted;
    // The message is joined as UTF-8 because its fixed parts are plain char arrays; it is turned
    // into a runtime string only for the log.
    const std::string text = kOverrideRefusedBefore + wanted->ToString()->ToUtf8() + kOverrideRefusedMiddle +
                             built->ToString()->ToUtf8() + kOverrideRefusedAfter;
    KestrumEngine::Debug::LogError(corvane::String::New(text.c_str()));
    return built;
}

// Load does not go by these lists: a field registered here is still copied only if Load has a line
// for it.
CORVANE_DEFINE_CLASS(GameplaySettings, GameAssembly, "", "GameplaySettings", corvane::kClassPublic,
                     CORVANE_FIELD(bossTime, corvane::kFieldPublic),
                     CORVANE_FIELD(leaderboardId, corvane::kFieldPublic),
                     CORVANE_FIELD(heroOfferRefreshSeconds, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    GameConfig, GameAssembly, "", "GameConfig", corvane::kClassPublic,
    CORVANE_FIELD(heroCatalog, corvane::kFieldPublic), CORVANE_FIELD(gameplaySettings, corvane::kFieldPublic),
    CORVANE_FIELD(coinTypes, corvane::kFieldPublic), CORVANE_FIELD(presentationConfig, corvane::kFieldPublic),
    CORVANE_FIELD(heroPlaceMarkerPrefab, corvane::kFieldPublic), CORVANE_FIELD(tapHintPrefab, corvane::kFieldPublic),
    CORVANE_FIELD(overrideVersion, corvane::kFieldPublic), CORVANE_FIELD(versionOverride, corvane::kFieldPublic),
    CORVANE_FIELD(difficultyTable, corvane::kFieldPublic), CORVANE_FIELD(gainSettings, corvane::kFieldPublic),
    CORVANE_FIELD(enemySettings, corvane::kFieldPublic), CORVANE_FIELD(decorationGroups, corvane::kFieldPublic),
    CORVANE_FIELD(accessoryFlyOffEffect, corvane::kFieldPublic),
    CORVANE_FIELD(guideOverlayPrefab, corvane::kFieldPublic), CORVANE_FIELD(renderSettings, corvane::kFieldPublic),
    CORVANE_FIELD(shopCatalog, corvane::kFieldPublic), CORVANE_FIELD(defaultAvatar, corvane::kFieldPublic),
    CORVANE_FIELD(stageEventList, corvane::kFieldPublic), CORVANE_FIELD(gameCenterConfig, corvane::kFieldPublic),
    CORVANE_FIELD(socialAccount, corvane::kFieldPublic), CORVANE_FIELD(socialLinks, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(get_Instance), CORVANE_METHOD(Load),
    CORVANE_METHOD(GetClientVersion), CORVANE_METHOD(get_LookupTable))
