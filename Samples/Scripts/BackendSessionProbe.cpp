/*
 * Walks through a backend session as a chain of callbacks, each logging its answer and starting
 * what comes next. Start hooks the error event, sends one account request and logs in; a
 * successful login starts the server time and the friends page side by side, and the page's answer
 * starts the pairs request. The two branches meet in two flags, and the run ends when both are
 * set.
 */
#include "Samples/Scripts/BackendSessionProbe.h"

#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/PlayerListService.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/Backend/RemoteDataService.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace Showcase
{
namespace
{
void Say(const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New(("BackendSessionProbe: " + line).c_str()));
}

// Builds a delegate of the given type bound to the probe. The method is found by name and argument
// count, so each handler named in a string below must also stand in the class's method table with
// that many parameters.
template<class Delegate>
Delegate* To(BackendSessionProbe* probe, const char* method, int arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), probe, *corvane::ClassOf<BackendSessionProbe>().FindMethod(method, arguments)));
}
}

void BackendSessionProbe::Start()
{
    // Combined with the handlers already there, so the game's own listeners stay. Hooked up before
    // the first request, so an error from any request below is heard.
    BackendClient::SessionError = static_cast<BackendSessionError*>(System::MulticastDelegate::Combine(
        BackendClient::SessionError, To<BackendSessionError>(this, "OnSessionError", 3)));
    // Has to come before Login: the point is the answer a request gets while there is no session.
    BackendClient::RequestForAccount<BackendJson::JsonObject>(corvane::String::New("before-login"),
                                                              To<AccountRequestCallback>(this, "OnAccountAnswer", 2));
    AccountRecord::get_Instance()->Login(To<BackendResponseCallback>(this, "OnLoggedIn", 1), identity);
}

void BackendSessionProbe::OnAccountAnswer(AccountRequestResult result, corvane::Object*)
{
    Say("account request before login " + std::to_string(static_cast<int32_t>(result)));
}

void BackendSessionProbe::OnLoggedIn(BackendResponse* response)
{
    Say("login " + std::to_string(response->StatusCode));
    // Both later requests depend on the login, so a refused one stops the chain after its status
    // is logged.
    if (!response->get_IsSuccess())
        return;
    RemoteDataService::FetchServerTime(To<ServerTimeCallback>(this, "OnServerTime", 2));
    PlayerListService::GetPage(static_cast<int32_t>(PlayerListKind::Friends), socialToken, 0, 75,
                               To<PlayerListCallback>(this, "OnPage", 2));
}

void BackendSessionProbe::OnServerTime(bool success, System::DateTime time)
{
    // The clock is set only from a time that was read. A failure still counts as answered, so it
    // does not hold up the end of the run.
    if (success)
        ServerClock::SetServerTime(time);
    Say(std::string("server time ") + (success ? "synced" : "not read"));
    timeAnswered = true;
    QuitWhenBothAnswered();
}

void BackendSessionProbe::OnPage(PlayerListGroup* group, BackendResponse*)
{
    Say("page of " + std::to_string(group->Entries->get_Count()) + " entries");
    // Sent from the page's answer, so the pairs line follows the page line in the log, while the
    // server time may come anywhere among them.
    PlayerListService::GetIdPairs(static_cast<int32_t>(PlayerListKind::Social),
                                  To<PlayerListCallback>(this, "OnPairs", 2));
}

void BackendSessionProbe::OnPairs(PlayerListGroup*, BackendResponse* response)
{
    Say("pairs answered " + std::to_string(response->StatusCode));
    // Set whatever the status code, since the run waits for an answer and not for a success.
    pairsAnswered = true;
    QuitWhenBothAnswered();
}

void BackendSessionProbe::QuitWhenBothAnswered()
{
    // The last answers the sample waits for: the run ends here, however long the network took.
    if (timeAnswered && pairsAnswered)
        KestrumEngine::Application::Quit();
}

// The account identifier is looked up when the error arrives, so the line tells its state at that
// moment.
void BackendSessionProbe::OnSessionError(corvane::String*, BackendResponse*, bool fatal)
{
    Say(std::string("session error, fatal ") + (fatal ? "yes" : "no") + ", account identifier " +
        (AccountRecord::get_Instance()->HasAccountId() ? "kept" : "cleared"));
}
}

CORVANE_DEFINE_CLASS(Showcase::BackendSessionProbe, SamplesAssembly, "Showcase", "BackendSessionProbe",
                     corvane::kClassPublic, CORVANE_FIELD(identity, corvane::kFieldPublic),
                     CORVANE_FIELD(socialToken, corvane::kFieldPublic), CORVANE_METHOD(Start),
                     CORVANE_METHOD(OnAccountAnswer), CORVANE_METHOD(OnLoggedIn), CORVANE_METHOD(OnServerTime),
                     CORVANE_METHOD(OnPage), CORVANE_METHOD(OnPairs), CORVANE_METHOD(OnSessionError))
