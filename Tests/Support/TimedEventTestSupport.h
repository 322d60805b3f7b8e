#pragma once

#include "Tests/Support/CorvaneTestSupport.h"

#include <cstdint>
#include <memory>

class PlayerProgress;
class KeyValueStore;

namespace kestrum::test
{
class InstalledGameData;

// A running game for the timed-event views: game data whose event table has one event of each
// standard kind, event 0 from day 0 to day 2 of the origin (the device's and the backend's clock
// are set to a day of the test's), and a passive progress over the given stores that is the
// running game's while it lives.
class RunningTimedEvent : public CollectorScanned
{
public:
    RunningTimedEvent(KeyValueStore* wallet, KeyValueStore* progress, KeyValueStore* extra, KeyValueStore* local);
    ~RunningTimedEvent();
    RunningTimedEvent(const RunningTimedEvent&) = delete;
    RunningTimedEvent& operator=(const RunningTimedEvent&) = delete;

    // Both clocks at the day after the origin (the event runs for days below 2).
    void SetDay(double day);

    static constexpr int64_t kDayTicks = 864000000000;
    std::unique_ptr<InstalledGameData> gameData;
    PlayerProgress* progress = nullptr;
    int64_t origin = 0;
};
}
