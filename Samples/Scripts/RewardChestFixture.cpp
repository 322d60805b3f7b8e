/*
 * Plays a row of three reward chests by frame count and logs how its slots look. Update hands over
 * the rewards, ends the fly-in and then opens the chests one at a time, while LateUpdate turns the
 * slots into a line of text and logs it when it differs from the last. Both need the row to be
 * assigned.
 */
#include "Samples/Scripts/RewardChestFixture.h"

#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Views/Creatures/Rewards/RewardChestSet.h"
#include "Game/Views/Creatures/Rewards/RewardLabels.h"
#include "Game/Views/Creatures/Rewards/RewardSlot.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/Random.h"
#include "UISystem/Text/Text.h"

#include <string>

namespace Showcase
{
namespace
{
// Makes a coin reward whose amount is already filled in; the true beside the coins marks the value
// as present.
RewardItem* CoinReward(double coins, bool special)
{
    auto* entry = static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()));
    entry->kind = DropEntry::kStageCoins;
    RewardItem* item = RewardItem::New(entry);
    // The sample's amounts are fixed rather than worked out from the stage.
    item->cachedAmount = OptionalDouble{coins, true};
    item->isSpecial = special;
    return item;
}
}

// With the default values the rewards come on frame 1, the fly-in ends on frame 10 and chests are
// opened on frames 20 and 30; on frame 40 the quotient is 3, above the 2 taps, so nothing happens.
// flyInFrames must be above 1, because frame 1 takes the first branch, and tapEvery must not be 0,
// because it is a divisor.
void RewardChestFixture::Update()
{
    RewardChestSet& shown = corvane::Required(row);
    ++frame;
    if (frame == 1)
    {
        // Seeded right before Show, so random draws made earlier in the run can't change how the
        // rewards are dealt.
        KestrumEngine::Random::set_seed(seed);
        auto* rewards = RewardChestSet::RewardList::New();
        rewards->Add(CoinReward(100.0, false));
        rewards->Add(CoinReward(250.0, false));
        rewards->Add(CoinReward(500.0, true));
        shown.Show(rewards, nullptr, false, nullptr);
    }
    else if (frame == flyInFrames)
    {
        // The spread is put at its end before the row is told that the fly-in is done, so the row
        // is fully spread when that call runs.
        shown.spreadProgress = 1.0f;
        shown.OnFlyInDone();
    }
    else if (frame > flyInFrames && (frame - flyInFrames) % tapEvery == 0 && (frame - flyInFrames) / tapEvery <= taps)
        shown.OpenNext();
}

// Runs after Update in the same frame, so a chest opened there is seen here at once.
void RewardChestFixture::LateUpdate()
{
    std::string line = "ChestProbe:";
    for (RewardSlot* slot : *corvane::Required(row).slots)
    {
        line += " ";
        // A closed slot keeps its amount out of the log; an opened one shows its label's text, or
        // the word "opened" if it has no label to read.
        if (!slot->get_IsOpened())
            line += "closed";
        else if (slot->amountLabel != nullptr && slot->amountLabel->amountText != nullptr)
            line += slot->amountLabel->amountText->get_text()->ToUtf8();
        else
            line += "opened";
        // The star follows without a space: three closed slots with the special one last read
        // "ChestProbe: closed closed closed*".
        if (slot->get_IsSpecial())
            line += "*";
    }
    corvane::String* logged = corvane::String::New(line.c_str());
    // lastLine is null until something has been logged, so the first line is written in any case.
    if (lastLine != nullptr && lastLine->Equals(logged))
        return;
    lastLine = logged;
    KestrumEngine::Debug::Log(logged);
}
}

CORVANE_DEFINE_CLASS(Showcase::RewardChestFixture, SamplesAssembly, "Showcase", "RewardChestFixture",
                     corvane::kClassPublic, CORVANE_FIELD(row, corvane::kFieldPublic),
                     CORVANE_FIELD(flyInFrames, corvane::kFieldPublic), CORVANE_FIELD(tapEvery, corvane::kFieldPublic),
                     CORVANE_FIELD(taps, corvane::kFieldPublic), CORVANE_FIELD(seed, corvane::kFieldPublic),
                     CORVANE_FIELD(frame, corvane::kFieldPrivate), CORVANE_FIELD(lastLine, corvane::kFieldPrivate),
                     CORVANE_METHOD(Update), CORVANE_METHOD(LateUpdate))
