/*
 * Logs what the current gain settings hold at start, then claims one reward at the anchor on the
 * first Update. Later Updates search for a gain label and log the first one found. The claimed
 * flag separates the two stages, and seenLabel ends the reporting.
 */
#include "Samples/Scripts/GainLabelProbe.h"

#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Scenes/Views/GainSettings.h"
#include "Game/Views/Creatures/Rewards/RewardClaimer.h"
#include "Game/Views/Scenes/Views/GainLabel.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/Transform.h"

#include <string>

using KestrumEngine::Object;

namespace Showcase
{
void GainLabelProbe::Start()
{
    GainSettings* settings = GainSettings::get_Current();
    // Missing settings or a missing tier array count as 0, so a line is logged even then: "0
    // tiers, no label prefab" without settings.
    const int32_t tiers = settings != nullptr && settings->tiers != nullptr ? settings->tiers->get_Length() : 0;
    const bool prefab = settings != nullptr && Object::op_Implicit(settings->labelPrefab);
    const std::string line =
        "GainLabelProbe: " + std::to_string(tiers) + " tiers, " + (prefab ? "a label prefab" : "no label prefab");
    KestrumEngine::Debug::Log(corvane::String::New(line.c_str()));
}

void GainLabelProbe::Update()
{
    if (!claimed)
    {
        // Raised before the claim, so no later Update can claim a second time.
        claimed = true;
        auto* entry = static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()));
        entry->kind = DropEntry::kStageCoins;
        RewardItem* reward = RewardItem::New(entry);
        // The amount goes straight into the reward's cache, taken from the coins field, before the
        // claim uses the reward.
        reward->cachedAmount = OptionalDouble{coins, true};
        RewardClaimer::ClaimAt(reward, anchor, nullptr, this);
        return;
    }
    auto* label = Object::FindObjectOfType<GainLabel>();
    if (seenLabel || !Object::op_Implicit(label))
        return;
    seenLabel = true;
    KestrumEngine::Debug::Log(corvane::String::New("GainLabelProbe: label shown"));
}
}

CORVANE_DEFINE_CLASS(Showcase::GainLabelProbe, SamplesAssembly, "Showcase", "GainLabelProbe", corvane::kClassPublic,
                     CORVANE_FIELD(coins, corvane::kFieldPublic), CORVANE_FIELD(anchor, corvane::kFieldPublic),
                     CORVANE_FIELD(claimed, corvane::kFieldPrivate), CORVANE_FIELD(seenLabel, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Update))
