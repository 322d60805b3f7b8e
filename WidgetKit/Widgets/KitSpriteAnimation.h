#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/KitGrowableList.h"

#include <cstdint>

class KitSprite;

// Plays a flip-book on the sprite of its object: the atlas's sprites whose names start with a
// prefix, in string order, at a fixed frame rate on the unscaled clock, so it keeps running while
// the game is paused. At most one frame advances per engine frame.
class KitSpriteAnimation : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitSpriteAnimation, KestrumEngine::CorvaneBehaviour)

    int32_t FrameCount() { return frameNames->count; }
    bool IsRunning() { return running; }
    corvane::String* get_frameFilter() { return frameFilter; }
    // A different prefix collects the frames again.
    void set_frameFilter(corvane::String* value);
    void CollectFrames();
    void Resume() { running = true; }
    void Halt() { running = false; }
    // Back to the first frame, running.
    void Rewind();

    // Engine messages.
    void Start() { CollectFrames(); }
    void Update();

    int32_t frameRate = 30;
    corvane::String* frameFilter = corvane::String::New("");
    bool repeat = true;
    bool snapEachFrame = true;
    KitSprite* target = nullptr;
    // Seconds gathered towards the next frame.
    float elapsed = 0.0f;
    int32_t frameIndex = 0;
    bool running = true;
    KitGrowableList<corvane::String*>* frameNames = KitGrowableList<corvane::String*>::New();

private:
    void Show(int32_t index);
};
