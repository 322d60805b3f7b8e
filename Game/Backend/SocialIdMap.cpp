/*
 * Logs the account out and in again as a coroutine that waits for the login's answer. Each run
 * makes its own ReloginState and passes its OnLoggedIn as the login callback; the coroutine polls
 * the flag that the callback sets.
 */
#include "Game/Backend/SocialIdMap.h"

#include "Game/Backend/BackendResponse.h"
#include "Game/GameAssembly.h"
#include "Game/PlatformServices/AccountRecord.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"

namespace
{
corvane::Enumerator ReloginSteps(corvane::String* identity)
{
    auto* state = static_cast<ReloginState*>(corvane::NewObject(corvane::ClassOf<ReloginState>()));
    AccountRecord* account = AccountRecord::get_Instance();
    account->Logout();
    account->Login(static_cast<BackendResponseCallback*>(
                       System::MulticastDelegate::New(corvane::ClassOf<BackendResponseCallback>(), state,
                                                      *corvane::ClassOf<ReloginState>().FindMethod("OnLoggedIn", 1))),
                   identity);
    // The flag is tested before the first wait, so a login answered within the call ends without
    // yielding. Otherwise the zero wait gives up the frame between tests.
    while (!state->done)
        co_yield KestrumEngine::WaitForSeconds::New(0.0f);
}
}

void ReloginState::OnLoggedIn(BackendResponse*)
{
    done = true;
}

corvane::Object* SocialIdMap::Relogin(corvane::String* identity)
{
    return ReloginSteps(identity);
}

CORVANE_DEFINE_CLASS(ReloginState, GameAssembly, "", "ReloginState", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(done, corvane::kFieldPrivate), CORVANE_METHOD(OnLoggedIn))
CORVANE_DEFINE_CLASS(SocialIdMap, GameAssembly, "", "SocialIdMap", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(Relogin))
