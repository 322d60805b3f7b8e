/*
 * Types a label's text out over time, driven once per frame from Update. The first frame of a run
 * captures the label's processed text, then due steps advance revealedLength on an unscaled
 * schedule. Without fading, a step goes straight to the label; with it, steps queue as chunks
 * whose opacity is written into the text as alpha tags. The end is reported once the whole text is
 * revealed and the queue is empty. Complete and Restart cut a run short through the same state.
 */
#include "WidgetKit/Interaction/KitTypewriterEffect.h"

#include "Platform/Corvane/System/StringBuilder.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Text/ZindleText.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitScrollView.h"

#include <algorithm>

namespace
{
// Just these three marks count; an ellipsis character or a full-width stop earns no pause.
bool EndsSentence(char16_t c)
{
    return c == u'.' || c == u'!' || c == u'?';
}
}

void KitTypewriterEffect::Awake()
{
    // The effect types into a label of its own object; one comes with it when it has none.
    if (!KitAlive(GetComponent<UILabel>()))
        get_gameObject()->AddComponent<UILabel>();
}

// Only raises flags: the label is read at the next FrameStep, so text set in between is still
// picked up.
void KitTypewriterEffect::OnEnable()
{
    needsRestart = true;
    typing = true;
}

void KitTypewriterEffect::Update()
{
    FrameStep();
}

void KitTypewriterEffect::FrameStep()
{
    if (!typing)
        return;
    // The source text must be captured before the first reveal, because from then on the label
    // holds only the effect's own partial or tagged text. A missing label gives an empty text,
    // which ends the run in this same call.
    if (needsRestart)
    {
        revealedLength = 0;
        needsRestart = false;
        targetLabel = GetComponent<UILabel>();
        targetText = KitAlive(targetLabel) ? targetLabel->GetProcessedText() : nullptr;
        if (targetText == nullptr)
            targetText = corvane::String::Empty();
        fadingChunks->Empty();
        if (keepFullSize)
            ReapplyScrollView();
    }
    RevealDueSteps();
    if (fadingChunks->count > 0)
    {
        // While a chunk is still fading the end is not reported; when the last one finishes, the
        // report comes on the next frame.
        FadeChunks();
        return;
    }
    if (revealedLength == targetText->GetLength())
    {
        ReportDone();
        typing = false;
    }
}

void KitTypewriterEffect::RevealDueSteps()
{
    const int32_t length = targetText->GetLength();
    // At revealRate 20 a step lasts 0.05 s, so a frame that arrives 0.2 s late reveals about four
    // more steps in this one call.
    while (revealedLength < length && nextRevealTime <= UnscaledClock::get_Time())
    {
        const int32_t start = revealedLength;
        // Keeps the division below from meeting zero or a negative rate.
        revealRate = std::max(1, revealRate);
        while (ZindleText::ConsumeTag(targetText, revealedLength))
        {
        }
        // Takes in the visible character after the tags. When the tags ran up to the end, this
        // goes one past the length, which the next test detects.
        ++revealedLength;
        if (revealedLength > length)
        {
            // The rest was tags: nothing more to show.
            revealedLength = length;
            return;
        }
        float delay = 1.0f / static_cast<float>(revealRate);
        // The step's first code unit decides, so a tag in front of a full stop earns no pause.
        const char16_t first = targetText->get_Chars(start);
        // The mark must be followed by a space, a control character or the end, so the stop in
        // "3.14" causes no pause. The length test comes first to keep get_Chars inside the text.
        if (first == u'\n')
            delay += lineBreakPause;
        else if ((start + 1 == length || targetText->get_Chars(start + 1) <= u' ') && EndsSentence(first))
            delay += sentencePause;
        // From the previous schedule, so a late frame catches up on every step that is due.
        nextRevealTime = (nextRevealTime != 0.0f ? nextRevealTime : UnscaledClock::get_Time()) + delay;
        // A fading step is only queued here; FadeChunks writes the label once for the whole frame.
        if (fadeInSeconds != 0.0f)
        {
            fadingChunks->Append(FadingChunk{start, targetText->Substring(start, revealedLength - start), 0.0f});
            continue;
        }
        if (KitAlive(targetLabel))
            targetLabel->set_text(RevealedText());
        if (!keepFullSize)
            ReapplyScrollView();
    }
}

