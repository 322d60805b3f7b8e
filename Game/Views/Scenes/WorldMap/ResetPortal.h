#pragma once

#include "Game/Views/Scenes/WorldMap/MapTarget.h"

class ScreenClosedCallback;
namespace KestrumEngine
{
class Animator;
}

// The map target of the progress reset: the first tap selects it, the second opens the reset screen
// (or, while resets are locked, the locked screen). Busy from opening a screen until it closes.
class ResetPortal : public MapTappable, public IMapTarget
{
    CORVANE_CLASS(ResetPortal, MapTappable)

    void Awake();
    void OnEnable();
    void OnDisable();

    void SetSelected(bool value) override;
    KestrumEngine::Transform* get_Transform() override { return cachedTransform; }
    void Open(bool fromTap) override { OpenScreen(fromTap, nullptr); }
    bool get_CanOpen() override { return true; }
    bool OnTap(bool fromTap, KestrumEngine::Vector2 screenPosition) override;
    bool get_CanTap() override { return true; }
    bool TryOpen() override;

    // Whether the running game allows a reset now.
    static bool IsAvailable();
    void SetAvailable(bool value);
    void Refresh() { SetAvailable(IsAvailable()); }
    // The callback hears the reset screen's result, or false at once for the locked screen.
    void OpenScreen(bool fromTap, ScreenClosedCallback* callback);
    void OnResetClosed(bool result);
    void OnLockedClosed(bool result);
    void OnOtherSelected(corvane::Object* other);
    void OnDetailsOpened(corvane::Object*, bool) { SetSelected(false); }

    static constexpr char kSelectedParameter[] = "Selected";
    static constexpr char kAvailableParameter[] = "Available";

    KestrumEngine::Transform* cachedTransform = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    bool selected = false;
    bool busy = false;
    ScreenClosedCallback* pendingCallback = nullptr;
    System::MulticastDelegate* selectedHandler = nullptr;
    System::MulticastDelegate* openedHandler = nullptr;
};
