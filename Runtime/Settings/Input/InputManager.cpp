#include "Runtime/Settings/Input/InputManager.h"

#include "Runtime/CoreServices/Hashing/StringHash.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <cmath>
#include <cstring>

namespace
{
struct DefaultAxis
{
    const char* name;
    int32_t type;
    const char* positive;
    const char* negative;
    const char* altPositive;
    const char* altNegative;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;
    int32_t axis;
};

constexpr DefaultAxis kDefaultAxes[] = {
    {"Horizontal", 0, "right", "left", "d", "a", 3, 0.001f, 3, true, false, 0},
    {"Vertical", 0, "up", "down", "w", "s", 3, 0.001f, 3, true, false, 0},
    {"Fire1", 0, "left ctrl", "", "mouse 0", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire2", 0, "left alt", "", "mouse 1", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire3", 0, "left shift", "", "mouse 2", "", 1000, 0.001f, 1000, false, false, 0},
    {"Jump", 0, "space", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Mouse X", 1, "", "", "", "", 0, 0, 0.1f, false, false, 0},
    {"Mouse Y", 1, "", "", "", "", 0, 0, 0.1f, false, false, 1},
    {"Mouse ScrollWheel", 1, "", "", "", "", 0, 0, 0.1f, false, false, 2},
    {"Horizontal", 2, "", "", "", "", 0, 0.19f, 1, false, false, 0},
    {"Vertical", 2, "", "", "", "", 0, 0.19f, 1, false, true, 1},
    {"Fire1", 0, "joystick button 0", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire2", 0, "joystick button 1", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Fire3", 0, "joystick button 2", "", "", "", 1000, 0.001f, 1000, false, false, 0},
    {"Jump", 0, "joystick button 3", "", "", "", 1000, 0.001f, 1000, false, false, 0},
};

constexpr DefaultAxis kSubmitCancelAxes[] = {
    {"Submit", 0, "return", "", "joystick button 0", "", 1000, 0.001f, 1000, false, false, 0},
    {"Submit", 0, "enter", "", "space", "", 1000, 0.001f, 1000, false, false, 0},
    {"Cancel", 0, "escape", "", "joystick button 1", "", 1000, 0.001f, 1000, false, false, 0},
};

template<size_t N>
void AppendAxes(InputManager::Axes& axes, const DefaultAxis (&defaults)[N])
{
    for (const DefaultAxis& row : defaults)
    {
        InputAxis& axis = axes.emplace_back(row.name);
        axis.type = row.type;
        axis.positiveKey = StringToKey(row.positive);
        axis.negativeKey = StringToKey(row.negative);
        axis.altPositiveKey = StringToKey(row.altPositive);
        axis.altNegativeKey = StringToKey(row.altNegative);
        axis.gravity = row.gravity;
        axis.dead = row.dead;
        axis.sensitivity = row.sensitivity;
        axis.snap = row.snap;
        axis.invert = row.invert;
        axis.axis = row.axis;
    }
}

bool HasName(const InputAxis& axis, uint32_t hash, const char* name)
{
    return axis.GetNameHash() == hash && strcmp(axis.GetName().c_str(), name) == 0;
}
}

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

InputManager::~InputManager() = default;

void InputManager::CheckConsistency()
{
    Super::CheckConsistency();
    ResetInputAxes();
}

void InputManager::Reset()
{
    Super::Reset();
    m_Axes.clear();
    compositionString = "";
    AppendAxes(m_Axes, kDefaultAxes);
    AddSubmitCancelAxes();
}

int32_t InputManager::GetDynamicClassID() const
{
    return kClassID;
}

void InputManager::AddSubmitCancelAxes()
{
    AppendAxes(m_Axes, kSubmitCancelAxes);
}

void InputManager::SetKeyState(int32_t key, bool down)
{
    // Key 0 is no key and always reads as not held.
    if (key == 0)
        return;
    KS_ERROR_RETURN_IF(key < 0 || key >= kKeyCount, , "Key number %d is not in the key table", key);
    const uint32_t word = static_cast<uint32_t>(key) >> 5;
    const uint32_t bit = 1u << (key & 31);
    const bool held = (m_Held[word] & bit) != 0;
    if (down)
    {
        if (!held)
            m_WentDown[word] |= bit;
        m_Held[word] |= bit;
    }
    else
    {
        if (held)
            m_WentUp[word] |= bit;
        m_Held[word] &= ~bit;
    }
}

void InputManager::SetJoystickAxis(int32_t row, int32_t axis, float value)
{
    if (row < 0 || row >= kJoystickRowCount || axis < 0 || axis >= kJoystickAxisCount)
        return;
    m_Joysticks[row][axis] = value;
}

float InputManager::GetJoystickAxis(int32_t row, int32_t axis) const
{
    if (row < 0 || row >= kJoystickRowCount || axis < 0 || axis >= kJoystickAxisCount)
        return 0.0f;
    return m_Joysticks[row][axis];
}

template<class Reading>
float InputManager::LargestByName(const char* name, Reading reading) const
{
    const uint32_t hash = ComputeStringHash(name);
    float largest = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        if (!HasName(axis, hash, name))
            continue;
        const float candidate = reading(axis);
        if (std::fabs(candidate) > std::fabs(largest))
            largest = candidate;
    }
    return largest;
}

