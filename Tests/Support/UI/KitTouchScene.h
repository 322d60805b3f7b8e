#pragma once

#include "Classes/Kestrum/ShellState.h"
#include "Platform/Shell/TouchObjects.h"
#include "Tests/Support/InjectedTouches.h"
#include "Tests/Support/UI/KitPanelScene.h"

#include <optional>
#include <string>
#include <vector>

class PhysicsManager;
class UICamera;

namespace kestrum::test
{
// The widget kit's touch road over a running engine: a 320x480 screen shown in a view of the same
// size (a touch at (x, y) of a script lies at pixel (x, 480 - y)), the shell's touch injector
// feeding the engine's touches, the physics world with its real ray casts, and event cameras on
// orthographic cameras that show world units as pixels. The event camera's class-wide state is
// cleared before and after each test.
class KitTouchScene : public KitPanelScene
{
protected:
    static constexpr float kFrameSeconds = 0.25f;

    void SetUp() override;
    void TearDown() override;

    // "touch-down|touch-move|touch-up|touch-cancel FINGER X Y" lines are injected, "frame" runs one
    // frame: the touch snapshot, the input, then the player loop.
    void Run(const std::vector<std::string>& script);
    void Frame();
    UICamera* NewEventCamera(const char* name, float depth);
    // A square quad of the panel centred at the pixel with a box collider over it; touch y is
    // 480 - y.
    KitTestQuad* NewTarget(const char* name, KitPanel* panel, float x, float y, int32_t size, int32_t depth);
    static void ClearEventCameraState();

    shell::View m_View{shell::Rect{0, 0, 320.0, 480.0}};
    std::optional<InjectedTouches> m_Touches;
    PhysicsManager* m_Physics = nullptr;
    KestrumEngine::Material* m_Material = nullptr;

private:
    OSVersionFlagsRecord m_PreviousFlags;
};
}
