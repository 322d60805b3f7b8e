/*
 * Turns stage numbers into world positions along a chain of curve segments, and uses them to place
 * markers and build travel routes. Locate is the core step: it walks the segments, taking off
 * stage counts until the stage falls inside one, and both GetPosition and the path's SetupMarkers
 * build on its answer. Markers are grouped by segment first, created by that segment, and later
 * switched between their two looks by UpdateMarkers. A route samples GetPosition once per stage
 * when it is made, so later changes to the path do not reach it.
 */
#include "Game/Views/Scenes/WorldMap/StagePath.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Presentation/PolylinePath.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Text/TextMesh.h"

#include <cmath>
#include <cstdlib>
#include <string>

using KestrumEngine::Mathf;
using KestrumEngine::Object;
using KestrumEngine::Quaternion;
using KestrumEngine::Vector3;

namespace
{
// The fraction of a segment's curve at the stage's place within it; a segment of one stage (or
// none) has all its stages at its start.
float FractionWithin(float within, int32_t stageCount)
{
    // A single stage would otherwise divide by zero below.
    if (stageCount <= 1)
        return 0.0f;
    // N stages span N - 1 gaps, so the first sits at 0 and the last at 1: with 5 stages, a
    // zero-based place of 2 gives 2 / 4 = 0.5. The clamp holds a stage beyond the segment's count
    // at the end of the curve.
    return Mathf::Clamp01(within / static_cast<float>(stageCount - 1));
}
}

void StageMarker::SetThreshold(int32_t value)
{
    // Stored before the labels are looked at, because Check and the segment's UpdateMarkers
    // compare against it even on a marker without labels.
    threshold = value;
    if (labels == nullptr)
        return;
    corvane::String* text = corvane::String::New(std::to_string(value).c_str());
    for (KestrumEngine::TextMesh* label : *labels)
        if (Object::op_Implicit(label))
            label->set_text(text);
}

void StageMarker::SetReached(bool reached)
{
    if (Object::op_Implicit(notReachedObject))
        notReachedObject->SetActive(!reached);
    if (Object::op_Implicit(reachedObject))
        reachedObject->SetActive(reached);
}

void StageMarker::SetShown(bool shown)
{
    if (!Object::op_Implicit(animator))
    {
        get_gameObject()->SetActive(shown);
        return;
    }
    // A call on an inactive object is dropped, not remembered, and with an animator this method
    // does not activate the object itself.
    if (get_gameObject()->get_activeSelf())
        animator->SetBool(corvane::String::New(kShownParameter), shown);
}

void StagePathSegment::BuildDecorations()
{
    // The array doubles as the "already built" flag. It is created before the prefab check, so a
    // segment that had no prefab on the first call stays without decorations on later calls too.
    if (decorations != nullptr)
        return;
    const int32_t count = Mathf::Max(decorationCount, 0);
    decorations = corvane::Array<KestrumEngine::GameObject*>::New(count);
    if (!Object::op_Implicit(decorationPrefab))
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        // Five copies land at 0, 0.25, 0.5, 0.75 and 1; a single copy goes to the start, which
        // avoids 0 / 0.
        const float t = count > 1 ? Mathf::Clamp01(static_cast<float>(i) / static_cast<float>(count - 1)) : 0.0f;
        Vector3 position;
        Quaternion rotation;
        GetPose(t, position, rotation);
        auto* copy =
            dynamic_cast<KestrumEngine::GameObject*>(Object::Instantiate(decorationPrefab, position, rotation));
        if (copy == nullptr)
            continue;
        // The copy already has its final pose, so parenting must keep the world position.
        copy->get_transform()->SetParent(get_transform(), true);
        decorations->UncheckedAt(i) = copy;
    }
}

void StagePathSegment::GetPose(float t, Vector3& position, Quaternion& rotation)
{
    const float h = Mathf::Clamp01(t);
    position = GetPoint(h);
    // The facing comes from a second sample 0.01 further on. Near the end that sample would be
    // clamped to 1, and at h = 1 the difference would be zero, so the step is taken backwards
    // there: GetPoint(1) - GetPoint(0.99).
    const Vector3 direction = h < 0.99f ? GetPoint(h + 0.01f) - position : position - GetPoint(h - 0.01f);
    rotation = Quaternion::LookRotation(direction, Vector3::get_up());
}

