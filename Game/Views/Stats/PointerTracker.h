#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// What is known of one pointer: its index, the time it was last seen (-1: never) and whether it
// counts.
class PointerTrackRecord : public corvane::Object
{
    CORVANE_CLASS(PointerTrackRecord, corvane::Object)

    static PointerTrackRecord* New(int32_t index);

    int32_t index = 0;
    float time = -1.0f;
    bool active = true;
};

// The game's touch and mouse tracking behaviour: one record per pointer index, made at start.
class PointerTracker : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PointerTracker, KestrumEngine::CorvaneBehaviour)

    void Start();
    // Null before Start and for an index outside 0 .. kPointerCount - 1.
    PointerTrackRecord* GetRecord(int32_t index);

    // The most touches the phone's screen reports at once.
    static constexpr int32_t kPointerCount = 10;

    corvane::Array<PointerTrackRecord*>* records = nullptr;
};
