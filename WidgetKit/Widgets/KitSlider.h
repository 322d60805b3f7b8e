#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "WidgetKit/Widgets/KitProgressBar.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
}

// A bar the user sets: a press or drag on the track sets the value under the pointer, a drag of
// the handle moves it keeping the grab offset, and the arrow keys step it.
class KitSlider : public KitProgressBar
{
    CORVANE_CLASS(KitSlider, KitProgressBar)

    // The arrow keys' codes.
    static constexpr int32_t kUpArrow = 273;
    static constexpr int32_t kDownArrow = 274;
    static constexpr int32_t kRightArrow = 275;
    static constexpr int32_t kLeftArrow = 276;

    void UpgradeLegacy() override;
    void AfterStart() override;
    void MigrateLegacy() { UpgradeLegacy(); }
    void OnBarStart() { AfterStart(); }

    // The listeners' callbacks.
    void OnTrackPressed(KestrumEngine::GameObject* object, bool pressed);
    void OnTrackDragged(KestrumEngine::GameObject* object, KestrumEngine::Vector2 delta);
    void OnHandlePressed(KestrumEngine::GameObject* object, bool pressed);
    void OnHandleDragged(KestrumEngine::GameObject* object, KestrumEngine::Vector2 delta);
    void HandleKey(int32_t key);
    // The event camera's key event, sent while the slider's object is selected.
    void OnKeyPress(int32_t key) { HandleKey(key); }

    // Obsolete forms, kept with their messages.
    float get_sliderValue() { return get_value(); }
    void set_sliderValue(float value) { set_value(value); }
    bool get_inverted() { return RunsBackward(); }
    void set_inverted(bool) {}

    // Old serialized forms, converted at start.
    KestrumEngine::Transform* legacyFillObject = nullptr;
    float legacyValue = 1.0f;
    // 0 horizontal, 1 vertical, 2 converted.
    int32_t legacyAxis = 2;
    bool legacyReversed = false;

protected:
    // Adds the handle callbacks to the listener of the object.
    void ListenAsHandle(KestrumEngine::GameObject* object);
    static bool HasCollider(KestrumEngine::GameObject* object);

private:
    // False while a controller drives the UI; else the bar takes the event's camera.
    bool TakePointer();
    void Released();
};