Vector3 StagePathSegment::GetPoint(float t)
{
    // Without a curve every fraction answers the segment's own position.
    if (!Object::op_Implicit(path))
        return get_transform()->get_position();
    return path->Evaluate(Mathf::Clamp01(t));
}

void StagePathSegment::SetupMarkers(PlaceList* places)
{
    // Old markers go first, so a repeated call replaces them, and a null or empty list just clears
    // the segment.
    ClearMarkers();
    if (places == nullptr || places->get_Count() == 0 || !Object::op_Implicit(markerPrefab))
        return;
    markers = corvane::Array<StageMarker*>::New(places->get_Count());
    for (int32_t i = 0; i < places->get_Count(); ++i)
    {
        const StageMarkerPlace place = places->get_Item(i);
        auto* copy = dynamic_cast<KestrumEngine::GameObject*>(
            Object::Instantiate(markerPrefab->get_gameObject(), GetPoint(place.fraction), Quaternion::get_identity()));
        if (copy == nullptr)
            continue;
        copy->get_transform()->SetParent(get_transform(), true);
        StageMarker* marker = copy->GetComponent<StageMarker>();
        if (Object::op_Implicit(marker))
            marker->SetThreshold(place.stage);
        markers->UncheckedAt(i) = marker;
    }
}

void StagePathSegment::UpdateMarkers(int32_t stage)
{
    if (markers == nullptr)
        return;
    // The threshold stage itself counts as reached: a marker at 50 changes its look at stage 50,
    // not 51.
    for (StageMarker* marker : *markers)
        if (Object::op_Implicit(marker))
            marker->SetReached(stage >= marker->threshold);
}

void StagePathSegment::ClearMarkers()
{
    if (markers == nullptr)
        return;
    for (StageMarker* marker : *markers)
        if (Object::op_Implicit(marker))
            Object::Destroy(marker->get_gameObject());
    // With the array gone, UpdateMarkers and a second ClearMarkers return at once.
    markers = nullptr;
}

// Answers null for a missing array, an index out of range and an empty or destroyed entry alike.
// GetPosition relies on this when it asks for the segment after the last one.
StagePathSegment* StagePath::LiveSegment(int32_t index)
{
    if (segments == nullptr || index < 0 || index >= segments->get_Length())
        return nullptr;
    StagePathSegment* segment = segments->UncheckedAt(index);
    return Object::op_Implicit(segment) ? segment : nullptr;
}

// With two segments of 80 stages, stage 100 gives segment 1 and within 20. Stage 80 still belongs
// to segment 0, with within 80, because the comparison below includes equality.
void StagePath::Locate(int32_t stage, int32_t& segment, int32_t& within)
{
    within = stage;
    segment = 0;
    const int32_t count = segments != nullptr ? segments->get_Length() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        StagePathSegment* live = LiveSegment(i);
        if (live == nullptr)
        {
            KestrumEngine::Debug::LogError(corvane::String::New(
                (std::string(kMissingSegmentStart) + std::to_string(i) + kMissingSegmentEnd).c_str()));
            // The stage count of a missing segment is unknown, so nothing is taken off and the
            // following segments move up: with 80, missing, 80, stage 100 becomes stage 20 of
            // segment 2.
            continue;
        }
        segment = i;
        // The last segment takes whatever remains, so within can exceed its stageCount;
        // FractionWithin then clamps to the curve's end.
        if (live->stageCount >= within || i == count - 1)
            return;
        within -= live->stageCount;
    }
}

