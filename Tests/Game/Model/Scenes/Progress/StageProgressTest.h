#pragma once

#include "Platform/Corvane/System/DateTime.h"
#include "Tests/Support/CurrencyTestSupport.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <initializer_list>
#include <memory>
#include <vector>

class PlayerProgress;
class RewardBundle;
class StageProgressModel;

// Notes the stage progress events and the granted reward bundles while subscribed.
class StageProgressProbe : public corvane::Object
{
    CORVANE_CLASS(StageProgressProbe, corvane::Object)

    static void Subscribe();
    static void Unsubscribe();
    static void OnHighestStageChanged() { ++s_HighestChanges; }
    static void OnZoneRunStarted() { ++s_ZoneRunStarts; }
    static void OnGranted(RewardBundle* bundle) { s_Granted.push_back(bundle); }

    static inline int s_HighestChanges = 0;
    static inline int s_ZoneRunStarts = 0;
    static inline std::vector<RewardBundle*> s_Granted;
};

// A running game over the fixture's stores, with a track of 12 stages in the zones 1-5, 6-10 and
// 11-12 (stage cap 13), the currency of the wallet's kind 3 and the UTC clock set by hand.
class StageProgressTest : public kestrum::test::GameFixture
{
protected:
    static constexpr int32_t kTierCurrencyId = 103;

    void SetUp() override;
    void TearDown() override;

    // The tier table and its rewards in the game data.
    void SetTiers(std::initializer_list<double> ratios, std::initializer_list<int32_t> rewards);
    void SetNow(double secondsAfterStart);
    void SetStat(int32_t id, float value);
    void CountReset();

    static const System::DateTime kStart;

    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    std::unique_ptr<kestrum::test::InstalledCurrencies> m_Currencies;
    PlayerProgress* m_Progress = nullptr;
    StageProgressModel* m_Model = nullptr;
};
