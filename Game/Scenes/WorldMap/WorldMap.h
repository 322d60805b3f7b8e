#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class ScreenClosedCallback;
namespace corvane
{
class String;
}
namespace System
{
class MulticastDelegate;
}

// The world map's controller. So far it holds the pending map request (an action asked for by key
// with its argument texts, kept across scene changes for the map to take up when it starts) and
// offers the offline earnings: on entry when an offer waits, and at once when one is found while
// the map is loaded.
class WorldMap : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(WorldMap, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    void Start();
    void OnDestroy();

    // Stores the request as the pending one, replacing an earlier request.
    static void RequestAction(corvane::String* key, corvane::Array<corvane::String*>* args);
    // Opens the welcome-back screen when offline earnings are on offer, telling done of its close;
    // else tells done false (when there is one).
    static void ShowOfflineRewardThen(ScreenClosedCallback* done);
    void ShowOfflineReward() { ShowOfflineRewardThen(nullptr); }

    static inline corvane::String* PendingKey = nullptr;
    static inline corvane::Array<corvane::String*>* PendingArgs = nullptr;

    System::MulticastDelegate* offlineHandler = nullptr;
};
