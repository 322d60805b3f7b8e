/*
 * Turns a back key press that nobody claimed into one request to the screen loader, from a static
 * handler on the session clock's late tick. Take stores the current frame number and OnLateTick
 * compares it with the frame it runs in, so a claim lapses by itself with the next frame and needs
 * no reset. EnsureListening must have run before any press is handled.
 */
#include "Game/Views/Screens/BackKey.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Game/Views/Screens/SceneDialog.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Services/Time.h"
#include "WidgetKit/Screens/ScreenBase.h"

bool BackKey::WentDown()
{
    return KestrumEngine::Input::GetKeyDownInt(kKeyCode);
}

void BackKey::Take()
{
    takenFrame = KestrumEngine::Time::get_frameCount();
}

void BackKey::EnsureListening()
{
    if (listening)
        return;
    listening = true;
    // The target is null because OnLateTick is static; the 1 is its parameter count, part of the
    // lookup by name.
    EventSubscription::Connect(SessionClock::LateTicked, System::MulticastDelegate::New(
                                                             corvane::ClassOf<GameClockTick>(), nullptr,
                                                             *corvane::ClassOf<BackKey>().FindMethod("OnLateTick", 1)));
}

void BackKey::OnLateTick(float seconds)
{
    (void)seconds;
    // A Take in frame 120 silences the handler for frame 120 only; a press in frame 121 passes
    // again.
    if (!WentDown() || takenFrame == KestrumEngine::Time::get_frameCount() || BusyOverlay::IsBlocking())
        return;
    // An open scene dialog or widget-kit screen stands over the game's screens: what lies beneath
    // it does not hear the key.
    if (SceneDialog::AnyDialogOpen() || ScreenBase::get_TopScreen() != nullptr)
        return;
    ScreenLoader::HandleBack();
}

CORVANE_DEFINE_CLASS(BackKey, GameAssembly, "", "BackKey", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(takenFrame, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(listening, corvane::kFieldPrivate), CORVANE_METHOD(WentDown),
                     CORVANE_METHOD(Take), CORVANE_METHOD(EnsureListening), CORVANE_METHOD(OnLateTick))
