#pragma once

#include "Classes/Kestrum/ShellState.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Shell/TouchObjects.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/FakePhysicsQueries.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/InjectedTouches.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/EventSystem/InputModuleBase.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class EventSystem;
class PanelVisibility;
class PlayerProgress;
class TapInput;
namespace KestrumEngine
{
class Camera;
class Collider2D;
class GameObject;
}

namespace tap_scene_tests
{
// An input module that tells the fingers listed to be over the UI and processes nothing.
class OverUIModule : public InputModuleBase
{
    CORVANE_CLASS(OverUIModule, InputModuleBase)

    void Process() override {}
    bool IsPointerOverObject(int32_t pointerId) override;

    static inline std::set<int32_t> s_FingersOverUI;
};

// The battle scene's touch input in a running game (fingers take the lowest free touch slot, so
// the first finger held is touch 0, the one the tap input keys its record by): a 320x480 screen shown in a view of the same
// size, so a touch at (x, y) of the script lies at pixel (x, 480 - y); an orthographic main camera
// that shows world units as pixels; an event system whose module puts the fingers chosen over the
// UI; the four layers of the tap input (8 to 11); scripted 2D and 3D hits; taps of 10 damage that
// are never critical. The player loop runs the tap input's update after the event system's.
class TapSceneTest : public kestrum::test::GameFixture
{
protected:
    static constexpr float kFrameSeconds = 0.25f;
    static constexpr int32_t kDragLayer = 8;
    static constexpr int32_t kTapLayer = 9;
    static constexpr int32_t kContentRelayLayer = 10;
    static constexpr int32_t kSceneRelayLayer = 11;

    void SetUp() override;
    void TearDown() override;
    // Fills the scene fields of the tap input before it wakes; the overlay panel is set already.
    virtual void PrepareTapInput(TapInput*) {}

    // "touch-down|touch-move|touch-up|touch-cancel FINGER X Y" lines are injected, "frame" runs one
    // frame: the touch snapshot, the input, then the player loop.
    void Run(const std::vector<std::string>& script);
    void Frame();
    // A new root object on the layer; destroyed after the test.
    KestrumEngine::GameObject* NewObject(const char* name, int32_t layer = 0);
    // A box collider on the object, under every point from now on (the tap input's 2D casts have no
    // direction, so they report the colliders that hold the point, all at distance 0).
    KestrumEngine::Collider2D* HitIn2D(KestrumEngine::GameObject* object);
    void ClearHits2D();
    void SetStat(int32_t id, float value);

    kestrum::test::FixedScreen m_Screen{320, 480};
    shell::View m_View{shell::Rect{0, 0, 320.0, 480.0}};
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    std::unique_ptr<kestrum::test::FakePhysicsQueries> m_Queries;
    std::optional<kestrum::test::EngineManagerScope<InputManager>> m_Input;
    std::optional<kestrum::test::EngineManagerScope<TagManager>> m_Tags;
    std::optional<kestrum::test::InjectedTouches> m_Touches;
    PlayerProgress* m_Progress = nullptr;
    KestrumEngine::Camera* m_Camera = nullptr;
    EventSystem* m_EventSystem = nullptr;
    TapInput* m_TapInput = nullptr;
    PanelVisibility* m_Overlay = nullptr;
    corvane::RootedVector<KestrumEngine::GameObject*> m_Objects;

private:
    ScreenManager* m_PreviousScreen = nullptr;
    OSVersionFlagsRecord m_PreviousFlags;
};
}
