#pragma once

#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <cstdint>
#include <memory>

class PlayerProgress;
class QuestDefinition;
class TaskBoardModel;
class TaskTable;

namespace kestrum::test
{
// Tasks over a running progress: a game data whose task table has one definition per task id
// (the ordered sequence: reach stage 5 at tier 0, raise Aldric to 10 at tier 1, defeat 5 bosses at
// tier 2, hire Brenna at tier 3; the rest is the random pool), a waiting time of 6 hours and the
// clock held at a fixed instant. The board's class-level save times start at the zero date-time.
class TaskFixture : public GameFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Moves the held clock on.
    void AdvanceClock(double seconds);
    QuestDefinition* Row(int32_t id);
    PlayerProgress* NewProgress();

    static constexpr double kRefreshHours = 6.0;

    std::unique_ptr<InstalledGameData> m_Installed;
    TaskTable* m_Tasks = nullptr;
    PlayerProgress* m_Progress = nullptr;
    TaskBoardModel* m_Board = nullptr;
    int64_t m_Now = 0;
};
}
