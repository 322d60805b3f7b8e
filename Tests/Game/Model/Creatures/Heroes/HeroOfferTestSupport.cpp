/*
 * Builds the small world the hero offer tests run in and takes it down again. The constructor
 * installs game data, then puts a catalogue of four heroes and a table of three effects on top of
 * it. Much of this is reached through statics, so the destructor clears those before it lets go of
 * the data behind them. Own is called later, once a progress exists, to hand out heroes and choose
 * the active ones.
 */
#include "Tests/Game/Model/Creatures/Heroes/HeroOfferTestSupport.h"

#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroOfferModel.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"

#include <string>

namespace kestrum::test
{
InstalledOfferHeroes::InstalledOfferHeroes()
{
    installed = std::make_unique<InstalledGameData>(12, 4);
    installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
    m_CoinTypes = std::make_unique<InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
    // The tests count down from this value, for example from 100 to 90 after a tick of 10 s.
    GameConfig::get_Instance()->gameplaySettings->heroOfferRefreshSeconds = 100.0f;
    const char* ids[] = {"Aldric", "Brenna", "Corwin", "Dalia"};
    auto* catalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
    catalog->definitions = corvane::Array<HeroDefinition*>::New(4);
    for (int32_t i = 0; i < 4; ++i)
    {
        HeroRow* row = installed->SetHeroRow(i, 100.0, 1.25f, 10.0, 2.0, {});
        // Three heroes share the second kind, so with Brenna active there are still two eligible
        // heroes of one kind.
        row->kind = static_cast<int32_t>(i == 0 ? HeroKind::First : HeroKind::Second);
        row->nameKey = corvane::String::New((std::string("hero.") + ids[i]).c_str());
        heroes[i] = NewHeroDefinition(ids[i]);
        (*catalog->definitions)[i] = heroes[i];
    }
    HeroCatalog::instance = catalog;
    // Makes the next lookup by id build its index from this catalogue.
    HeroCatalog::definitionIndex = nullptr;

    auto* table = static_cast<RandomPickTable*>(corvane::NewObject(corvane::ClassOf<RandomPickTable>()));
    table->rows = corvane::Array<RandomPickRow*>::New(3);
    table->weights = corvane::Array<float>::New(3);
    for (int32_t i = 0; i < 3; ++i)
    {
        auto* row = static_cast<RandomPickRow*>(corvane::NewObject(corvane::ClassOf<RandomPickRow>()));
        row->id = i;
        // Zero for effect 0 and one for the two that can be picked. The weights below are 1 for
        // all three, so they are not what leaves effect 0 out.
        row->pickValue = i == 0 ? 0.0f : 1.0f;
        row->flag = i == 2;
        // The running time of the temporary effect in seconds; the permanent one has none.
        row->group = i == 1 ? 60 : 0;
        row->amount = 0.25;
        row->nameKey = corvane::String::New(i == 2 ? "offer.permanent" : "offer.bonus");
        row->icon = corvane::String::New(("effect-" + std::to_string(i)).c_str());
        (*table->rows)[i] = row;
        (*table->weights)[i] = 1.0f;
    }
    installed->data->randomPickTable = table;
}

InstalledOfferHeroes::~InstalledOfferHeroes()
{
    // The source, the callbacks and the clock values are static and would carry over into the next
    // test.
    GameDataLookup::SetRandomValueSource(nullptr);
    HeroOfferModel::Accepted = nullptr;
    HeroOfferModel::OfferChanged = nullptr;
    SessionClock::timesLoaded = false;
    SessionClock::awayTime = System::TimeSpan::get_Zero();
    HeroCatalog::instance = nullptr;
    HeroCatalog::definitionIndex = nullptr;
    // The current progress is withdrawn before the game data it works on is released. The coin
    // types, installed after that data, go before it.
    InstalledGameData::Run(nullptr);
    m_CoinTypes.reset();
    installed.reset();
}

// The indices go straight into the array of four heroes, so they must lie between 0 and 3. Include
// 0 and 1, since those two are made active.
void InstalledOfferHeroes::Own(PlayerProgress* progress, std::initializer_list<int32_t> owned)
{
    HeroRoster* roster = progress->get_Heroes();
    for (int32_t i : owned)
        roster->AddHero(heroes[i], 1)->RecomputeStats();
    // Comes after the loop because the active heroes are chosen by id from those already in the
    // roster.
    roster->SetActive(HeroKind::First, corvane::String::New("Aldric"));
    roster->SetActive(HeroKind::Second, corvane::String::New("Brenna"));
}
}
