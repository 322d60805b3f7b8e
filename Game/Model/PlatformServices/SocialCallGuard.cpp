/*
 * Puts a time limit on social calls, so that a guard passes at most one result to SocialLogin.
 * Start registers a guard and arms its timer; the answer then arrives through Complete and the
 * timer through OnTimeout, in either order. Whichever comes first sets spent and goes on to
 * Dispatch, while the later one only updates the bookkeeping. A guard stays in s_Live until both
 * have happened. SocialResult carries the error, the raw reply and the members parsed from it.
 */
#include "Game/Model/PlatformServices/SocialCallGuard.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Stats/AppSettingsData.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Action.h"

#include <string>

SocialResult* SocialResult::New(corvane::String* error, corvane::String* rawReply, bool cancelled)
{
    auto* result = static_cast<SocialResult*>(corvane::NewObject(corvane::ClassOf<SocialResult>()));
    result->error = error;
    result->rawReply = rawReply;
    result->cancelled = cancelled;
    // Starts with an empty map so that members is not null when the reply is empty, fails to parse
    // or does not hold a map.
    result->members = Members::New();
    if (!corvane::String::IsNullOrEmpty(rawReply))
    {
        try
        {
            if (auto* members = BackendJson::AsOrNull<Members>(DictListJson::Deserialize(rawReply)))
                result->members = members;
        }
        catch (const corvane::ScriptThrow&)
        {
            // A reply that is no JSON has no members; the raw text stays for the log.
        }
    }
    return result;
}

SocialCallGuard* SocialCallGuard::Start(SocialCall call, corvane::String* displayName, corvane::String* path)
{
    auto* guard = static_cast<SocialCallGuard*>(corvane::NewObject(corvane::ClassOf<SocialCallGuard>()));
    guard->call = static_cast<int32_t>(call);
    guard->displayName = displayName;
    guard->path = path;
    if (s_Live == nullptr)
        s_Live = Guards::New();
    s_Live->Add(guard);
    AppSettingsData* settings = AppSettingsData::Find();
    // The limit is read once per call, so a changed setting affects only guards started later;
    // without settings it is 10 seconds.
    const float seconds = settings != nullptr ? settings->clientTimeoutSeconds : 10.0f;
    // The handler is looked up by name and parameter count, so OnTimeout must stay registered in
    // the class definition below under this exact name.
    auto* timeout = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), guard, *corvane::ClassOf<SocialCallGuard>().FindMethod("OnTimeout", 0)));
    Coroutines::InvokeAfter(timeout, seconds);
    return guard;
}

// With a 10 second limit, an answer after 3 seconds is dispatched, and the timer, which is not
// cancelled, later only removes the guard. An answer after 12 seconds finds spent set by the
// timeout, and its result is dropped.
void SocialCallGuard::Complete(SocialResult* result)
{
    answered = true;
    ForgetWhenDone();
    if (spent)
        return;
    // Set before Dispatch, so that a handler which leads back to this guard cannot cause a second
    // dispatch.
    spent = true;
    Dispatch(result);
}

void SocialCallGuard::OnTimeout()
{
    timedOut = true;
    ForgetWhenDone();
    if (spent)
        return;
    spent = true;
    // Init, Login and Permissions are named in the warning by displayName, which must not be null
    // for them; Me and Profile are named by path, where null reads as empty.
    const std::string warning =
        static_cast<SocialCall>(call) == SocialCall::Init || static_cast<SocialCall>(call) == SocialCall::Login ||
                static_cast<SocialCall>(call) == SocialCall::Permissions
            ? std::string(kTimeoutWarning) + displayName->ToUtf8()
            : std::string(kGraphTimeoutBefore) + (path != nullptr ? path->ToUtf8() : "") + kGraphTimeoutAfter;
    GameLog::Warning(corvane::String::New(warning.c_str()));
    SocialLogin::ShowClientError(displayName);
    // The timeout result has an error text but no reply, so its members are empty, and it does not
    // count as cancelled.
    Dispatch(SocialResult::New(corvane::String::New(kTimeoutText), nullptr, false));
}

void SocialCallGuard::Dispatch(SocialResult* result)
{
    switch (static_cast<SocialCall>(call))
    {
    // Init passes no result on, so SocialLogin gets the same call whether initialisation answered
    // or timed out.
    case SocialCall::Init: SocialLogin::OnInitComplete(); break;
    case SocialCall::Me: SocialLogin::OnMeResult(result); break;
    case SocialCall::Profile: SocialLogin::OnProfileResult(result); break;
    case SocialCall::Login: SocialLogin::OnLoginResult(result); break;
    // Only this case uses completion. Start does not set it, so it has to be set on the returned
    // guard before the answer or the timer arrives.
    case SocialCall::Permissions: SocialLogin::OnPermissionsResult(result, completion); break;
    }
}

void SocialCallGuard::ForgetWhenDone()
{
    // Both callers set their own flag before calling, so the second of the two events is the one
    // that removes the guard.
    if (answered && timedOut && s_Live != nullptr)
        s_Live->Remove(this);
}

CORVANE_DEFINE_CLASS(SocialResult, GameAssembly, "", "SocialResult", corvane::kClassPublic,
                     CORVANE_FIELD(error, corvane::kFieldPublic), CORVANE_FIELD(rawReply, corvane::kFieldPublic),
                     CORVANE_FIELD(members, corvane::kFieldPublic), CORVANE_FIELD(cancelled, corvane::kFieldPublic))
CORVANE_DEFINE_ENUM(SocialCall, GameAssembly, "", "SocialCall", corvane::kClassPublic, CORVANE_ENUM_VALUE(Init),
                    CORVANE_ENUM_VALUE(Me), CORVANE_ENUM_VALUE(Profile), CORVANE_ENUM_VALUE(Login),
                    CORVANE_ENUM_VALUE(Permissions))
CORVANE_DEFINE_CLASS(SocialCallGuard, GameAssembly, "", "SocialCallGuard", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Live, corvane::kFieldPrivate), CORVANE_FIELD(call, corvane::kFieldPrivate),
                     CORVANE_FIELD(displayName, corvane::kFieldPrivate), CORVANE_FIELD(path, corvane::kFieldPrivate),
                     CORVANE_FIELD(spent, corvane::kFieldPrivate), CORVANE_FIELD(answered, corvane::kFieldPrivate),
                     CORVANE_FIELD(timedOut, corvane::kFieldPrivate), CORVANE_METHOD(OnTimeout),
                     CORVANE_FIELD(completion, corvane::kFieldPrivate))
