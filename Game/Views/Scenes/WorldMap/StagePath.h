#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class PolylinePath;
class StagePathRoute;
class StageMarker;
namespace KestrumEngine
{
class Animator;
class GameObject;
class TextMesh;
}

// A marker at one stage of the path: its threshold stage as text on its labels, and a reached and a
// not-reached look.
class StageMarker : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StageMarker, KestrumEngine::CorvaneBehaviour)

    void SetThreshold(int32_t value);
    void SetReached(bool reached);
    void Check(int32_t stage) { SetReached(stage >= threshold); }
    // Without an animator the object itself is shown or hidden; with one, its shown parameter is
    // set while the object is active.
    void SetShown(bool shown);

    // The animator parameter of shown markers and badges.
    static constexpr char kShownParameter[] = "Shown";

    KestrumEngine::Animator* animator = nullptr;
    corvane::Array<KestrumEngine::TextMesh*>* labels = nullptr;
    KestrumEngine::GameObject* notReachedObject = nullptr;
    KestrumEngine::GameObject* reachedObject = nullptr;
    int32_t threshold = 0;
};

// A marker's place on its segment: the fraction of the segment's curve and its stage.
struct StageMarkerPlace
{
    CORVANE_VALUE_TYPE(StageMarkerPlace)
    float fraction;
    int32_t stage;
};

// One piece of the stage path: a curve covering a fixed number of consecutive stages, with
// decorations along it and markers at chosen stages.
class StagePathSegment : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StagePathSegment, KestrumEngine::CorvaneBehaviour)

    using PlaceList = System::Collections::Generic::List<StageMarkerPlace>;

    void Awake() { BuildDecorations(); }
    // Once: decorationCount copies of the prefab spread evenly along the curve, each facing along it.
    void BuildDecorations();
    // The point at the fraction of the curve and the rotation facing along it there.
    void GetPose(float t, KestrumEngine::Vector3& position, KestrumEngine::Quaternion& rotation);
    KestrumEngine::Vector3 GetPoint(float t);
    void SetupMarkers(PlaceList* places);
    void UpdateMarkers(int32_t stage);
    void ClearMarkers();

    PolylinePath* path = nullptr;
    int32_t stageCount = 80;
    int32_t decorationCount = 20;
    KestrumEngine::GameObject* decorationPrefab = nullptr;
    StageMarker* markerPrefab = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* decorations = nullptr;
    corvane::Array<StageMarker*>* markers = nullptr;
};

// The chain of segments in stage order: world positions of stages (with a fraction for positions
// between them), the markers along it and routes between two stages.
class StagePath : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StagePath, KestrumEngine::CorvaneBehaviour)

    using StageList = System::Collections::Generic::List<int32_t>;

    // The segment holding the stage and the stage's number within it (from 1). A missing segment is
    // logged and skipped; past the last segment the stage stays in the last one.
    void Locate(int32_t stage, int32_t& segment, int32_t& within);
    // The origin for a path without a live segment.
    KestrumEngine::Vector3 GetPosition(float stagePosition);
    int32_t get_TotalStages();
    // Markers at the stages (those of 0 or less are ignored), each on its segment.
    void SetupMarkers(StageList* stages);
    void UpdateMarkers(int32_t stage);
    StagePathRoute* CreateRoute(int32_t fromStage, int32_t toStage, KestrumEngine::Vector3 offset);

    static constexpr char kMissingSegmentStart[] = "The stage path has no segment ";
    static constexpr char kMissingSegmentEnd[] = "; it is skipped";

    corvane::Array<StagePathSegment*>* segments = nullptr;

private:
    StagePathSegment* LiveSegment(int32_t index);
};

// The path sampled at every stage from one stage to another, evaluated by the fraction of its
// length for smooth travel; the offset is taken off every point.
class StagePathRoute : public corvane::Object
{
    CORVANE_CLASS(StagePathRoute, corvane::Object)

    static StagePathRoute* New(int32_t from, int32_t to, StagePath* path, KestrumEngine::Vector3 offset);
    // A route whose points all coincide answers its first point; a piece of no length counts as
    // passed.
    KestrumEngine::Vector3 Evaluate(float t);
    float get_Length() { return length; }
    void set_Length(float value) { length = value; }

    corvane::Array<KestrumEngine::Vector3>* points = nullptr;
    corvane::Array<float>* cumulative = nullptr;
    KestrumEngine::Vector3 offset{};
    float length = 0.0f;
};
