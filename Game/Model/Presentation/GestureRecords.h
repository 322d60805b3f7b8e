#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector2.h"

#include <cstdint>

// The records the gesture events carry. Recognizers make one per gesture and never reuse it, so a
// handler may keep what it is given. Positions are screen pixels; a finger id is the touch's, or the
// mouse button (0 to 3) when FromMouse is set.

// A tap or a long tap.
class TapGesture : public corvane::Object
{
    CORVANE_CLASS(TapGesture, corvane::Object)

    // One finger: FingerCount 1, one-element Positions (the position) and FingerIds (the id).
    static TapGesture* New(int32_t tapCount, int32_t fingerId, bool fromMouse, KestrumEngine::Vector2 startPosition,
                           KestrumEngine::Vector2 position);
    // The shorter forms: tap count 1, finger 0, not from the mouse, the start where the tap is.
    static TapGesture* New(KestrumEngine::Vector2 position) { return New(1, 0, false, position, position); }
    static TapGesture* New(int32_t tapCount, KestrumEngine::Vector2 position)
    {
        return New(tapCount, 0, false, position, position);
    }
    static TapGesture* New(int32_t tapCount, int32_t fingerId, KestrumEngine::Vector2 position)
    {
        return New(tapCount, fingerId, false, position, position);
    }
    static TapGesture* New(int32_t tapCount, int32_t fingerId, KestrumEngine::Vector2 startPosition,
                           KestrumEngine::Vector2 position)
    {
        return New(tapCount, fingerId, false, startPosition, position);
    }
    static TapGesture* New(int32_t tapCount, int32_t fingerId, bool fromMouse, KestrumEngine::Vector2 position)
    {
        return New(tapCount, fingerId, fromMouse, position, position);
    }
    // Several fingers: Position is the mean of the positions (zero for none); the start, the mouse
    // flag and the single finger id stay zero.
    static TapGesture* NewMultiFinger(int32_t tapCount, int32_t fingerCount,
                                      corvane::Array<KestrumEngine::Vector2>* positions,
                                      corvane::Array<int32_t>* fingerIds);

    KestrumEngine::Vector2 StartPosition{0.0f, 0.0f};
    KestrumEngine::Vector2 Position{0.0f, 0.0f};
    int32_t TapCount = 0;
    int32_t FingerCount = 1;
    corvane::Array<KestrumEngine::Vector2>* Positions = nullptr;
    bool FromMouse = false;
    int32_t FingerId = 0;
    corvane::Array<int32_t>* FingerIds = nullptr;
};

// A finger (or several) held down, with the hold's progress from 0 to 1.
class HoldGesture : public corvane::Object
{
    CORVANE_CLASS(HoldGesture, corvane::Object)

    static HoldGesture* New(int32_t fingerId, bool fromMouse, KestrumEngine::Vector2 position, float progress);
    static HoldGesture* New(KestrumEngine::Vector2 position, float progress)
    {
        return New(0, false, position, progress);
    }
    // FingerCount is the length of the id array (0 for none).
    static HoldGesture* NewMultiFinger(corvane::Array<KestrumEngine::Vector2>* positions,
                                       corvane::Array<int32_t>* fingerIds, KestrumEngine::Vector2 position,
                                       float progress);

    float Progress = 0.0f;
    KestrumEngine::Vector2 Position{0.0f, 0.0f};
    int32_t FingerCount = 1;
    corvane::Array<KestrumEngine::Vector2>* Positions = nullptr;
    bool FromMouse = false;
    int32_t FingerId = 0;
    corvane::Array<int32_t>* FingerIds = nullptr;
};

// A hold with four values of the caller's own beside it; no recognizer makes one.
class HoldGestureWithExtras : public corvane::Object
{
    CORVANE_CLASS(HoldGestureWithExtras, corvane::Object)

    static HoldGestureWithExtras* New(int32_t fingerId, bool fromMouse, KestrumEngine::Vector2 position, float progress,
                                      float first, float second, float third, float fourth);
    static HoldGestureWithExtras* New(KestrumEngine::Vector2 position, float progress, float first, float second,
                                      float third, float fourth)
    {
        return New(0, false, position, progress, first, second, third, fourth);
    }