void KitTypewriterEffect::FadeChunks()
{
    const float delta = UnscaledClock::get_DeltaTime();
    // Steps are queued in text order and age at the same rate. With fadeInSeconds 0.5 and a frame
    // of 0.1 s, each gains 0.2. A removal leaves i alone, since the next chunk moves into its
    // place.
    for (int32_t i = 0; i < fadingChunks->count;)
    {
        FadingChunk chunk = fadingChunks->GetAt(i);
        const float level = chunk.fadeLevel + delta / fadeInSeconds;
        if (level < 1.0f)
        {
            chunk.fadeLevel = level;
            fadingChunks->SetAt(i, chunk);
            ++i;
            continue;
        }
        fadingChunks->RemoveAt(i);
    }
    if (!KitAlive(targetLabel))
        return;
    if (fadingChunks->count == 0)
    {
        targetLabel->set_text(RevealedText());
        return;
    }
    auto* builder = System::Text::StringBuilder::New();
    // What lies before the oldest chunk has finished fading and goes in untagged; each later chunk
    // gets its own alpha tag in front.
    builder->Append(targetText->Substring(0, fadingChunks->GetAt(0).firstIndex));
    for (int32_t i = 0; i < fadingChunks->count; ++i)
    {
        const FadingChunk chunk = fadingChunks->GetAt(i);
        builder->Append(u'[');
        builder->Append(ZindleText::EncodeAlphaHex(chunk.fadeLevel));
        builder->Append(u']');
        builder->Append(chunk.chunkText);
    }
    if (keepFullSize)
    {
        builder->Append(corvane::String::New(kHidingMarkup));
        builder->Append(targetText->Substring(revealedLength));
    }
    targetLabel->set_text(builder->ToString());
}

// For "Hello" with two characters revealed this gives "He", or "He[00]llo" with keepFullSize, so
// the label's layout already has room for the rest.
corvane::String* KitTypewriterEffect::RevealedText()
{
    corvane::String* shown = targetText->Substring(0, revealedLength);
    if (!keepFullSize)
        return shown;
    return corvane::String::Concat(shown, corvane::String::New(kHidingMarkup), targetText->Substring(revealedLength));
}

void KitTypewriterEffect::ReapplyScrollView()
{
    if (KitAlive(followScrollView))
        followScrollView->ReapplyScrollBars();
}

// During the callbacks, current tells a listener shared by several effects which one has finished.
void KitTypewriterEffect::ReportDone()
{
    current = this;
    EventDelegate::CallAll(whenDone);
    current = nullptr;
}

void KitTypewriterEffect::Restart()
{
    // A run still in progress is finished first, so whenDone also runs for the interrupted one.
    Complete();
    needsRestart = true;
    typing = true;
    revealedLength = 0;
    // Zero means no schedule yet: the first step is due at once and the next is timed from the
    // present clock.
    nextRevealTime = 0.0f;
    FrameStep();
}

void KitTypewriterEffect::Complete()
{
    if (!typing)
        return;
    // Cleared before the callbacks, so a Complete call made from whenDone returns at once.
    typing = false;
    // With a restart still pending, targetText does not yet hold this run's text, and writing it
    // would overwrite what the label shows.
    if (!needsRestart)
    {
        revealedLength = targetText->GetLength();
        fadingChunks->Empty();
        if (KitAlive(targetLabel))
            targetLabel->set_text(targetText);
    }
    if (keepFullSize)
        ReapplyScrollView();
    ReportDone();
}

CORVANE_DEFINE_VALUE_TYPE(FadingChunk, sizeof(FadingChunk), WidgetKitAssembly, "", "FadingChunk", corvane::kClassPublic,
                          CORVANE_FIELD(firstIndex, corvane::kFieldPublic),
                          CORVANE_FIELD(chunkText, corvane::kFieldPublic),
                          CORVANE_FIELD(fadeLevel, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    KitTypewriterEffect, WidgetKitAssembly, "", "KitTypewriterEffect", corvane::kClassPublic,
    corvane::ClassAttributes(
        corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Interaction/Typewriter Effect")),
    CORVANE_FIELD(revealRate, corvane::kFieldPublic), CORVANE_FIELD(fadeInSeconds, corvane::kFieldPublic),
    CORVANE_FIELD(sentencePause, corvane::kFieldPublic), CORVANE_FIELD(lineBreakPause, corvane::kFieldPublic),
    CORVANE_FIELD(followScrollView, corvane::kFieldPublic), CORVANE_FIELD(keepFullSize, corvane::kFieldPublic),
    CORVANE_FIELD(whenDone, corvane::kFieldPublic), CORVANE_FIELD(targetLabel, corvane::kFieldPrivate),
    CORVANE_FIELD(targetText, corvane::kFieldPrivate), CORVANE_FIELD(revealedLength, corvane::kFieldPrivate),
    CORVANE_FIELD(nextRevealTime, corvane::kFieldPrivate), CORVANE_FIELD(needsRestart, corvane::kFieldPrivate),
    CORVANE_FIELD(typing, corvane::kFieldPrivate), CORVANE_FIELD(fadingChunks, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(current, corvane::kFieldPublic), CORVANE_METHOD(get_isTyping), CORVANE_METHOD(Restart),
    CORVANE_METHOD(Complete), CORVANE_METHOD(get_IsActive), CORVANE_METHOD(ResetToBeginning), CORVANE_METHOD(Finish),
    CORVANE_METHOD(Awake, corvane::kMethodPrivate), CORVANE_METHOD(OnEnable, corvane::kMethodPrivate),
    CORVANE_METHOD(Update, corvane::kMethodPrivate))
