/*
 * Waits for a game session, then connects the reset handler and triggers either the restored popup
 * or a synchronisation. Later updates poll whether the notice screen is loaded and log the
 * changes. Reset lines come through the event, apart from that polling.
 */
#include "Samples/Scripts/SyncNoticeProbe.h"

#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/SceneFlow/SyncMessageScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

namespace Showcase
{
namespace
{
void Note(const char* line)
{
    KestrumEngine::Debug::Log(corvane::String::New(line));
}

bool IsOpen(corvane::String* sceneName)
{
    return KestrumEngine::Object::op_Implicit(ScreenLoader::GetScreen(sceneName));
}
}

void SyncNoticeProbe::Update()
{
    GameSession* session = Game::get_Session();
    // A session may be missing on early frames; the start is retried until there is one and then
    // happens once.
    if (!started && session != nullptr)
    {
        started = true;
        // The target is null because OnGameplayReset is static; the 0 is its parameter count.
        resetHandler =
            System::MulticastDelegate::New(corvane::ClassOf<GameGameplayReset>(), nullptr,
                                           *corvane::ClassOf<SyncNoticeProbe>().FindMethod("OnGameplayReset", 0));
        // Connected before the session is set going, so a reset announced during the calls below
        // is logged too.
        EventSubscription::Connect(Game::GameplayReset, resetHandler);
        if (showRestoredPopup)
            session->ShowRestoredPopup();
        else
            session->StartSync(false);
        return;
    }
    const bool nowOpen = IsOpen(SyncMessageScreen::get_StaticSceneName());
    // Only a difference from the previous update is logged, so a screen that opens and closes
    // between two updates leaves no trace.
    if (nowOpen != open)
        Note(nowOpen ? "SyncNoticeProbe: screen open" : "SyncNoticeProbe: screen closed");
    open = nowOpen;
}

void SyncNoticeProbe::OnGameplayReset()
{
    Note("SyncNoticeProbe: gameplay reset");
}
}

CORVANE_DEFINE_CLASS(Showcase::SyncNoticeProbe, SamplesAssembly, "Showcase", "SyncNoticeProbe", corvane::kClassPublic,
                     CORVANE_FIELD(showRestoredPopup, corvane::kFieldPublic),
                     CORVANE_FIELD(started, corvane::kFieldPrivate), CORVANE_FIELD(open, corvane::kFieldPrivate),
                     CORVANE_FIELD(resetHandler, corvane::kFieldPrivate), CORVANE_METHOD(Update),
                     CORVANE_METHOD(OnGameplayReset))
