#pragma once

namespace kestrum::test
{
// The Game Center platform, its stand-in, the script API's platform state and the game's service
// back to their first state (no service installed, nobody signed in, nothing queued).
void ResetGameCenter();
// A sign-in of the game's service that the platform has not answered yet: the service is
// installed, nobody is signed in and the answer waits in the platform's queue, which only
// DeliverGameCenterResults hands on.
void StartUnansweredGameCenterSignIn();
// The player signed in at the stand-in and the game's service signed in through the platform, its
// achievement list loaded.
void SignInGameCenterPlayer(const char* playerId);
// Each time: every answer due arrives, then one delivery of the platform's queue (one result, as
// one frame of the player takes).
void DeliverGameCenterResults(int deliveries = 8);
}