Vector3 StagePath::GetPosition(float stagePosition)
{
    // Stages count from 1, so lower positions are raised to the first stage.
    const float x = Mathf::Max(stagePosition, 1.0f);
    const int32_t a = Mathf::FloorToInt(x);
    const float fraction = Mathf::Clamp01(x - static_cast<float>(a));
    int32_t s = 0;
    int32_t within = 0;
    Locate(a, s, within);
    StagePathSegment* segment = LiveSegment(s);
    if (segment == nullptr)
        return Vector3(0.0f, 0.0f, 0.0f);
    StagePathSegment* next = LiveSegment(s + 1);
    // The last stage of one segment and the first of the next lie on different curves, so the way
    // between them is a straight line. With 80 stages in segment 0, position 80.25 is a quarter of
    // the way from its end to the start of segment 1. Without a live next segment the position
    // stays at the curve's end.
    if (within >= segment->stageCount && next != nullptr)
        return Vector3::Lerp(segment->GetPoint(1.0f), next->GetPoint(0.0f), fraction);
    // Within counts from 1 and the fraction from 0, hence the - 1: position 41.5 in a segment of
    // 80 gives 40.5 / 79, about 0.51.
    return segment->GetPoint(FractionWithin(fraction + static_cast<float>(within) - 1.0f, segment->stageCount));
}

int32_t StagePath::get_TotalStages()
{
    int32_t total = 0;
    const int32_t count = segments != nullptr ? segments->get_Length() : 0;
    // Missing segments add nothing, in step with how Locate skips them.
    for (int32_t i = 0; i < count; ++i)
        if (StagePathSegment* live = LiveSegment(i))
            total += live->stageCount;
    return total;
}

void StagePath::SetupMarkers(StageList* stages)
{
    if (stages == nullptr || stages->get_Count() == 0)
        return;
    using PlacesBySegment = System::Collections::Generic::Dictionary<int32_t, StagePathSegment::PlaceList*>;
    // Stages are collected per segment before anything is created, because a segment's
    // SetupMarkers replaces its earlier markers; handing over one stage at a time would leave only
    // the last.
    PlacesBySegment* bySegment = PlacesBySegment::New();
    StageList* order = StageList::New();
    for (int32_t i = 0; i < stages->get_Count(); ++i)
    {
        const int32_t a = stages->get_Item(i);
        if (a <= 0)
            continue;
        int32_t s = 0;
        int32_t within = 0;
        Locate(a, s, within);
        StagePathSegment* segment = LiveSegment(s);
        if (segment == nullptr)
            continue;
        StagePathSegment::PlaceList* places = nullptr;
        if (!bySegment->TryGetValue(s, &places))
        {
            places = StagePathSegment::PlaceList::New();
            bySegment->set_Item(s, places);
            order->Add(s);
        }
        // The place uses the number within the segment, but the threshold is the path-wide stage,
        // which is what UpdateMarkers compares with.
        places->Add(StageMarkerPlace{FractionWithin(static_cast<float>(within - 1), segment->stageCount), a});
    }
    for (int32_t i = 0; i < order->get_Count(); ++i)
    {
        StagePathSegment::PlaceList* places = nullptr;
        bySegment->TryGetValue(order->get_Item(i), &places);
        // Needs no null check: only indexes that LiveSegment answered in the loop above were added
        // to the order.
        LiveSegment(order->get_Item(i))->SetupMarkers(places);
    }
}

void StagePath::UpdateMarkers(int32_t stage)
{
    const int32_t count = segments != nullptr ? segments->get_Length() : 0;
    for (int32_t i = 0; i < count; ++i)
        if (StagePathSegment* live = LiveSegment(i))
            live->UpdateMarkers(stage);
}

StagePathRoute* StagePath::CreateRoute(int32_t fromStage, int32_t toStage, Vector3 offset)
{
    return StagePathRoute::New(fromStage, toStage, this, offset);
}

StagePathRoute* StagePathRoute::New(int32_t from, int32_t to, StagePath* path, Vector3 offset)
{
    auto* route = static_cast<StagePathRoute*>(corvane::NewObject(corvane::ClassOf<StagePathRoute>()));
    // n steps need n + 1 points, both ends included. A route from 5 to 3 samples stages 5, 4 and
    // 3; equal ends give one point.
    const int32_t n = std::abs(to - from);
    route->points = corvane::Array<Vector3>::New(n + 1);
    route->cumulative = corvane::Array<float>::New(n + 1);
    for (int32_t i = 0; i <= n; ++i)
        route->points->UncheckedAt(i) = path->GetPosition(static_cast<float>(to >= from ? from + i : from - i));
    float total = 0.0f;
    route->cumulative->UncheckedAt(0) = 0.0f;
    for (int32_t i = 1; i <= n; ++i)
    {
        total += Vector3::Distance(route->points->UncheckedAt(i - 1), route->points->UncheckedAt(i));
        route->cumulative->UncheckedAt(i) = total;
    }
    route->length = total;
    // Running distances become fractions of the whole: pieces of 2 and 6 give 0, 2, 8 and then 0,
    // 0.25, 1. When all points coincide the division is skipped, and Evaluate answers before
    // reading the fractions.
    if (total > 0.0f)
        for (int32_t i = 0; i <= n; ++i)
            route->cumulative->UncheckedAt(i) /= total;
    route->offset = offset;
    return route;
}

