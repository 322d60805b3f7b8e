#pragma once

#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Platform/Services/SocialClientStandIn.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrum::test
{
// The game fixture with the social login, its client and the named waits as in a new process.
class SocialFixture : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ResetSocial();
        BackendSessionState::Reset();
    }
    void TearDown() override
    {
        ResetSocial();
        GameFixture::TearDown();
    }
    static void ResetSocial()
    {
        SocialLogin::Reset();
        services::SocialClientStandIn::Get().Reset();
        WaitTracker::Clear();
    }
    // A client that restores the user's session (its basic query answered) and logs in and out
    // as scripted; the social login started on it and logged in.
    void StartRestored(const char* userId, services::SocialClientStandIn::LoginOutcome login, int logoutLatency)
    {
        services::SocialClientStandIn::Script script;
        script.restored = services::SocialClientStandIn::Token{"tok-secret-7", userId, {"profile"}};
        script.graphReplies["me"] = std::string(R"({"id":")") + userId + R"("})";
        script.login = login;
        script.loginToken = services::SocialClientStandIn::Token{"tok-secret-8", userId, {"profile"}};
        script.logoutLatency = logoutLatency;
        services::SocialClientStandIn::Get().SetScript(script);
        SocialLogin::Init();
        ASSERT_TRUE(RunFramesUntil([] { return !WaitTracker::get_IsAnyWaiting(); }, 30));
        ASSERT_TRUE(SocialLogin::IsLoggedIn());
    }
};
}
