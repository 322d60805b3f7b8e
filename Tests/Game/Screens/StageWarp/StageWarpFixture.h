#pragma once

#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

class PlayerProgress;

namespace kestrum::test
{
// A running game over 60 stages whose one hero has a fixed damage, with the warp settings and
// the warp's static state cleared around each test.
class StageWarpFixture : public ScreenFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The roster reaches exactly `reachable` from any stage below it, through the search factor.
    void ReachStage(int32_t reachable);
    void SetWarpSettings(int32_t minimumSkip, int32_t margin);
    void SetStat(int32_t id, float value);
    void SetMarkedStages(std::initializer_list<int32_t> stages);

    static constexpr int32_t kStages = 60;
    std::unique_ptr<InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    double m_Damage = 0.0;
};
}