float InputManager::GetAxis(const char* name) const
{
    return LargestByName(name, [](const InputAxis& axis) { return axis.GetValue(); });
}

float InputManager::GetAxisRaw(const char* name) const
{
    return LargestByName(name, [](const InputAxis& axis) { return axis.GetRawOrValue(); });
}

bool InputManager::GetButtonDown(const char* name) const
{
    const uint32_t hash = ComputeStringHash(name);
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.type != kInputAxisKeys || !HasName(axis, hash, name))
            continue;
        if (GetKeyDown(axis.positiveKey) || GetKeyDown(axis.negativeKey) || GetKeyDown(axis.altPositiveKey) ||
            GetKeyDown(axis.altNegativeKey))
            return true;
    }
    return false;
}

void InputManager::FoldJoysticksIntoFirstRow()
{
    float* anyJoystick = m_Joysticks[0];
    std::fill(anyJoystick, anyJoystick + kJoystickAxisCount, 0.0f);
    for (int32_t row = 1; row < kJoystickRowCount; ++row)
    {
        for (int32_t axis = 0; axis < kJoystickAxisCount; ++axis)
        {
            if (std::fabs(m_Joysticks[row][axis]) > std::fabs(anyJoystick[axis]))
                anyJoystick[axis] = m_Joysticks[row][axis];
        }
    }
}

void InputManager::ProcessInput(float dt)
{
    FoldJoysticksIntoFirstRow();
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, dt);
}

void InputManager::InputEndFrame()
{
    std::fill(std::begin(m_WentDown), std::end(m_WentDown), 0u);
    std::fill(std::begin(m_WentUp), std::end(m_WentUp), 0u);
    mouseDelta = Vector2f(0.0f, 0.0f);
    scrollDelta = Vector2f(0.0f, 0.0f);
    inputString = "";
}

void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
        axis.SetValue(0.0f);
    std::fill(std::begin(m_Held), std::end(m_Held), 0u);
    std::fill(std::begin(m_WentDown), std::end(m_WentDown), 0u);
    std::fill(std::begin(m_WentUp), std::end(m_WentUp), 0u);
    for (auto& row : m_Joysticks)
        std::fill(std::begin(row), std::end(row), 0.0f);
    mouseDelta = Vector2f(0.0f, 0.0f);
    scrollDelta = Vector2f(0.0f, 0.0f);
}

template<class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_Axes, "m_Axes", kMetaDebugProperty);
    // Data from before the submit and cancel axes existed gains them.
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        if (transfer.IsStoredVersionAtMost(1))
            AddSubmitCancelAxes();
    }
}

IMPLEMENT_OBJECT_TRANSFER(InputManager)

InputManager& GetInputManager()
{
    return static_cast<InputManager&>(GetManagerInSlot(kInputManagerSlot));
}

InputManager* GetInputManagerIfAny()
{
    return static_cast<InputManager*>(GetManagerInSlotIfAny(kInputManagerSlot));
}
