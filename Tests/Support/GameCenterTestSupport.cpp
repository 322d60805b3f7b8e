#include "Tests/Support/GameCenterTestSupport.h"

#include "Classes/Kestrum/GameCenterPlatform.h"
#include "Game/Model/PlatformServices/GameCenterService.h"
#include "Platform/GameKit/GameKitStandIn.h"
#include "ScriptAPI/Services/GameCenterPlatform.h"

namespace kestrum::test
{
void ResetGameCenter()
{
    // Waits first, so that an answer still under way cannot arrive after the state has been reset.
    gamekit::GameKitStandIn::Get().WaitForAnswers();
    ResetGameCenterPlatform();
    gamekit::GameKitStandIn::Get().Reset();
    KestrumEngine::SocialPlatforms::GameCenter::GameCenterPlatform::ResetStatics();
    KestrumEngine::ActiveSocialPlatform::s_Active = nullptr;
    GameCenterService::Clear();
}

void StartUnansweredGameCenterSignIn()
{
    ResetGameCenter();
    gamekit::GameKitStandIn::Get().SetInstalled(true);
    GameCenterService::Authenticate(nullptr);
    // The answer has arrived, but ProcessGameCenterCallbacks is not called, so the game has not
    // seen it.
    gamekit::GameKitStandIn::Get().WaitForAnswers();
}

void SignInGameCenterPlayer(const char* playerId)
{
    gamekit::GameKitStandIn& service = gamekit::GameKitStandIn::Get();
    service.SetInstalled(true);
    // The platform learns whether the service is installed at its first request after a reset.
    ResetGameCenterPlatform();
    KestrumEngine::SocialPlatforms::GameCenter::GameCenterPlatform::ResetStatics();
    KestrumEngine::ActiveSocialPlatform::s_Active = nullptr;
    // The player is set before the request, so that the answer finds somebody signed in.
    service.SetLocalPlayer(playerId, true);
    GameCenterService::Authenticate(nullptr);
    DeliverGameCenterResults();
}

void DeliverGameCenterResults(int deliveries)
{
    for (int i = 0; i < deliveries; ++i)
    {
        // Waits in each round, since a delivered result may lead the game to make a further
        // request.
        gamekit::GameKitStandIn::Get().WaitForAnswers();
        ProcessGameCenterCallbacks();
    }
}
}
