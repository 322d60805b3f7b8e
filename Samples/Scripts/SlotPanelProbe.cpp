/*
 * Waits until progress and panel both exist, then sets up the player's state and shows the panel,
 * once. The state is written first and the panel activated last, because enabling it is what
 * builds it from that state.
 */
#include "Samples/Scripts/SlotPanelProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace Showcase
{
void SlotPanelProbe::Update()
{
    PlayerProgress* progress = Game::progress;
    if (progress == nullptr || shown || !KestrumEngine::Object::op_Implicit(panel))
        return;
    // Raised before the work, so the 700 gift is added a single time by this object.
    shown = true;
    progress->get_StageProgress()->highestStage = kHighestStage;
    progress->get_Wallet()->get_CurrencyKind1()->Add(nullptr, kGift);
    LevelledEntriesModel* entries = progress->get_LevelledEntries();
    // The slots are set before the first entry is taken, so that there is one to hold it.
    entries->set_Slots(kSlots);
    entries->Take(entries->GetEntry(0));
    panel->SetActive(true);
    KestrumEngine::Debug::Log(corvane::String::New("SlotPanelProbe: shown"));
}
}

CORVANE_DEFINE_CLASS(Showcase::SlotPanelProbe, SamplesAssembly, "Showcase", "SlotPanelProbe", corvane::kClassPublic,
                     CORVANE_FIELD(panel, corvane::kFieldPublic), CORVANE_FIELD(shown, corvane::kFieldPrivate),
                     CORVANE_METHOD(Update))
