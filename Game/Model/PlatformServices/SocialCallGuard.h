#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

class SocialLoginResult;
namespace services
{
class SocialClientStandIn;
}

// One answer of the social-network client: its error (null or empty on success), the reply's
// members, the raw reply and whether the player cancelled.
class SocialResult : public corvane::Object
{
    CORVANE_CLASS(SocialResult, corvane::Object)
    using Members = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

    static SocialResult* New(corvane::String* error, corvane::String* rawReply, bool cancelled);
    bool HasError() { return !corvane::String::IsNullOrEmpty(error); }

    corvane::String* error = nullptr;
    corvane::String* rawReply = nullptr;
    // The reply's members; empty when the reply is no JSON object.
    Members* members = nullptr;
    bool cancelled = false;
};

// Which handler of the social login an answer goes to.
enum class SocialCall : int32_t
{
    Init = 0,
    Me = 1,
    Profile = 2,
    Login = 3,
    Permissions = 4,
};
CORVANE_DECLARE_ENUM(SocialCall)

// A client call that may never be answered: the first of its answer and its time-out goes to the
// handler, the other finds the guard spent and does nothing. On time-out the handler gets the
// prepared failure (the time-out text as error) and the player may see the call's display name.
class SocialCallGuard : public corvane::Object
{
    CORVANE_CLASS(SocialCallGuard, corvane::Object)

    // Starts the time-out (the app settings' client seconds); the caller then calls the client.
    static SocialCallGuard* Start(SocialCall call, corvane::String* displayName, corvane::String* path);
    void Complete(SocialResult* result);
    void OnTimeout();
    bool get_IsSpent() { return spent; }

    static constexpr char kTimeoutText[] = "The social network did not answer in time";
    static constexpr char kTimeoutWarning[] = "SocialLogin: a call was not answered in time: ";
    static constexpr char kGraphTimeoutBefore[] = "SocialLogin: the graph request '";
    static constexpr char kGraphTimeoutAfter[] = "' was not answered in time";

    using Guards = System::Collections::Generic::List<SocialCallGuard*>;
    // Kept until both the answer and the time-out came, so that a late one finds the guard.
    static inline Guards* s_Live = nullptr;

    int32_t call = 0;
    corvane::String* displayName = nullptr;
    corvane::String* path = nullptr;
    bool spent = false;
    bool answered = false;
    bool timedOut = false;
    // The caller's completion of a permission request.
    SocialLoginResult* completion = nullptr;

private:
    void Dispatch(SocialResult* result);
    void ForgetWhenDone();
};