Vector3 StagePathRoute::Evaluate(float t)
{
    const int32_t count = points->get_Length();
    if (count == 1 || length <= 0.0f)
        return points->UncheckedAt(0) - offset;
    const float a = Mathf::Clamp01(t);
    int32_t i = 0;
    // Stopping at count - 2 keeps i + 1 a valid index even for t = 1.
    while (i < count - 2 && a > cumulative->UncheckedAt(i + 1))
        ++i;
    const float span = cumulative->UncheckedAt(i + 1) - cumulative->UncheckedAt(i);
    // With fractions 0, 0.25, 1 and t = 0.625, piece 1 is chosen and u = 1 - 0.375 / 0.75 = 0.5,
    // its middle. Working by distance keeps travel even when stages are unevenly spaced.
    const float u = span > 0.0f ? 1.0f - (cumulative->UncheckedAt(i + 1) - a) / span : 1.0f;
    return Vector3::Lerp(points->UncheckedAt(i), points->UncheckedAt(i + 1), u) - offset;
}

// These tables refer to fields and methods by their member names, so a rename must be made here as
// well.
CORVANE_DEFINE_CLASS(StageMarker, GameAssembly, "", "StageMarker", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(labels, corvane::kFieldPublic),
                     CORVANE_FIELD(notReachedObject, corvane::kFieldPublic),
                     CORVANE_FIELD(reachedObject, corvane::kFieldPublic),
                     CORVANE_FIELD(threshold, corvane::kFieldPublic), CORVANE_METHOD(SetThreshold),
                     CORVANE_METHOD(SetReached), CORVANE_METHOD(Check), CORVANE_METHOD(SetShown))
CORVANE_DEFINE_VALUE_TYPE(StageMarkerPlace, 8, GameAssembly, "", "StageMarkerPlace", corvane::kClassPublic,
                          CORVANE_FIELD(fraction, corvane::kFieldPublic), CORVANE_FIELD(stage, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(StagePathSegment, GameAssembly, "", "StagePathSegment", corvane::kClassPublic,
                     CORVANE_FIELD(path, corvane::kFieldPublic), CORVANE_FIELD(stageCount, corvane::kFieldPublic),
                     CORVANE_FIELD(decorationCount, corvane::kFieldPublic),
                     CORVANE_FIELD(decorationPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(markerPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(decorations, corvane::kFieldPrivate), CORVANE_FIELD(markers, corvane::kFieldPrivate),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(BuildDecorations), CORVANE_METHOD(GetPoint),
                     CORVANE_METHOD(UpdateMarkers), CORVANE_METHOD(ClearMarkers))
CORVANE_DEFINE_CLASS(StagePath, GameAssembly, "", "StagePath", corvane::kClassPublic,
                     CORVANE_FIELD(segments, corvane::kFieldPublic), CORVANE_METHOD(GetPosition),
                     CORVANE_METHOD(get_TotalStages), CORVANE_METHOD(UpdateMarkers))
CORVANE_DEFINE_CLASS(StagePathRoute, GameAssembly, "", "StagePathRoute", corvane::kClassPublic,
                     CORVANE_FIELD(points, corvane::kFieldPublic), CORVANE_FIELD(cumulative, corvane::kFieldPublic),
                     CORVANE_FIELD(offset, corvane::kFieldPublic), CORVANE_FIELD(length, corvane::kFieldPublic),
                     CORVANE_METHOD(Evaluate), CORVANE_METHOD(get_Length), CORVANE_METHOD(set_Length))
