#pragma once

#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BackendResponse;
class PlayerListGroup;
enum class AccountRequestResult : int32_t;

namespace Showcase
{
// Starts a session with the game's backend the way the game does and logs each step: an account
// request before the login (which the client answers itself), the signed login, the server time
// and a page of the friends list, then the pairs of the social list. A session error is logged
// with whether the account identifier is gone.
class BackendSessionProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BackendSessionProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void OnAccountAnswer(AccountRequestResult result, corvane::Object* value);
    void OnLoggedIn(BackendResponse* response);
    void OnServerTime(bool success, System::DateTime time);
    void OnPage(PlayerListGroup* group, BackendResponse* response);
    void OnPairs(PlayerListGroup* group, BackendResponse* response);
    void OnSessionError(corvane::String* message, BackendResponse* response, bool fatal);
    // Ends the run once both the server time and the social list's pairs have answered: the two
    // requests run side by side and either may come back last.
    void QuitWhenBothAnswered();

    // The identity the login sends; the social token the page request carries.
    corvane::String* identity = nullptr;
    corvane::String* socialToken = nullptr;
    bool timeAnswered = false;
    bool pairsAnswered = false;
};
}
