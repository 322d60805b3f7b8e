/*
 * Plays one UI sound when the event chosen by `when` arrives. The pointer handlers check
 * get_MayPlay and then call PlayNow, while selection changes are passed on as hovers. isOver
 * remembers the last hover or press state, so that a repeated event does not repeat the sound.
 */
#include "WidgetKit/Widgets/KitPlaySound.h"

#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitButton.h"

bool KitPlaySound::get_MayPlay()
{
    if (!get_enabled())
        return false;
    // An object without a live button is not held back; with one, the button must be interactive.
    auto* button = get_gameObject()->GetComponent<KitButton>();
    return !KitAlive(button) || button->get_interactive();
}

// Checks neither `when` nor get_MayPlay, so a direct caller is heard whatever the settings.
void KitPlaySound::PlayNow()
{
    ZindleTools::PlayUiSound(clip, clipVolume, clipPitch);
}

void KitPlaySound::OnEnable()
{
    if (when == KitSoundWhen::Enabled)
        PlayNow();
}

void KitPlaySound::OnDisable()
{
    // get_MayPlay is not asked here, as it refuses a disabled component.
    if (when == KitSoundWhen::Disabled)
        PlayNow();
}

void KitPlaySound::OnPointerHover(bool hovered)
{
    if (when == KitSoundWhen::PointerEnter)
    {
        // Recorded before get_MayPlay is checked: if the pointer enters while the button takes no
        // input, a second enter report stays silent until the pointer has left.
        if (isOver == hovered)
            return;
        isOver = hovered;
    }
    if (get_MayPlay() &&
        ((hovered && when == KitSoundWhen::PointerEnter) || (!hovered && when == KitSoundWhen::PointerLeave)))
        PlayNow();
}

void KitPlaySound::OnPointerPress(bool pressed)
{
    // Press can use the same isOver as PointerEnter because `when` holds only one of them at a
    // time. Release is not filtered for repeats.
    if (when == KitSoundWhen::Press)
    {
        if (isOver == pressed)
            return;
        isOver = pressed;
    }
    if (get_MayPlay() && ((pressed && when == KitSoundWhen::Press) || (!pressed && when == KitSoundWhen::Release)))
        PlayNow();
}

void KitPlaySound::OnPointerClick()
{
    if (get_MayPlay() && when == KitSoundWhen::Click)
        PlayNow();
}

void KitPlaySound::OnSelectionChange(bool selected)
{
    // Gaining the selection counts as a hover only under the controller scheme; losing it counts
    // under every scheme, so isOver can be cleared.
    if (get_MayPlay() && (!selected || UICamera::activeScheme == InputScheme::ControllerScheme))
        OnPointerHover(selected);
}

CORVANE_DEFINE_ENUM(KitSoundWhen, WidgetKitAssembly, "", "KitSoundWhen", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Click), CORVANE_ENUM_VALUE(PointerEnter), CORVANE_ENUM_VALUE(PointerLeave),
                    CORVANE_ENUM_VALUE(Press), CORVANE_ENUM_VALUE(Release), CORVANE_ENUM_VALUE(Manual),
                    CORVANE_ENUM_VALUE(Enabled), CORVANE_ENUM_VALUE(Disabled))
CORVANE_DEFINE_CLASS(KitPlaySound, WidgetKitAssembly, "", "KitPlaySound", corvane::kClassPublic,
                     CORVANE_FIELD(clip, corvane::kFieldPublic), CORVANE_FIELD(when, corvane::kFieldPublic),
                     CORVANE_FIELD(clipVolume, corvane::kFieldPublic), CORVANE_FIELD(clipPitch, corvane::kFieldPublic),
                     CORVANE_FIELD(isOver, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(PlayNow), CORVANE_METHOD(OnEnable, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnDisable, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnPointerHover, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnPointerPress, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnPointerClick, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnSelectionChange, corvane::kMethodPrivate), CORVANE_METHOD(get_MayPlay))
