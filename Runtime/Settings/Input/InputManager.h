#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/Settings/Input/InputAxis.h"
#include "Runtime/Settings/Input/InputKeys.h"

#include <vector>

// The project's virtual axes and the raw input of the current frame, in manager slot 1: which keys
// are held, went down or went up this frame, mouse and scroll movement, the mouse position,
// joystick readings, typed text and IME state, and the request to quit. The platform layer writes
// the raw state between frames; ProcessInput turns it into axis values once per frame. Main thread
// only.
class InputManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = 13;
    static constexpr char kClassName[] = "InputManager";
    typedef GlobalGameManager Super;
    typedef std::vector<InputAxis, stl_allocator<InputAxis, MemoryLabel::Input>> Axes;

    static constexpr int32_t kJoystickRowCount = 12;
    static constexpr int32_t kJoystickAxisCount = 28;

    InputManager(MemoryLabel label, ObjectCreationMode mode);
    ~InputManager() override;

    // Clears all input state after a load.
    void CheckConsistency() override;
    // Removes every axis, empties the composition string and appends the default axes.
    void Reset() override;
    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    // Records a key going down or up; numbers outside the key table are ignored.
    void SetKeyState(int32_t key, bool down);
    // Held: its held bit or its went-down bit (a key pressed and released between two frames counts).
    bool GetKey(int32_t key) const { return TestBit(m_Held, key) || TestBit(m_WentDown, key); }
    bool GetKeyDown(int32_t key) const { return TestBit(m_WentDown, key); }
    bool GetKeyUp(int32_t key) const { return TestBit(m_WentUp, key); }
    // Buttons 0..6; other numbers are no button (they would read the joystick keys beyond).
    bool GetMouseButton(int32_t button) const { return GetKey(MouseButtonKey(button)); }
    bool GetMouseButtonDown(int32_t button) const { return GetKeyDown(MouseButtonKey(button)); }
    bool GetMouseButtonUp(int32_t button) const { return GetKeyUp(MouseButtonKey(button)); }

    // Rows 0..11 (0 is the any-joystick row) and axes 0..27; others are ignored and read 0.
    void SetJoystickAxis(int32_t row, int32_t axis, float value);
    float GetJoystickAxis(int32_t row, int32_t axis) const;

    // Among the axes of that name, the value of largest magnitude (the first wins a tie); 0 when none.
    float GetAxis(const char* name) const;
    // The same over the raw reading of key axes and the value of the others.
    float GetAxisRaw(const char* name) const;
    // Whether any of the four keys of a key axis of that name went down this frame.
    bool GetButtonDown(const char* name) const;

    // Computes every axis value from this frame's input, dt being the scaled frame delta time.
    void ProcessInput(float dt);
    // Clears what lasts one frame: the went-down and went-up keys, movement and typed text.
    void InputEndFrame();
    // Clears all input state: axis values, keys, joysticks and movement.
    void ResetInputAxes();
    // Appends the "Submit", "Submit" and "Cancel" axes.
    void AddSubmitCancelAxes();

    Axes& GetAxes() { return m_Axes; }
    const Axes& GetAxes() const { return m_Axes; }

    // Written by the platform layer and read by the script API and the GUI.
    Vector2f mouseDelta = Vector2f(0.0f, 0.0f);
    Vector2f scrollDelta = Vector2f(0.0f, 0.0f);
    Vector2f mousePosition = Vector2f(0.0f, 0.0f);
    CoreString inputString;
    CoreString compositionString;
    Vector2f compositionCursorPos = Vector2f(0.0f, 0.0f);
    bool textFieldInput = false;
    int32_t imeCompositionMode = 0;
    bool quitRequested = false;
    bool simulateMouseWithTouches = true;

private:
    static constexpr int32_t kKeyWordCount = (kKeyCount + 31) / 32;
    typedef uint32_t KeyBits[kKeyWordCount];

    static bool TestBit(const KeyBits& bits, int32_t key)
    {
        if (static_cast<uint32_t>(key) >= static_cast<uint32_t>(kKeyCount))
            return false;
        return (bits[key >> 5] >> (key & 31)) & 1u;
    }
    static int32_t MouseButtonKey(int32_t button)
    {
        return button >= 0 && button < kMouseButtonCount ? kFirstMouseButtonKey + button : 0;
    }
    template<class Reading>
    float LargestByName(const char* name, Reading reading) const;
    void FoldJoysticksIntoFirstRow();

    Axes m_Axes;
    KeyBits m_Held = {};
    KeyBits m_WentDown = {};
    KeyBits m_WentUp = {};
    float m_Joysticks[kJoystickRowCount][kJoystickAxisCount] = {};
};

// The manager in slot 1.
InputManager& GetInputManager();
InputManager* GetInputManagerIfAny();
