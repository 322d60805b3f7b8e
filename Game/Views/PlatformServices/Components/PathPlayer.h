#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace System
{
class Action;
}

// One keyed pose of a path: where, how turned and how large the object is at a time (seconds from
// the start), with the ease pair that shapes the segment that starts at it.
class PathKey : public corvane::Object
{
    CORVANE_CLASS(PathKey, corvane::Object)

    static PathKey* New(KestrumEngine::Vector3 position, KestrumEngine::Quaternion rotation,
                        KestrumEngine::Vector3 scale, float time, float k1, float k2);
    static PathKey* Copy(PathKey* other);

    KestrumEngine::Vector3 position;
    KestrumEngine::Quaternion rotation;
    KestrumEngine::Vector3 scale;
    float time = 0.0f;
    float k1 = 0.0f;
    float k2 = 1.0f;
};

// Moves its own transform through keyed poses along a Catmull-Rom curve, with spherical
// interpolation of the rotations, once or in a loop.
class PathPlayer : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PathPlayer, KestrumEngine::CorvaneBehaviour)

public:
    using KeyList = System::Collections::Generic::List<PathKey*>;

    // 0: the first and last keys are doubled when playing starts; 1: closed loop; 2: the caller
    // gives the outer control keys itself.
    static constexpr int32_t kModeAutomatic = 0;
    static constexpr int32_t kModeClosed = 1;
    static constexpr int32_t kModeExplicit = 2;
    static constexpr char kStateOnce[] = "once";
    static constexpr char kStateLoop[] = "loop";
    static constexpr char kStateStopped[] = "stopped";
    static constexpr char kNotIdleMessage[] = "The path can only be changed before it plays; reset it first.";
    static constexpr char kAlreadyPlayingMessage[] = "The path is playing already; reset it first.";
    static constexpr char kTooFewKeysMessage[] = "The path needs at least two keys.";
    static constexpr char kTooFewControlKeysMessage[] = "A path with its own control keys needs at least four keys.";
    static constexpr char kTooFewKeysToCloseMessage[] = "A closed path needs at least two keys.";

    void Awake() { Reset(); }
    void Reset();
    void AddKey(KestrumEngine::Vector3 position, KestrumEngine::Quaternion rotation, KestrumEngine::Vector3 scale,
                float time, float k1, float k2);
    void SetAutoClose(float joinTime);
    void SetExplicitControlPoints();
    void StartPlayback(System::Action* onEnd, bool rotations, bool scale, bool loop);
    void Update();
    // The path's position at the time (from the first real key's time on).
    KestrumEngine::Vector3 PositionAt(float time);

    bool IsIdle();
    bool IsStopped();
    KeyList* get_Keys() { return keys; }
    corvane::String* get_State() { return state; }
    int32_t get_Mode() { return mode; }
    float get_Elapsed() { return elapsed; }
    int32_t get_Segment() { return segment; }

    // The curve's pieces, for every caller that evaluates one.
    static KestrumEngine::Vector3 Hermite(KestrumEngine::Vector3 p0, KestrumEngine::Vector3 p1,
                                          KestrumEngine::Vector3 p2, KestrumEngine::Vector3 p3, float t);
    static float Ease(float t, float k1, float k2);
    static KestrumEngine::Quaternion SlerpNoFlip(KestrumEngine::Quaternion p, KestrumEngine::Quaternion q, float t);
    static KestrumEngine::Quaternion Squad(KestrumEngine::Quaternion q0, KestrumEngine::Quaternion q1,
                                           KestrumEngine::Quaternion q2, KestrumEngine::Quaternion q3, float t);
    static KestrumEngine::Quaternion Control(KestrumEngine::Quaternion previous, KestrumEngine::Quaternion q,
                                             KestrumEngine::Quaternion next);
    static KestrumEngine::Quaternion Log(KestrumEngine::Quaternion q);
    static KestrumEngine::Quaternion Exp(KestrumEngine::Quaternion q);

    int32_t mode = kModeAutomatic;
    KeyList* keys = nullptr;
    corvane::String* state = nullptr;
    bool useRotations = false;
    bool useScale = false;
    KestrumEngine::Vector3 baseScale;
    System::Action* endCallback = nullptr;
    float elapsed = 0.0f;
    int32_t segment = 1;

private:
    void RequireIdle(const char* message);
    void Prepare();
    // The eased position within segment s at the time; a segment of zero length is at its end.
    float SegmentFactor(int32_t s, float time);
    void PlaceAt(int32_t s, float t);
    void PlaceOnKey(PathKey* key);
};
