/*
 * Sets up a game with one two-day event and moves the device's and the server's clock along it
 * together. The constructor installs the game data and its event table before it makes the
 * progress, then starts the clocks in the middle of the event, at day 1. The destructor undoes the
 * global state, so that later tests start without it.
 */
#include "Tests/Support/TimedEventTestSupport.h"

#include "Game/Model/Backend/ServerClock.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/TimedEventTable.h"
#include "Platform/Corvane/System/Clock.h"
#include "Tests/Support/ProgressionTestSupport.h"

namespace kestrum::test
{
RunningTimedEvent::RunningTimedEvent(KeyValueStore* wallet, KeyValueStore* progressStore, KeyValueStore* extra,
                                     KeyValueStore* local)
{
    origin = System::DateTime::Create(2032, 6, 1).get_Ticks();
    ServerClock::Reset();
    gameData = std::make_unique<InstalledGameData>();
    auto* table = static_cast<TimedEventTable*>(corvane::NewObject(corvane::ClassOf<TimedEventTable>()));
    table->rows = corvane::Array<TimedEventRow*>::New(1);
    auto* row = static_cast<TimedEventRow*>(corvane::NewObject(corvane::ClassOf<TimedEventRow>()));
    row->startDate = origin;
    row->endDate = origin + 2 * kDayTicks;
    (*table->rows)[0] = row;
    gameData->data->timedEventTable = table;
    progress = PlayerProgress::New(wallet, progressStore, extra, local, true);
    Game::set_Progress(progress);
    SetDay(1.0);
}

RunningTimedEvent::~RunningTimedEvent()
{
    // The game lets go of the progress here, while gameData still exists: members are destroyed
    // after this body.
    Game::set_Progress(nullptr);
    ServerClock::Reset();
    corvane::ClearClockForTests();
}

void RunningTimedEvent::SetDay(double day)
{
    // Days may be fractions: 0.5 lands 432000000000 ticks after the origin.
    const System::DateTime now = System::DateTime::FromTicks(origin + static_cast<int64_t>(day * kDayTicks));
    corvane::SetClockForTests(now.get_Ticks());
    ServerClock::SetServerTime(now);
}
}
