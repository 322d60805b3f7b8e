/*
 * Brings the player's progress into a known state once, then describes the upgrade screen in one
 * line per frame and logs that line when it changes. Update waits until progress exists, prepares
 * it and reads the screen in the same frame, so the first line already follows the preparation.
 * The line is rebuilt in full each time and compared as a whole with lastLine.
 */
#include "Samples/Scripts/UpgradeScreenProbe.h"

#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroKind.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Views/Creatures/Slots/UpgradeButtons.h"
#include "Game/Views/Creatures/Slots/UpgradeScreen.h"
#include "Game/Views/Services/ScrollSnap.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <string>

namespace Showcase
{
namespace
{
const char* UpgradeFlag(bool value)
{
    return value ? "1" : "0";
}

// Asks for activity in the hierarchy, so an object under an inactive parent counts as not shown,
// as does an absent one.
bool Shown(KestrumEngine::GameObject* object)
{
    return KestrumEngine::Object::op_Implicit(object) && object->get_activeInHierarchy();
}

// Takes the first definition of the kind and adds it at level 1. A hero already in the roster
// keeps its level, and a kind without definitions adds nothing.
void GiveAHeroOfKind(HeroRoster* roster, HeroKind kind)
{
    HeroCatalog::DefinitionList* heroes = HeroCatalog::GetDefinitionsOfKind(kind);
    if (heroes != nullptr && heroes->get_Count() > 0 && roster->GetHero(heroes->get_Item(0)) == nullptr)
        roster->AddHero(heroes->get_Item(0), 1);
}
}

void UpgradeScreenProbe::Prepare()
{
    PlayerProgress* progress = Game::progress;
    GiveAHeroOfKind(progress->get_Heroes(), HeroKind::First);
    GiveAHeroOfKind(progress->get_Heroes(), HeroKind::Second);
    ItemCollection* items = progress->get_OwnedItems();
    items->SetLevel(items->GetItem(0), 1);
    items->SetLevel(items->GetItem(1), 1);
    // Only tops up: 40 coins gain 110 to reach 150, while 200 coins stay 200.
    Currency* coins = progress->get_Wallet()->get_Coins();
    if (coins->get_Amount() < kCoins)
        coins->Add(kCoins - coins->get_Amount());
    progress->get_IdFlags()->Add(UpgradeTabButton::kSlotsIntroducedFlag);
    prepared = true;
}

void UpgradeScreenProbe::Update()
{
    if (Game::progress == nullptr)
        return;
    // Runs once per probe, so coins spent or levels gained later are not set back.
    if (!prepared)
        Prepare();
    auto* screen = dynamic_cast<UpgradeScreen*>(ScreenLoader::GetScreen(UpgradeScreen::get_StaticSceneName()));
    const bool open = KestrumEngine::Object::op_Implicit(screen) && ScreenLoader::IsOpen(screen);
    const int32_t page =
        open && KestrumEngine::Object::op_Implicit(screen->pager) ? screen->pager->GetCurrentPage() : -1;
    // Each tab adds a pair such as " 1/0", unlocked with its badge dark. While the screen is
    // closed the list stays empty and the line reads "open 0, page -1, tabs, button badge 0" if
    // the button's badge is dark too.
    std::string tabs;
    if (open)
        for (UpgradeTabButton* tab : *screen->GetComponentsInChildren<UpgradeTabButton>())
            tabs += std::string(" ") + UpgradeFlag(Shown(tab->unlockedObject)) + "/" + UpgradeFlag(Shown(tab->badge));
    const std::string line = std::string("open ") + UpgradeFlag(open) + ", page " + std::to_string(page) + ", tabs" +
                             tabs + ", button badge " + UpgradeFlag(Shown(buttonBadge));
    // lastLine is handed over along with the new line, as the memory of what was logged last.
    probe_log::LogChange("UpgradeScreenProbe", line, lastLine);
}
}

CORVANE_DEFINE_CLASS(Showcase::UpgradeScreenProbe, SamplesAssembly, "Showcase", "UpgradeScreenProbe",
                     corvane::kClassPublic, CORVANE_FIELD(buttonBadge, corvane::kFieldPublic),
                     CORVANE_FIELD(prepared, corvane::kFieldPrivate), CORVANE_FIELD(lastLine, corvane::kFieldPrivate),
                     CORVANE_METHOD(Update))
