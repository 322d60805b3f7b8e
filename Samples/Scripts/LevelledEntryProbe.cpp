/*
 * A single pass through Update prepares the player's progress, buys a level and opens the entry's
 * screen. The steps build on each other: stage and currency come first, then a slot, then taking
 * and levelling the entry, and the screen last.
 */
#include "Samples/Scripts/LevelledEntryProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Views/TapLoop/LevelledEntryScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

#include <algorithm>
#include <string>

namespace Showcase
{
void LevelledEntryProbe::Update()
{
    PlayerProgress* progress = Game::progress;
    if (progress == nullptr || opened)
        return;
    // Set before the work, so later frames return early; frames without progress leave it false
    // and try again.
    opened = true;
    progress->get_StageProgress()->highestStage = kHighestStage;
    progress->get_Wallet()->get_CurrencyKind1()->Add(nullptr, kGift);
    LevelledEntriesModel* entries = progress->get_LevelledEntries();
    LevelledEntry* entry = entries->GetEntry(0);
    // Raises the slot count to at least one without lowering it: 0 becomes 1, 3 stays 3.
    entries->set_Slots(std::max(entries->get_Slots(), 1));
    entries->Take(entry);
    entries->LevelUp(entry);
    LevelledEntryScreen::Open(LevelledEntryRequest::New(entry));
    // Read after LevelUp, so the line shows the level reached.
    KestrumEngine::Debug::Log(
        corvane::String::New(("LevelledEntryProbe: open at level " + std::to_string(entry->level)).c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::LevelledEntryProbe, SamplesAssembly, "Showcase", "LevelledEntryProbe",
                     corvane::kClassPublic, CORVANE_FIELD(opened, corvane::kFieldPrivate), CORVANE_METHOD(Update))
