#pragma once

#include "Classes/Kestrum/ShellState.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Runtime/Settings/ScreenManager.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/InjectedTouches.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrum::test
{
// The drag, pinch and twist events heard since the list was last cleared, one line each:
// "Event at (x,y) by (dx,dy) fN idN [mouse] [quick]" for drags, "Pinch A" and "Twist A" (three
// decimals) for the others.
std::vector<std::string>& RecognizedGestures();

// The gesture recognizers on one object over real touches on a 320 x 480 screen, frames of
// 0.125 s, with every drag, pinch and twist event noted.
class RecognizerTest : public GameFixture
{
protected:
    static constexpr float kFrameSeconds = 0.125f;

    void SetUp() override;
    void TearDown() override;
    void Frame() { RunInputFrame(**m_Input, *m_Loop, kFrameSeconds); }
    // Lines of the injector ("touch-down 1 100 100", "frame"...), then frames until every
    // recognizer has seen the fingers go.
    void Play(const std::vector<std::string>& script);
    // The mouse: the button held or not, at the position (rows up from the bottom), for a frame.
    void MouseFrame(int32_t button, bool down, KestrumEngine::Vector2 at);

    FixedScreen m_Screen{320, 480};
    shell::View m_View{shell::Rect{0, 0, 320.0, 480.0}};
    std::optional<EngineManagerScope<InputManager>> m_Input;
    std::optional<InjectedTouches> m_Touches;
    ScreenManager* m_PreviousScreen = nullptr;
    OSVersionFlagsRecord m_PreviousFlags;
    KestrumEngine::GameObject* m_Host = nullptr;
};
}
