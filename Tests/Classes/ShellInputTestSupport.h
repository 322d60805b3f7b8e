#pragma once

#include "Classes/GameControllers.h"
#include "Classes/Kestrum/ShellState.h"
#include "Classes/TouchInput.h"
#include "Platform/Shell/GameControllerFramework.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

namespace kestrum::test
{
// A 640x960 pixel screen shown in a 320x480 point view, a fresh input manager in its slot, and
// the touch, GUI-event and controller state of the shell emptied around each test.
class ShellInputTest : public ::testing::Test
{
protected:
    ShellInputTest() { EnsureObjectModelStarted(); }

    void SetUp() override
    {
        input = std::make_unique<Produced<InputManager>>();
        (*input)->Reset();
        m_PreviousInput = GetManagerInSlotIfAny(kInputManagerSlot);
        SetManagerInSlot(kInputManagerSlot, input->object);
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&screen);
        m_PreviousFlags = OSVersionFlags;
        OSVersionFlags = OSVersionFlagsFromVersion("10.0");
        InitTouchInput();
        GetGUIEventManager().Clear();
        shell::GetGameControllerFramework().Reset();
        ResetGameControllers();
    }

    void TearDown() override
    {
        ShutdownTouchInput();
        SetTouchMainView(nullptr);
        GetGUIEventManager().Clear();
        shell::GetGameControllerFramework().Reset();
        ResetGameControllers();
        OSVersionFlags = m_PreviousFlags;
        SetScreenManager(m_PreviousScreen);
        SetManagerInSlot(kInputManagerSlot, m_PreviousInput);
        input.reset();
    }

    InputManager& Input() { return **input; }

    // The end of the previous player frame, then the shell's input step of the next.
    void Frame()
    {
        Input().InputEndFrame();
        EndTouchFrame();
    }

    FixedScreen screen{640, 960};
    shell::View view{shell::Rect{0, 0, 320.0, 480.0}};
    std::unique_ptr<Produced<InputManager>> input;

private:
    Object* m_PreviousInput = nullptr;
    ScreenManager* m_PreviousScreen = nullptr;
    OSVersionFlagsRecord m_PreviousFlags;
};
}
