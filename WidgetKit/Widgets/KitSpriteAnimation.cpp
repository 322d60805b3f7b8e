/*
 * Plays atlas sprites as a flip-book by changing the name shown by a KitSprite. CollectFrames
 * builds the sorted list of names that match the filter, and Update steps frameIndex through it on
 * unscaled time, with Show applying each name. Changing the filter rebuilds the list at once but
 * leaves frameIndex alone, and Update wraps an index that lies past the end of a shorter list.
 */
#include "WidgetKit/Widgets/KitSpriteAnimation.h"

#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitSprite.h"

void KitSpriteAnimation::set_frameFilter(corvane::String* value)
{
    if (corvane::String::op_Equality(value, frameFilter))
        return;
    frameFilter = value;
    CollectFrames();
}

void KitSpriteAnimation::CollectFrames()
{
    if (target == nullptr)
        target = get_gameObject()->GetComponent<KitSprite>();
    // The list is emptied before the checks, so a missing sprite or atlas leaves no frames and
    // Update stays idle.
    frameNames->Clear();
    if (!KitAlive(target) || !KitAlive(target->get_sourceAtlas()))
        return;
    const bool everyFrame = frameFilter == nullptr || frameFilter->get_Length() == 0;
    KitAtlas::RecordList* records = target->get_sourceAtlas()->get_spriteRecords();
    for (int32_t i = 0; records != nullptr && i < records->get_Count(); ++i)
    {
        KitSpriteData* record = records->get_Item(i);
        if (record == nullptr || record->name == nullptr)
            continue;
        if (everyFrame || record->name->StartsWith(frameFilter))
            frameNames->Add(record->name);
    }
    // Name order is playing order, so walk10 comes before walk2 unless the numbers are padded with
    // zeros.
    frameNames->Sort([](corvane::String* a, corvane::String* b) { return corvane::String::Compare(a, b); });
}

// The index must lie within frameNames; Rewind and Update both make sure of it before calling.
void KitSpriteAnimation::Show(int32_t index)
{
    if (!KitAlive(target))
        return;
    target->set_shownSpriteName(frameNames->GetAt(index));
    if (snapEachFrame)
        target->SnapToPixels();
}

void KitSpriteAnimation::Rewind()
{
    running = true;
    frameIndex = 0;
    if (frameNames->count > 0)
        Show(0);
}

void KitSpriteAnimation::Update()
{
    // One frame has nothing to step to, and a rate of zero or less pauses playback and never
    // reaches the division.
    if (!running || frameNames->count < 2 || !KestrumEngine::Application::get_isPlaying() || frameRate <= 0)
        return;
    elapsed += UnscaledClock::get_DeltaTime();
    const float rate = 1.0f / static_cast<float>(frameRate);
    if (rate >= elapsed)
        return;
    // The remainder carries over to keep the average speed: at 10 frames a second, 0.13 elapsed
    // leaves 0.03. A call steps one frame at most, so a long delay is caught up over later
    // updates.
    elapsed = rate > 0.0f ? elapsed - rate : 0.0f;
    if (++frameIndex >= frameNames->count)
    {
        frameIndex = 0;
        // Without repeat the last frame stays on screen, while the index is already back at 0.
        running = repeat;
    }
    if (running)
        Show(frameIndex);
}

CORVANE_DEFINE_CLASS(KitSpriteAnimation, WidgetKitAssembly, "", "KitSpriteAnimation", corvane::kClassPublic,
                     corvane::ClassAttributes(
                         corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Sprite Animation")),
                     CORVANE_FIELD(frameRate, corvane::kFieldPublic), CORVANE_FIELD(frameFilter, corvane::kFieldPublic),
                     CORVANE_FIELD(repeat, corvane::kFieldPublic), CORVANE_FIELD(snapEachFrame, corvane::kFieldPublic),
                     CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_FIELD(elapsed, corvane::kFieldPublic),
                     CORVANE_FIELD(frameIndex, corvane::kFieldPublic), CORVANE_FIELD(running, corvane::kFieldPublic),
                     CORVANE_FIELD(frameNames, corvane::kFieldPublic), CORVANE_METHOD(FrameCount),
                     CORVANE_METHOD(IsRunning), CORVANE_METHOD(get_frameFilter), CORVANE_METHOD(set_frameFilter),
                     CORVANE_METHOD(CollectFrames), CORVANE_METHOD(Resume), CORVANE_METHOD(Halt),
                     CORVANE_METHOD(Rewind), CORVANE_METHOD(Start, corvane::kMethodPrivate),
                     CORVANE_METHOD(Update, corvane::kMethodPrivate))
