// The backend self-checks over the real transport against the local test backend: the status
// check walks its codes by GET and POST and passes, the resend check sees five resends.

#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/HttpTransport.h"
#include "Game/Views/PlatformServices/Components/BackendChecks.h"
#include "Game/Views/PlatformServices/SelfCheck.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Backend/TestBackend.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace backend_checks_tests
{
// Each test points the client at a backend owned by the fixture, adds one check component to a
// fresh object and runs frames until that component logs a pass or a fail. The verdict is then
// read twice: from the log entries, and from the requests the backend recorded, whose number and
// order are exact.
class BackendChecksTest : public BackendFixtures::BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A fatal failure here also skips the test body, so no check runs against an address
        // nobody serves.
        ASSERT_TRUE(m_Backend.IsRunning()) << m_Backend.Error();
        BackendClient::set_Transport(HttpTransport::New());
        m_Settings->data->backendBaseAddress = Text(m_Backend.BaseAddress());
        m_Settings->data->backendTimeoutSeconds = 5.0f;
    }
    // Either text ends the wait, so a failing check shows up in the caller's own counts instead of
    // using up the frames. The sleep gives real requests time to be answered.
    bool RunUntilReported(int maxFrames)
    {
        return RunFramesUntil(
            [&] { return EntriesContaining(SelfCheck::kPassText) + EntriesContaining(SelfCheck::kFailText) > 0; },
            maxFrames, [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
    }

    testbackend::TestBackend m_Backend{"app-7", "shared-signing-value"};
};

TEST_F(BackendChecksTest, TheStatusCheckGetsEveryCodeBackByGetAndPostAndPasses)
{
    KestrumEngine::GameObject::New(Text("Status Check"))->AddComponent<BackendStatusCheck>();
    ASSERT_TRUE(RunUntilReported(2000));
    EXPECT_EQ(EntriesContaining(SelfCheck::kFailText), 0);
    EXPECT_EQ(EntriesContaining(SelfCheck::kPassText), 1);
    const std::vector<testbackend::ReceivedRequest> seen = m_Backend.Requests();
    // Six codes, each by two methods. This is fatal because the loop below indexes up to entry 11.
    ASSERT_EQ(seen.size(), 12u);
    const std::string service = std::string("/") + BackendProtocol::kServiceSegment + "/";
    for (size_t i = 0; i < 6; ++i)
    {
        const std::string code = std::to_string(BackendStatusCheck::kCodes[i]);
        SCOPED_TRACE(code);
        // Code i owns entries 2i and 2i + 1, so the third code is at 4 and 5. GET carries the code
        // in the path, POST in a form field.
        EXPECT_EQ(seen[2 * i].method, "GET");
        EXPECT_EQ(seen[2 * i].path, service + BackendProtocol::kStatusGetPath + code);
        EXPECT_EQ(seen[2 * i + 1].method, "POST");
        EXPECT_EQ(seen[2 * i + 1].path, service + BackendProtocol::kStatusPostPath);
        EXPECT_EQ(seen[2 * i + 1].form.at(BackendProtocol::kStatusCodeField), code);
    }
}

TEST_F(BackendChecksTest, AStatusThatDiffersFailsTheCheckWithBothCodes)
{
    testbackend::ScriptedAnswer wrong;
    wrong.status = 500;
    // The answer is tied to the full GET path of 403.
    m_Backend.ScriptAnswer(
        std::string("/") + BackendProtocol::kServiceSegment + "/" + BackendProtocol::kStatusGetPath + "403", wrong);
    KestrumEngine::GameObject::New(Text("Status Check"))->AddComponent<BackendStatusCheck>();
    ASSERT_TRUE(RunUntilReported(2000));
    EXPECT_EQ(EntriesContaining(std::string(BackendStatusCheck::kExpectedText) + "403" +
                                BackendStatusCheck::kActualText + "500"),
              1);
}

TEST_F(BackendChecksTest, TheResendCheckSeesExactlyFiveResendsOfATimedOutRequest)
{
    auto* check = KestrumEngine::GameObject::New(Text("Resend Check"))->AddComponent<BackendResendCheck>();
    ASSERT_TRUE(RunUntilReported(4000));
    EXPECT_EQ(EntriesContaining(SelfCheck::kFailText), 0);
    EXPECT_EQ(EntriesContaining(SelfCheck::kPassText), 1);
    // The component's own count and the backend's list are compared separately, so a resend that
    // was counted but never arrived would show.
    EXPECT_EQ(check->resendCount, BackendResendCheck::kExpectedResends);
    EXPECT_EQ(m_Backend.Requests().size(), 6u) << "the first sending and five resends";
}
}
