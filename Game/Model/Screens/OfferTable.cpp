/*
 * Loads the offer table from the resources and decides whether a conditional offer is open to the
 * player right now. The conditions combine the highest stage reached with the purchase count or
 * with a check for another application. Nothing is cached here, so each call to IsAvailable
 * reflects the current progress.
 */
#include "Game/Model/Screens/OfferTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/PlatformServices/WebHelper.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Resources/Resources.h"

namespace
{
int32_t HighestStage()
{
    PlayerProgress* progress = Game::get_Progress();
    // Missing progress or a missing stage model counts as stage 0, which meets neither stage
    // condition below.
    StageProgressModel* stages = progress != nullptr ? progress->get_StageProgress() : nullptr;
    return stages != nullptr ? stages->get_HighestStage() : 0;
}
}

bool ConditionalOfferEntry::IsAvailable()
{
    switch (condition)
    {
    case kPurchasedPastStage:
        // The floor itself is excluded: a paying player at stage 20 is refused and one at stage 21
        // is allowed.
        return PurchaseFlow::GetPurchaseCount(Game::get_Progress()) > 0 && HighestStage() > kPurchaseStageFloor;
    case kWithoutCompanion:
        // Here the bound is included, so stage 56 is enough. A link that can be opened means the
        // companion application is present, which rules the offer out; the stage test comes first,
        // so the link is queried only from that stage on.
        return HighestStage() >= kCompanionStage && !WebHelper::CanOpenUrl(corvane::String::New(kCompanionLink));
    default: return true;
    }
}

OfferTable* OfferTable::Load()
{
    // The result may be null, and PickOffer checks for that before it reads the entries.
    return KestrumEngine::Resources::Load<OfferTable>(corvane::String::New(kResourcePath));
}

CORVANE_DEFINE_CLASS(OfferEntry, GameAssembly, "", "OfferEntry", corvane::kClassPublic,
                     CORVANE_FIELD(priority, corvane::kFieldPublic), CORVANE_FIELD(id, corvane::kFieldPublic),
                     CORVANE_FIELD(kind, corvane::kFieldPublic), CORVANE_FIELD(cooldownMinutes, corvane::kFieldPublic),
                     CORVANE_FIELD(hasMaxCount, corvane::kFieldPublic), CORVANE_FIELD(maxCount, corvane::kFieldPublic),
                     CORVANE_FIELD(content, corvane::kFieldPublic), CORVANE_FIELD(contentId, corvane::kFieldPublic),
                     CORVANE_FIELD(contentData, corvane::kFieldPublic), CORVANE_METHOD(IsAvailable))
CORVANE_DEFINE_CLASS(ConditionalOfferEntry, GameAssembly, "", "ConditionalOfferEntry", corvane::kClassPublic,
                     CORVANE_FIELD(condition, corvane::kFieldPublic), CORVANE_METHOD(IsAvailable))
CORVANE_DEFINE_CLASS(OfferTable, GameAssembly, "", "OfferTable", corvane::kClassPublic,
                     CORVANE_FIELD(entries, corvane::kFieldPublic), CORVANE_METHOD(Load))
