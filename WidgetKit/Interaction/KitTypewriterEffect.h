#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Core/KitGrowableList.h"

#include <cstdint>

class KitScrollView;
class UILabel;

// One revealed step still fading in: where it starts in the text, its code units (with the tags
// it swallowed) and its opacity so far.
struct FadingChunk
{
    CORVANE_VALUE_TYPE(FadingChunk)
    int32_t firstIndex;
    corvane::String* chunkText;
    float fadeLevel;
};

// Reveals the text of the label on its object a step at a time: revealRate characters a second
// on the unscaled clock (so it types while the game is paused), with extra pauses after a
// sentence's end and after a line feed, optionally fading each step in and optionally keeping the
// label at its whole size from the start. A step never shows half a tag: it swallows the tags in
// front of its character. When everything is shown, whenDone runs.
class KitTypewriterEffect : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitTypewriterEffect, KestrumEngine::CorvaneBehaviour)

    using Chunks = KitGrowableList<FadingChunk>;

    // The effect whose finished callbacks are running; none at other times.
    static inline KitTypewriterEffect* current = nullptr;

    // Everything after it is laid out but fully transparent.
    static constexpr char kHidingMarkup[] = "[00]";

    bool get_isTyping() { return typing; }
    // Completes the current run, then types the label's text again from a fresh schedule.
    void Restart();
    // Shows the whole text at once and reports the end.
    void Complete();

    // The names a second description of this effect uses.
    bool get_IsActive() { return get_isTyping(); }
    void ResetToBeginning() { Restart(); }
    void Finish() { Complete(); }

    // Engine messages.
    void Awake();
    void OnEnable();
    void Update();

    int32_t revealRate = 20;
    float fadeInSeconds = 0.0f;
    float sentencePause = 0.0f;
    float lineBreakPause = 0.0f;
    KitScrollView* followScrollView = nullptr;
    bool keepFullSize = false;
    EventDelegate::List* whenDone = EventDelegate::List::New();
    UILabel* targetLabel = nullptr;
    corvane::String* targetText = corvane::String::Empty();
    int32_t revealedLength = 0;
    float nextRevealTime = 0.0f;
    bool needsRestart = true;
    bool typing = false;
    Chunks* fadingChunks = Chunks::New();

private:
    void FrameStep();
    // Reveals every step that is due; false when the text ran out on tags alone.
    void RevealDueSteps();
    void FadeChunks();
    // The revealed part and, with keepFullSize, the hidden rest.
    corvane::String* RevealedText();
    void ReapplyScrollView();
    void ReportDone();
};