    float Progress = 0.0f;
    KestrumEngine::Vector2 Position{0.0f, 0.0f};
    int32_t FingerCount = 1;
    corvane::Array<KestrumEngine::Vector2>* Positions = nullptr;
    bool FromMouse = false;
    int32_t FingerId = 0;
    corvane::Array<int32_t>* FingerIds = nullptr;
    float Extra1 = 0.0f;
    float Extra2 = 0.0f;
    float Extra3 = 0.0f;
    float Extra4 = 0.0f;
};

// A drag start, step or end. Delta runs from the start for a start and an end, from the last step
// for a step.
class DragGesture : public corvane::Object
{
    CORVANE_CLASS(DragGesture, corvane::Object)

    static DragGesture* New(KestrumEngine::Vector2 position, KestrumEngine::Vector2 delta, int32_t fingerCount,
                            int32_t fingerId, bool quickRelease, bool fromMouse);
    static DragGesture* New(KestrumEngine::Vector2 position, KestrumEngine::Vector2 delta, int32_t fingerCount)
    {
        return New(position, delta, fingerCount, 0, false, false);
    }
    static DragGesture* New(KestrumEngine::Vector2 position, KestrumEngine::Vector2 delta, int32_t fingerCount,
                            bool quickRelease)
    {
        return New(position, delta, fingerCount, 0, quickRelease, false);
    }
    static DragGesture* New(KestrumEngine::Vector2 position, KestrumEngine::Vector2 delta, int32_t fingerCount,
                            int32_t fingerId, bool fromMouse)
    {
        return New(position, delta, fingerCount, fingerId, false, fromMouse);
    }

    KestrumEngine::Vector2 Position{0.0f, 0.0f};
    KestrumEngine::Vector2 Delta{0.0f, 0.0f};
    int32_t FingerCount = 1;
    // On an end: the drag lasted less than half a second.
    bool QuickRelease = false;
    bool FromMouse = false;
    int32_t FingerId = 0;
};

// A swipe from its start to where it is; its angle, duration and speed are worked out when it is
// made, the duration against the real time since start-up.
class SwipeGesture : public corvane::Object
{
    CORVANE_CLASS(SwipeGesture, corvane::Object)

    static SwipeGesture* New(int32_t fingerId, bool fromMouse, KestrumEngine::Vector2 start, KestrumEngine::Vector2 end,
                             KestrumEngine::Vector2 vector, float startTime);

    KestrumEngine::Vector2 StartPosition{0.0f, 0.0f};
    KestrumEngine::Vector2 EndPosition{0.0f, 0.0f};
    KestrumEngine::Vector2 Vector{0.0f, 0.0f};
    float Angle = 0.0f;
    float Duration = 0.0f;
    // Pixels per second.
    float Speed = 0.0f;
    int32_t FingerId = 0;
    bool FromMouse = false;
};

// One pinch step: the previous finger distance less the current one, so positive while closing.
class PinchGesture : public corvane::Object
{
    CORVANE_CLASS(PinchGesture, corvane::Object)

    static PinchGesture* New(float amount, KestrumEngine::Vector2 firstPosition, KestrumEngine::Vector2 secondPosition);

    float Amount = 0.0f;
    KestrumEngine::Vector2 FirstPosition{0.0f, 0.0f};
    KestrumEngine::Vector2 SecondPosition{0.0f, 0.0f};
};

// One twist step: the degrees the line between the fingers turned since the last step.
class TwistGesture : public corvane::Object
{
    CORVANE_CLASS(TwistGesture, corvane::Object)

    static TwistGesture* New(float angle, KestrumEngine::Vector2 firstPosition, KestrumEngine::Vector2 secondPosition);

    float Angle = 0.0f;
    KestrumEngine::Vector2 FirstPosition{0.0f, 0.0f};
    KestrumEngine::Vector2 SecondPosition{0.0f, 0.0f};
};
