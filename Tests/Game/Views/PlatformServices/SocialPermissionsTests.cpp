#include "Game/Base/GameAssembly.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/PlatformServices/SocialCallGuard.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/SocialClientStandIn.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Model/PlatformServices/SocialTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using services::SocialClientStandIn;

namespace SocialPermissionProbe
{
// Notes each permission answer.
class Answers : public corvane::Object
{
    CORVANE_CLASS(Answers, corvane::Object)
    static void Heard(bool granted) { s_Heard.push_back(granted); }
    // Keeps every answer and not just the last, so comparing it with a list of one also proves
    // that the answer came once.
    static inline std::vector<bool> s_Heard;
};
}

// The script name differs from the C++ one. That does no harm here, because the lookup in
// Completion starts from the C++ type.
CORVANE_DEFINE_CLASS(SocialPermissionProbe::Answers, GameAssembly, "Tests", "PermissionAnswers", corvane::kClassPublic,
                     CORVANE_METHOD(Heard))

namespace
{
using SocialPermissionProbe::Answers;

class SocialPermissionsTest : public kestrum::test::SocialFixture
{
protected:
    void SetUp() override
    {
        SocialFixture::SetUp();
        Answers::s_Heard.clear();
    }
    static corvane::String* Str(const char* text) { return corvane::String::New(text); }
    // The handler is static, so the delegate has no target. The 1 is the argument count that
    // FindMethod matches along with the name.
    static SocialLoginResult* Completion()
    {
        return static_cast<SocialLoginResult*>(System::MulticastDelegate::New(
            corvane::ClassOf<SocialLoginResult>(), nullptr, *corvane::ClassOf<Answers>().FindMethod("Heard", 1)));
    }
    // Restores a user who already holds "profile". The outcome does not affect this login but the
    // next request to the client, so even kFails leaves the user logged in.
    void StartLoggedIn(SocialClientStandIn::LoginOutcome outcome, int logoutLatency = 0)
    {
        StartRestored("user-7", outcome, logoutLatency);
    }
    // Joins the permissions in their stored order, with a comma before each but the first:
    // "profile" and "email" give "profile,email". The list is dereferenced unchecked, so call this
    // after a login.
    static std::string Granted()
    {
        std::string granted;
        for (corvane::String* permission : *BackendSessionState::GrantedPermissions)
            granted += (granted.empty() ? "" : ",") + permission->ToUtf8();
        return granted;
    }
};

TEST_F(SocialPermissionsTest, APermissionRequestStoresWhatWasGrantedAndAnswersOnce)
{
    const struct
    {
        const char* name;
        SocialClientStandIn::LoginOutcome outcome;
        bool publish;
        // The client has separate calls for read and publish permissions; the publish flag of the
        // row decides which one is expected.
        const char* call;
        bool granted;
        const char* permissions;
        int errors;
    } rows[] = {
        {"read, granted", SocialClientStandIn::LoginOutcome::kSucceeds, false, "login email", true, "profile,email", 0},
        {"publish, granted", SocialClientStandIn::LoginOutcome::kSucceeds, true, "login-publish email", true,
         "profile,email", 0},
        {"cancelled", SocialClientStandIn::LoginOutcome::kCancelled, false, "login email", false, "profile", 0},
        {"refused", SocialClientStandIn::LoginOutcome::kFails, false, "login email", false, "profile", 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Without a fresh start the "email" granted in the first rows could still be there in the
        // cancelled row, which expects "profile" alone.
        ResetSocial();
        Answers::s_Heard.clear();
        StartLoggedIn(row.outcome);
        // The log keeps the entries of earlier rows, so the row is judged by the difference and
        // not by the total.
        const int errors = ErrorsContaining(SocialLogin::kPermissionsError);
        auto* permissions = SocialLogin::Texts::New();
        permissions->Add(Str("email"));
        SocialLogin::RequestPermissions(permissions, row.publish, Completion());
        // Checked before a frame runs: the request reaches the client within the call, and only
        // the answer comes later.
        EXPECT_EQ(SocialClientStandIn::Get().Calls().back(), row.call);
        ASSERT_TRUE(RunFramesUntil([] { return !Answers::s_Heard.empty(); }, 10));
        // The condition is never true, so all 3 frames run and a second answer would have time to
        // show up.
        RunFramesUntil([] { return false; }, 3);
        EXPECT_EQ(Answers::s_Heard, std::vector<bool>{row.granted});
        EXPECT_EQ(Granted(), row.permissions);
        EXPECT_EQ(ErrorsContaining(SocialLogin::kPermissionsError) - errors, row.errors);
    }
}

TEST_F(SocialPermissionsTest, APermissionRequestNeverAnsweredEndsInFalseAtItsTimeOutWithoutAnError)
{
    StartLoggedIn(SocialClientStandIn::LoginOutcome::kNeverAnswers);
    SocialLogin::RequestPermission(Str("email"), Completion());
    EXPECT_EQ(SocialClientStandIn::Get().Calls().back(), "login email");
    // The limit is far above the 10 frames used elsewhere because the answer comes only when the
    // request's own time-out ends it.
    ASSERT_TRUE(RunFramesUntil([] { return !Answers::s_Heard.empty(); }, 2000));
    EXPECT_EQ(Answers::s_Heard, std::vector<bool>{false});
    // Running out of time is answered with false like a refusal, but unlike a refusal it logs no
    // error.
    EXPECT_EQ(ErrorsContaining(SocialLogin::kPermissionsError), 0);
}

// A message is returned only if the result has an error and the reply holds an "error" object with
// a "message" in it. A missing message, a plain string in place of the object and a missing reply
// all give null. The last row has a message but no error, so its reply is ignored.
TEST_F(SocialPermissionsTest, TheResultErrorIsTheReplysErrorMessageAndNullOtherwise)
{
    const struct
    {
        const char* error;
        const char* reply;
        const char* message;
    } rows[] = {
        {"failed", R"({"error":{"message":"Token expired","code":190}})", "Token expired"},
        {"failed", R"({"error":{"code":190}})", nullptr},
        {"failed", R"({"error":"flat"})", nullptr},
        {"failed", nullptr, nullptr},
        {nullptr, R"({"error":{"message":"ignored"}})", nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.reply != nullptr ? row.reply : "no reply");
        corvane::String* message = SocialLogin::GetResultError(
            SocialResult::New(row.error ? Str(row.error) : nullptr, row.reply ? Str(row.reply) : nullptr, false));
        // Null is spelled "<null>" so that a failing row shows it, and so that it can't pass for
        // an empty text.
        EXPECT_EQ(message != nullptr ? message->ToUtf8() : "<null>", row.message ? row.message : "<null>");
    }
}

TEST_F(SocialPermissionsTest, TheStateLineNamesTheUserAndPermissionsButNeverTheToken)
{
    SocialLogin::LogState(Str("before"));
    EXPECT_EQ(EntriesContaining("SocialLogin state [before]: initialised False, logged in False"), 1);
    // The outcome plays no part here, since no further login is asked for.
    StartLoggedIn(SocialClientStandIn::LoginOutcome::kFails);
    SocialLogin::LogState(Str("after"));
    EXPECT_EQ(EntriesContaining("SocialLogin state [after]: initialised True, logged in True, user user-7, "
                                "permissions profile"),
              1);
    // Searches all the entries logged so far, so the login itself is covered as well as the two
    // state lines.
    EXPECT_EQ(EntriesContaining("tok-secret-7"), 0);
}

TEST_F(SocialPermissionsTest, TheSpinnerShowsWhileTheClientLogsOut)
{
    auto* overlayObject = KestrumEngine::GameObject::New(Str("Busy Overlay"));
    BusyOverlay* overlay = overlayObject->AddComponent<BusyOverlay>();
    // The latency keeps the client logging out for some frames; without it there might be no
    // moment at which to see the spinner.
    StartLoggedIn(SocialClientStandIn::LoginOutcome::kFails, 3);
    SocialLogin::Logout(false);
    // No frame has run since Logout, so the spinner has to be raised by the call itself.
    EXPECT_EQ(overlay->spinnerCount, 1);
    ASSERT_TRUE(RunFramesUntil([] { return !SocialLogin::IsLoggedIn(); }, 10));
    EXPECT_EQ(overlay->spinnerCount, 0);
    KestrumEngine::Object::DestroyImmediate(overlayObject);
}
}
