/*
 * Builds the running game that the stage progress tests share, and records the events it raises.
 * SetUp lays the parts in order: clock, game data with its zones, currencies, then the player
 * progress that is made the running one. The probe is connected last, and TearDown takes the same
 * parts away again. The small setters change the game data, clock, stats or reset count
 * afterwards, so a test states just what differs from this start.
 */
#include "Tests/Game/Model/Scenes/Progress/StageProgressTest.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Rewards/RewardBundle.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Clock.h"

#include <algorithm>

namespace
{
// The target is null because the probe's handlers are static. The looked-up method is dereferenced
// at once, so name and argument count must match a method registered at the end of this file.
template<class Delegate>
Delegate* StageProbeHandler(const char* method, int arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), nullptr, *corvane::ClassOf<StageProgressProbe>().FindMethod(method, arguments)));
}

template<class T>
corvane::Array<T>* TierArray(std::initializer_list<T> values)
{
    auto* array = corvane::Array<T>::New(static_cast<int64_t>(values.size()));
    std::copy(values.begin(), values.end(), array->begin());
    return array;
}

ZoneTable* ThreeZones()
{
    auto* table = static_cast<ZoneTable*>(corvane::NewObject(corvane::ClassOf<ZoneTable>()));
    // First stage and number of stages. The zones join without a gap: 1 + 5 = 6 and 6 + 5 = 11,
    // and the last one covers 11 and 12.
    const std::pair<int32_t, int32_t> runs[] = {{1, 5}, {6, 5}, {11, 2}};
    table->zones = corvane::Array<ZoneDefinition*>::New(3);
    for (int32_t i = 0; i < 3; ++i)
    {
        auto* zone = static_cast<ZoneDefinition*>(corvane::NewObject(corvane::ClassOf<ZoneDefinition>()));
        zone->index = i;
        zone->firstStage = runs[i].first;
        zone->stageCount = runs[i].second;
        (*table->zones)[static_cast<size_t>(i)] = zone;
    }
    return table;
}
}

// A fixed moment, so that results don't depend on the machine's clock.
const System::DateTime StageProgressTest::kStart = System::DateTime::Create(2026, 3, 1, 12, 0, 0);

// Assigns the handlers instead of adding them, which drops other subscribers and keeps a repeated
// call from counting an event twice.
void StageProgressProbe::Subscribe()
{
    s_HighestChanges = 0;
    s_ZoneRunStarts = 0;
    s_Granted.clear();
    StageProgressModel::HighestStageChanged = StageProbeHandler<System::Action>("OnHighestStageChanged", 0);
    StageProgressModel::ZoneRunStarted = StageProbeHandler<System::Action>("OnZoneRunStarted", 0);
    RewardBundle::Granted = StageProbeHandler<RewardBundleGranted>("OnGranted", 1);
}

// Forgets the granted bundles along with the handlers; the two counters keep their values until
// the next Subscribe.
void StageProgressProbe::Unsubscribe()
{
    StageProgressModel::HighestStageChanged = nullptr;
    StageProgressModel::ZoneRunStarted = nullptr;
    RewardBundle::Granted = nullptr;
    s_Granted.clear();
}

void StageProgressTest::SetUp()
{
    GameFixture::SetUp();
    SetNow(0.0);
    // The game was activated when the test begins.
    SessionClock::sessionStart = kStart;
    m_GameData = std::make_unique<kestrum::test::InstalledGameData>(12);
    m_GameData->data->zoneTable = ThreeZones();
    m_Currencies = std::make_unique<kestrum::test::InstalledCurrencies>(
        m_GameData->data, std::initializer_list<kestrum::test::CurrencyRowValues>{{kTierCurrencyId}});
    m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    kestrum::test::InstalledGameData::Run(m_Progress);
    m_Model = m_Progress->get_StageProgress();
    // Connected after the progress is built, so events raised while building it aren't counted.
    StageProgressProbe::Subscribe();
}

void StageProgressTest::TearDown()
{
    StageProgressProbe::Unsubscribe();
    // The progress stops being the running one before the game data goes.
    kestrum::test::InstalledGameData::Run(nullptr);
    m_Currencies.reset();
    m_GameData.reset();
    corvane::ClearClockForTests();
    SessionClock::sessionStart = System::DateTime::get_MinValue();
    GameFixture::TearDown();
}

// The two lists belong together by position: with {0.75, 0.5} and {5, 10}, the ratio 0.5 goes with
// the reward 10.
void StageProgressTest::SetTiers(std::initializer_list<double> ratios, std::initializer_list<int32_t> rewards)
{
    m_GameData->values->tierRatios = TierArray(ratios);
    m_GameData->values->tierRewards = TierArray(rewards);
}

// Counts from kStart, not from the last call: SetNow(5) twice still means five seconds after the
// start.
void StageProgressTest::SetNow(double secondsAfterStart)
{
    corvane::SetClockForTests(kStart.AddSeconds(secondsAfterStart).get_Ticks());
}

void StageProgressTest::SetStat(int32_t id, float value)
{
    m_Progress->get_Stats()->SetEntry(StatEntry::New(id, value, 1.0f, false));
}

// Raises just the stored count of resets and runs no reset, so stage and stats stay as the test
// set them.
void StageProgressTest::CountReset()
{
    m_Progress->get_KeyedCounts()->CountUp(StageProgressModel::kResetCountKey);
}

// Lists the handlers that Subscribe finds by name; a new one has to be added here as well.
CORVANE_DEFINE_CLASS(StageProgressProbe, GameAssembly, "Tests", "StageProgressProbe", corvane::kClassPublic,
                     CORVANE_METHOD(OnHighestStageChanged), CORVANE_METHOD(OnZoneRunStarted), CORVANE_METHOD(OnGranted))
