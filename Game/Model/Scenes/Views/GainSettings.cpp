/*
 * Gives access to the gain settings held by the game configuration and picks the art that fits an
 * amount. The settings found are kept in a static field and looked up again when that field no
 * longer converts to true.
 */
#include "Game/Model/Scenes/Views/GainSettings.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/FieldOfGameClass.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

GainSettings* GainSettings::get_Current()
{
    if (!KestrumEngine::Object::op_Implicit(current))
    {
        GameConfig* config = GameConfig::get_Instance();
        // Without a configuration the result is null, so callers must be ready for that.
        current = config == nullptr ? nullptr : config->gainSettings;
    }
    return current;
}

KestrumEngine::Object* GainSettings::GetTierArt(double amount)
{
    GainTier* reaching = nullptr;
    GainTier* largest = nullptr;
    if (tiers == nullptr)
        return nullptr;
    for (GainTier* tier : *tiers)
    {
        if (tier == nullptr)
            continue;
        // Finds the lowest threshold that is not below the amount, whatever the order of the
        // tiers. With thresholds 10, 50 and 100, an amount of 30 or 50 picks 50. Between equal
        // thresholds the later tier wins.
        if (tier->threshold >= amount && (reaching == nullptr || tier->threshold <= reaching->threshold))
            reaching = tier;
        if (largest == nullptr || tier->threshold >= largest->threshold)
            largest = tier;
    }
    // An amount above every threshold, such as 500 in that example, falls back to the largest
    // tier, 100. Null is left only when there is no usable tier.
    GainTier* chosen = reaching != nullptr ? reaching : largest;
    return chosen == nullptr ? nullptr : chosen->art;
}

CORVANE_DEFINE_CLASS(GainTier, GameAssembly, "", "GainTier", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(art, corvane::kFieldPublic), CORVANE_FIELD(threshold, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(GainSettings, GameAssembly, "", "GainSettings", corvane::kClassPublic,
                     CORVANE_FIELD(tiers, corvane::kFieldPublic),
                     FieldOfGameClass<"GainLabel">(CORVANE_FIELD(labelPrefab, corvane::kFieldPublic)),
                     CORVANE_STATIC_FIELD(current, corvane::kFieldPrivate), CORVANE_METHOD(get_Current),
                     CORVANE_METHOD(GetTierArt))
