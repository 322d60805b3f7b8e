/*
 * Opens a screen that stops the game's time and gives it back on closing. Activate and Close form
 * a pair joined by holdsTime: the first stores the running time scale and sets it to zero, the
 * second writes the stored value back only if one is held. Resume and Leave both go through Close,
 * so the time runs again before Leave calls out to the page.
 */
#include "Game/Views/Backend/PausingScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Tweens/KitTweenAlpha.h"
#include "WidgetKit/Widgets/KitButton.h"

using KestrumEngine::Object;

void PausingScreenHook::Invoke(PausingScreen* screen)
{
    void* arguments[] = {screen};
    InvokeInto(arguments, nullptr);
}

void PausingScreen::Open()
{
    AppSettingsData& data = corvane::Required(AppSettings::get_Instance()->get_Data());
    ScreenBase::Show(data.pausingScreenName, nullptr);
}

void PausingScreen::Activate()
{
    if (PausingScreenHook* hook = onNextActivation)
    {
        // Cleared before the call: a hook that sets a new one from inside keeps it for the
        // following activation, and one that activates the screen again is not run twice.
        onNextActivation = nullptr;
        hook->Invoke(this);
    }
    selectedEntry = 0;
    if (Object::op_Implicit(keptNotice))
        Object::Destroy(keptNotice->get_gameObject());
    keptNotice = nullptr;
    ScreenBase::Activate();
    // A fade left on the screen by an earlier close would keep it faded.
    if (auto* fade = get_gameObject()->GetComponent<KitTweenAlpha>(); Object::op_Implicit(fade))
        Object::Destroy(fade);
    // Shown again while open, the screen keeps the scale it found the first time.
    if (!holdsTime)
    {
        // With a running scale of 1.5, the first activation stores 1.5. Read again while open, the
        // scale would be the 0 set below, and Close would then leave the game frozen.
        resumeTimeScale = KestrumEngine::Time::get_timeScale();
        holdsTime = true;
    }
    KestrumEngine::Time::set_timeScale(0.0f);
    if (Object::op_Implicit(resumeButton))
        EventDelegate::Set(resumeButton->onClick, EventDelegate::New(this, corvane::String::New("Resume")));
}

void PausingScreen::Close()
{
    if (holdsTime)
    {
        // A second Close, or one with no activation before it, skips this and leaves the current
        // time scale alone.
        KestrumEngine::Time::set_timeScale(resumeTimeScale);
        holdsTime = false;
    }
    ScreenBase::Close();
}

void PausingScreen::OnBack()
{
    ScreenBase::OnBack();
}

void PausingScreen::Leave()
{
    Close();
    KestrumEngine::Application::EvaluateExternalScript(corvane::String::New(kLeaveScript));
}

void PausingScreen::Resume()
{
    Close();
}

CORVANE_DEFINE_CLASS(PausingScreenHook, GameAssembly, "", "PausingScreenHook",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(PausingScreen*)>("Invoke"))
CORVANE_DEFINE_CLASS(PausingScreen, GameAssembly, "", "PausingScreen", corvane::kClassPublic,
                     CORVANE_FIELD(resumeButton, corvane::kFieldPublic),
                     CORVANE_FIELD(keptNotice, corvane::kFieldPublic),
                     CORVANE_FIELD(selectedEntry, corvane::kFieldPublic),
                     CORVANE_FIELD(resumeTimeScale, corvane::kFieldPrivate),
                     CORVANE_FIELD(holdsTime, corvane::kFieldPrivate), CORVANE_METHOD(Open), CORVANE_METHOD(Activate),
                     CORVANE_METHOD(Close), CORVANE_METHOD(OnBack), CORVANE_METHOD(Leave), CORVANE_METHOD(Resume))
