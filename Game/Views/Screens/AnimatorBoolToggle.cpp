/*
 * Keeps an on/off state and mirrors it to a bool parameter of an animator. SetOn is the route for
 * changes, with sound and event, while Apply only pushes the stored state to the animator.
 */
#include "Game/Views/Screens/AnimatorBoolToggle.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/SoundDefinition.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"

void ToggleChanged::Invoke(bool on)
{
    // The arguments are passed by address, so the array points at the local copy of the value,
    // which lives until the call returns.
    void* arguments[] = {&on};
    MulticastDelegate::Invoke(arguments);
}

// Falls back to the default name on first use and stores it in the field, so later calls return
// the same string.
corvane::String* AnimatorBoolToggle::ParameterName()
{
    if (parameter == nullptr)
        parameter = corvane::String::New(kDefaultParameter);
    return parameter;
}

void AnimatorBoolToggle::Apply()
{
    corvane::Required(animator).SetBool(ParameterName(), isOn);
}

void AnimatorBoolToggle::SetOn(bool on)
{
    // An unchanged value stops here without sound or event, which also ends a listener's repeated
    // call with the same value.
    if (isOn == on)
        return;
    isOn = on;
    corvane::Required(animator).SetBool(ParameterName(), on);
    SoundDefinition* sound = on ? onSound : offSound;
    if (KestrumEngine::Object::op_Implicit(sound))
        GameAudio::PlaySound(sound);
    if (changed != nullptr)
        changed->Invoke(on);
}

void AnimatorBoolToggle::Hide()
{
    get_gameObject()->SetActive(false);
}

CORVANE_DEFINE_CLASS(ToggleChanged, GameAssembly, "", "ToggleChanged", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(AnimatorBoolToggle, GameAssembly, "", "AnimatorBoolToggle", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(parameter, corvane::kFieldPublic),
                     CORVANE_FIELD(isOn, corvane::kFieldPublic), CORVANE_FIELD(onSound, corvane::kFieldPublic),
                     CORVANE_FIELD(offSound, corvane::kFieldPublic), CORVANE_FIELD(changed, corvane::kFieldPublic),
                     CORVANE_METHOD(Apply), CORVANE_METHOD(Toggle), CORVANE_METHOD(SetOn), CORVANE_METHOD(Hide),
                     CORVANE_METHOD(ParameterName))
