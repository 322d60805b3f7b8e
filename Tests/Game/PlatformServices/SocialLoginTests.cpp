/*
 * Starts the social login against a scripted client that restores a session, then runs frames
 * until nothing is waited for any more. The login, the client and the wait list are process-wide,
 * so all three are reset before and after each test.
 */
#include "Game/PlatformServices/SocialLogin.h"
#include "Game/PlatformServices/WaitTracker.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/SocialClientStandIn.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

using services::SocialClientStandIn;

namespace
{
class SocialLoginTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        SocialLogin::Reset();
        SocialClientStandIn::Get().Reset();
        WaitTracker::Clear();
    }
    void TearDown() override
    {
        SocialLogin::Reset();
        SocialClientStandIn::Get().Reset();
        WaitTracker::Clear();
        GameFixture::TearDown();
    }
};

TEST_F(SocialLoginTest, ARestoredSessionIsLoggedInAfterTheClientsStart)
{
    SocialClientStandIn::Script script;
    script.restored = SocialClientStandIn::Token{"tok-1", "user-1", {"public_profile"}};
    // The reply repeats the session's token on purpose: without it, the log check at the end would
    // have nothing to find if the masking failed.
    script.graphReplies["me"] = R"({"id":"user-1","access_token":"tok-1"})";
    // The script has to be in place before Init, which starts the client that plays it.
    SocialClientStandIn::Get().SetScript(script);
    SocialLogin::Init();
    EXPECT_TRUE(WaitTracker::IsWaiting(corvane::String::New(SocialLogin::kInitWait)));
    EXPECT_TRUE(RunFramesUntil([] { return !WaitTracker::get_IsAnyWaiting(); }, 20));
    EXPECT_TRUE(SocialLogin::IsInitialised());
    EXPECT_TRUE(SocialLogin::IsLoggedIn());
    EXPECT_EQ(EntriesContaining("tok-1"), 0) << "the raw reply is logged with its token masked";
}
}
