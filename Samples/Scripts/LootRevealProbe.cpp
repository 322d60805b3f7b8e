/*
 * Start builds a chest holding a single reward and opens the reveal screen for it; Update then
 * follows the screen and the chest. The chest field links the two, so Start has to run before
 * Update reads it. Two flags keep each log line, and the playing of the chest, to one time.
 */
#include "Samples/Scripts/LootRevealProbe.h"

#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Screens/Reward.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/ChestReward.h"
#include "Game/Views/Screens/LootRevealScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace Showcase
{
void LootRevealProbe::Start()
{
    auto* entry = static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()));
    entry->kind = LootRevealScreen::kItemType;
    entry->subKind = LootRevealScreen::kSubKindA;
    entry->tier = tier;
    entry->target = amount;
    RewardItem* gems = RewardItem::New(entry);
    // The amount is stored twice, as the entry's target and here as a double, so both must change
    // together.
    gems->cachedAmount = OptionalDouble{static_cast<double>(amount), true};

    chest = get_gameObject()->AddComponent<ChestReward>();
    chest->rewards = ChestReward::RewardList::New();
    chest->rewards->Add(gems);
    chest->notice = static_cast<Reward*>(corvane::NewObject(corvane::ClassOf<Reward>()));
    // Opened last, when the chest already has its rewards list and notice.
    LootRevealScreen::Open(chest);
}

void LootRevealProbe::Update()
{
    // The cast gives null when there is no such screen or it has another type, and the check below
    // covers both.
    auto* screen = dynamic_cast<LootRevealScreen*>(ScreenLoader::GetScreen(LootRevealScreen::get_StaticSceneName()));
    // Being loaded is not enough: PlayChest waits until the screen also reports itself visible.
    if (!seenOpen && KestrumEngine::Object::op_Implicit(screen) && screen->get_IsVisible())
    {
        seenOpen = true;
        KestrumEngine::Debug::Log(corvane::String::New("LootRevealProbe: screen open"));
        screen->PlayChest(0);
    }
    // Tested apart from the screen, so a reward shown in the same frame as the opening is logged
    // right after it.
    if (!seenReward && chest->shown != nullptr)
    {
        seenReward = true;
        KestrumEngine::Debug::Log(corvane::String::New("LootRevealProbe: reward revealed"));
    }
}
}

CORVANE_DEFINE_CLASS(Showcase::LootRevealProbe, SamplesAssembly, "Showcase", "LootRevealProbe", corvane::kClassPublic,
                     CORVANE_FIELD(amount, corvane::kFieldPublic), CORVANE_FIELD(tier, corvane::kFieldPublic),
                     CORVANE_FIELD(chest, corvane::kFieldPrivate), CORVANE_FIELD(seenOpen, corvane::kFieldPrivate),
                     CORVANE_FIELD(seenReward, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update))
