/*
 * Checks how RewardedAdPrompt chooses between claiming a pending reward and asking for a video,
 * and how it handles the input lock around that choice. The fixture's manager has an empty app
 * key, so a video request is answered within the call and no frames need to run. Results arrive in
 * RequestResults, found by class and method name, while the callback made for it is kept in the
 * fixture's m_Callback. The lock and the noted results are static, so they are put back around
 * each test.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Ads/AdPlacement.h"
#include "Game/Model/Ads/RewardedAdPrompt.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Views/Ads/AdManager.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Ads/AdTestRig.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace rewarded_ad_prompt_tests
{
// A screen's result method: notes each result and whether input was locked when it came.
class RequestResults : public corvane::Object
{
    CORVANE_CLASS(RequestResults, corvane::Object)
    static void OnResult(int32_t result)
    {
        s_Results.push_back(result);
        // Sampled inside the callback, since a check after the request could not tell whether the
        // lock came before or after the result.
        s_LockedAtResult.push_back(InputFocus::get_Locked());
    }
    static inline std::vector<int32_t> s_Results;
    static inline std::vector<bool> s_LockedAtResult;
};
}

CORVANE_DEFINE_CLASS(rewarded_ad_prompt_tests::RequestResults, GameAssembly, "Tests", "RequestResults",
                     corvane::kClassPublic, CORVANE_METHOD(OnResult))

namespace rewarded_ad_prompt_tests
{
constexpr char kSpot[] = "spot";

// A manager without an app key: every video it is asked for answers at once as not initialised.
class RewardedAdPromptTest : public kestrum::test::AdManagerTest
{
protected:
    void SetUp() override
    {
        AdManagerTest::SetUp();
        // The placement carries the same name that Spot gives, because SetPending uses the state
        // found under it without a null check.
        m_Manager = StartManager("", {AdPlacementConfig::New(Spot(), 10, 60, 1, 10)});
        RequestResults::s_Results.clear();
        RequestResults::s_LockedAtResult.clear();
        InputFocus::set_Locked(false);
    }
    void TearDown() override
    {
        // A request that goes to a video leaves input locked until Finish, and not every test
        // calls that.
        InputFocus::set_Locked(false);
        m_Callback = nullptr;
        AdManagerTest::TearDown();
    }
    static corvane::String* Spot() { return corvane::String::New(kSpot); }
    // Sets the flag directly in the manager's state, so a reward can be pending without a video
    // having been watched.
    void SetPending(bool pending) { m_Manager->FindState(Spot())->rewardPending = pending; }
    bool Request(const char* method = "OnResult")
    {
        // True means a pending reward was claimed, false that a video was asked for. In the latter
        // case m_Callback is filled in on the first request and reused afterwards.
        return RewardedAdPrompt::ClaimOrShow(Spot(), m_Callback, corvane::ClassOf<RequestResults>(), method);
    }

    AdManager* m_Manager = nullptr;
    AdResultCallback* m_Callback = nullptr;
};

TEST_F(RewardedAdPromptTest, APendingRewardIsClaimedInsteadOfAVideoOnlyWhileAnAdIsAvailable)
{
    const struct
    {
        const char* label;
        bool available;
        bool pending;
        bool claimed;
    } cases[] = {
        {"available, reward pending", true, true, true},
        {"available, nothing pending", true, false, false},
        {"no ad, reward pending", false, true, false},
        {"no ad, nothing pending", false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        AdManager::OnRewardedAvailability(c.available);
        SetPending(c.pending);
        RequestResults::s_Results.clear();
        RequestResults::s_LockedAtResult.clear();
        // A row that is not claimed leaves input locked and a callback kept, so both are put back
        // before the next row.
        InputFocus::set_Locked(false);
        m_Callback = nullptr;

        EXPECT_EQ(Request(), c.claimed);
        // Claiming uses the reward up. In the first row true && !true gives false, while in the
        // third true && !false gives true: with no ad available the reward stays pending.
        EXPECT_EQ(AdManager::IsRewardPending(Spot()), c.pending && !c.claimed);
        if (c.claimed)
        {
            EXPECT_TRUE(RequestResults::s_Results.empty()) << "no video runs for a claimed reward";
            EXPECT_FALSE(InputFocus::get_Locked());
            EXPECT_EQ(m_Callback, nullptr);
        }
        else
        {
            EXPECT_EQ(RequestResults::s_Results, std::vector<int32_t>{static_cast<int32_t>(AdResult::NotInitialized)});
            EXPECT_EQ(RequestResults::s_LockedAtResult, std::vector<bool>{true}) << "locked before the video";
            EXPECT_TRUE(InputFocus::get_Locked()) << "locked until the result is finished";
        }
    }
}

TEST_F(RewardedAdPromptTest, TheCallbackIsMadeOnceAndFinishingClaimsAndUnlocks)
{
    EXPECT_FALSE(Request());
    AdResultCallback* first = m_Callback;
    ASSERT_NE(first, nullptr);
    // The first request's result was never finished, so input is still locked here, and the second
    // request is answered all the same.
    EXPECT_FALSE(Request());
    EXPECT_EQ(m_Callback, first) << "the kept callback serves the next request";
    EXPECT_EQ(RequestResults::s_Results.size(), 2u);

    // The second pass shows that finishing unlocks even when there is no reward to claim. The lock
    // is set by hand each time because Finish releases it.
    for (const bool pending : {true, false})
    {
        SCOPED_TRACE(pending ? "reward pending" : "nothing pending");
        SetPending(pending);
        InputFocus::set_Locked(true);
        RewardedAdPrompt::Finish(Spot());
        EXPECT_FALSE(InputFocus::get_Locked());
        EXPECT_FALSE(AdManager::IsRewardPending(Spot()));
    }
}

TEST_F(RewardedAdPromptTest, AResultMethodTheOwnerLacksRaisesAndLeavesInputUnlocked)
{
    // The name is not among the registered methods. The checks below hold only if the lookup fails
    // before input is locked or a callback is stored, as otherwise the player would be left with
    // locked input.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { Request("Missing"); }), "NullReferenceException");
    EXPECT_FALSE(InputFocus::get_Locked());
    EXPECT_EQ(m_Callback, nullptr);
    EXPECT_TRUE(RequestResults::s_Results.empty());
}
}
