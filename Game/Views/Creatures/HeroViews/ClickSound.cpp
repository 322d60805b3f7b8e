/*
 * Makes a button audible: Awake finds the button on the same object and subscribes OnClick, which
 * then plays the configured sound at each click.
 */
#include "Game/Views/Creatures/HeroViews/ClickSound.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Events/ScriptEventCallback.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Controls/Button.h"

void ClickSound::Awake()
{
    Button* button = GetComponent<Button>();
    // Both the button and its click event must exist, since AddListener is called on the event
    // below.
    if (!KestrumEngine::Object::op_Implicit(button) || button->get_onClick() == nullptr)
    {
        GameLog::Error(corvane::String::Concat(corvane::String::New(kNoButtonError), get_gameObject()->get_name()));
        return;
    }
    button->get_onClick()->AddListener(static_cast<KestrumEngine::ScriptEventCallback<>*>(
        System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::ScriptEventCallback<>>(), this,
                                       *corvane::ClassOf<ClickSound>().FindMethod("OnClick", 0))));
}

void ClickSound::OnClick()
{
    // An unset sound leaves the click silent.
    if (KestrumEngine::Object::op_Implicit(sound))
        GameAudio::PlaySound(sound);
}

// OnClick must keep its name here, as Awake looks it up by that name and dereferences the result.
CORVANE_DEFINE_CLASS(ClickSound, GameAssembly, "", "ClickSound", corvane::kClassPublic,
                     CORVANE_FIELD(sound, corvane::kFieldPublic), CORVANE_METHOD(Awake), CORVANE_METHOD(OnClick))
