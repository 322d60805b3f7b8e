#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class AudioClip;
}

// When the sound plays.
enum class KitSoundWhen : int32_t
{
    Click = 0,
    PointerEnter = 1,
    PointerLeave = 2,
    Press = 3,
    Release = 4,
    // Only through PlayNow.
    Manual = 5,
    Enabled = 6,
    Disabled = 7,
};

// Plays a UI sound when its object is clicked, entered, left, pressed or released, or when the
// component is enabled or disabled.
class KitPlaySound : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitPlaySound, KestrumEngine::CorvaneBehaviour)

    // Disabled components stay quiet; on a button, only while the button takes input.
    bool get_MayPlay();
    void PlayNow();

    // Engine messages and the event camera's events.
    void OnEnable();
    void OnDisable();
    void OnPointerHover(bool hovered);
    void OnPointerPress(bool pressed);
    void OnPointerClick();
    void OnSelectionChange(bool selected);

    KestrumEngine::AudioClip* clip = nullptr;
    KitSoundWhen when = KitSoundWhen::Click;
    float clipVolume = 1.0f;
    float clipPitch = 1.0f;
    bool isOver = false;
};
CORVANE_DECLARE_ENUM(KitSoundWhen)
