#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

// Recognizes drags of one finger, of all fingers moving together and of each mouse button (while
// no finger touches), and raises them through the gesture events: a start once the source has
// travelled more than the threshold, a step each frame it moves on, an end with the whole travel
// when it lifts. Each source runs as a coroutine of its own.
class DragGestureInput : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DragGestureInput, KestrumEngine::CorvaneBehaviour)

public:
    using IdList = System::Collections::Generic::List<int32_t>;

    // A drag that ends sooner than this after its start is a quick release.
    static constexpr float kQuickReleaseSeconds = 0.5f;
    // Normalized movements of neighbouring fingers with a smaller dot product are not together.
    static constexpr float kTogetherDot = 0.85f;
    static constexpr int32_t kMouseButtons = 4;
    static constexpr int32_t kPhaseMoved = 1;

    void Awake();
    void Update();

    corvane::Enumerator TrackFinger(int32_t fingerId);
    corvane::Enumerator TrackFingers(int32_t touchCount);
    corvane::Enumerator TrackMouseButton(int32_t button);

    IdList* TrackedFingers = nullptr;
    IdList* TrackedButtons = nullptr;
    int32_t DragThreshold = 15;
    bool TrackEveryFinger = false;
    bool ReportStationary = false;
    int32_t LastMultiTouchCount = 0;

private:
    // Made on first use as well, for a component whose wake has not run.
    IdList* Fingers();
    IdList* Buttons();
};
