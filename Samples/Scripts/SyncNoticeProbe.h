#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace System
{
class MulticastDelegate;
}

namespace Showcase
{
// The sync notice samples' witness: on its first frame it starts a synchronisation of the game
// session (which fails in a build without a server-synced back end, so the error notice comes), or,
// with showRestoredPopup, has the session take a restored progress into its main scene. It logs
// "SyncNoticeProbe: screen open" and "SyncNoticeProbe: screen closed" as the notice comes and goes,
// and "SyncNoticeProbe: gameplay reset" when the game announces it.
class SyncNoticeProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SyncNoticeProbe, KestrumEngine::CorvaneBehaviour)

    void Update();
    static void OnGameplayReset();

    bool showRestoredPopup = false;
    bool started = false;
    bool open = false;
    System::MulticastDelegate* resetHandler = nullptr;
};
}
