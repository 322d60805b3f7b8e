#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstdint>

class InputManager;

// How an axis reads its input.
enum InputAxisType : int32_t
{
    kInputAxisKeys = 0,
    kInputAxisMouseMovement = 1,
    kInputAxisJoystick = 2,
};

// A named virtual axis: keys, mouse movement or a joystick axis turned into a smoothed value
// between -1 and 1. Several axes may share a name; queries by name combine them.
class InputAxis
{
public:
    InputAxis();
    explicit InputAxis(const char* name);

    const CoreString& GetName() const { return m_Name; }
    uint32_t GetNameHash() const { return m_NameHash; }
    void SetName(const char* name);

    // Computes this frame's value from the manager's input state, dt seconds after the last frame.
    void Update(const InputManager& input, float dt);

    float GetValue() const { return value; }
    float GetRawValue() const { return rawValue; }
    // The raw value of key axes, the value of the others.
    float GetRawOrValue() const { return type == kInputAxisKeys ? rawValue : value; }
    void SetValue(float newValue) { value = newValue; }

    static const char* GetTypeString() { return "InputAxis"; }
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    CoreString descriptiveName;
    CoreString descriptiveNegativeName;
    int32_t positiveKey = 0;
    int32_t negativeKey = 0;
    int32_t altPositiveKey = 0;
    int32_t altNegativeKey = 0;
    // Row of the joystick table; 0 reads whichever joystick moved most.
    int32_t joyNum = 0;
    int32_t type = kInputAxisKeys;
    // Mouse: 0 x movement, 1 y movement, 2 vertical scroll, 3 horizontal scroll. Joystick: 0..27.
    int32_t axis = 0;
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;

private:
    void UpdateKeys(const InputManager& input, float dt);
    template<class TransferFunction>
    void TransferKey(TransferFunction& transfer, int32_t& key, const char* name);

    CoreString m_Name;
    uint32_t m_NameHash = 0;
    float value = 0.0f;
    float rawValue = 0.0f;
};
