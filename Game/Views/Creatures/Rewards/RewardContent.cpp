/*
 * Holds the reward shown in a slot and pays it through RewardClaimer when collected; the content
 * set picks the prefab such a content is made from, by the reward's kind and item type.
 */
#include "Game/Views/Creatures/Rewards/RewardContent.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Views/Creatures/Rewards/RewardClaimer.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"

void RewardContent::Collect(int32_t source, bool, System::Action* onDone)
{
    if (collected || reward == nullptr)
    {
        // The completion still runs, so a caller that counts on it is not left waiting.
        if (onDone != nullptr)
            onDone->Invoke();
        return;
    }
    // Set before the claim, because the claim can run the completion at once, and a Collect from
    // there must not pay again.
    collected = true;
    collectedFrom = source;
    // The gain starts from this content's own transform, not from a claimer's fly anchor.
    RewardClaimer::ClaimAt(reward, get_transform(), onDone, this);
}

void RewardContent::Dismiss(corvane::Object*)
{
    get_gameObject()->SetActive(false);
}

RewardContent* RewardContentSet::PrefabFor(RewardItem* reward)
{
    DropEntry* definition = reward != nullptr ? reward->definition : nullptr;
    if (definition == nullptr)
        return nullptr;
    // Coins are settled first; the item type is asked for only when the reward is an item.
    if (definition->kind == DropEntry::kStageCoins)
        return coinPrefab;
    if (definition->kind != DropEntry::kCurrency)
        return nullptr;
    switch (definition->get_ItemType())
    {
    case 2: return type2Prefab;
    case 3: return type3Prefab;
    case 4: return type4Prefab;
    case 5: return type5Prefab;
    // With no prefab the slot is set up without content.
    default: return nullptr;
    }
}

CORVANE_DEFINE_CLASS(RewardContent, GameAssembly, "", "RewardContent", corvane::kClassPublic,
                     CORVANE_FIELD(reward, corvane::kFieldPrivate),
                     CORVANE_FIELD(collectedFrom, corvane::kFieldPrivate),
                     CORVANE_FIELD(collected, corvane::kFieldPrivate), CORVANE_METHOD(Setup), CORVANE_METHOD(Collect),
                     CORVANE_METHOD(Dismiss))
CORVANE_DEFINE_CLASS(RewardContentSet, GameAssembly, "", "RewardContentSet", corvane::kClassPublic,
                     CORVANE_FIELD(type2Prefab, corvane::kFieldPublic),
                     CORVANE_FIELD(type3Prefab, corvane::kFieldPublic),
                     CORVANE_FIELD(type4Prefab, corvane::kFieldPublic),
                     CORVANE_FIELD(type5Prefab, corvane::kFieldPublic),
                     CORVANE_FIELD(coinPrefab, corvane::kFieldPublic), CORVANE_METHOD(PrefabFor))
