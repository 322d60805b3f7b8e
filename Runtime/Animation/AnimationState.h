#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"

#include <cstdint>
#include <map>
#include <string>

class Animation;
class AnimationClip;
class Transform;

// One clip as one legacy animation component plays it: its own time, speed, weight, layer, wrap and
// blend mode, the fade towards a target weight, the event cursor and the optional mixing transforms.
// The component owns its states and advances them once per update.
class AnimationState
{
public:
    // Wrap modes.
    enum WrapMode : int32_t
    {
        kDefault = 0,
        kClamp = 1,
        kLoop = 2,
        kPingPong = 4,
        kClampForever = 8,
    };
    enum StateFlags : uint16_t
    {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFaded = 0x4,
        kAutoCleanup = 0x8,
        kOwnsCurveTable = 0x10,
        kAutoFadeOutStarted = 0x20,
        kShouldCleanup = 0x40,
        kHasEvents = 0x80,
        kIsClone = 0x100,
        kCursorMask = 0x600,
    };
    // Event cursor states (the two cursor bits).
    enum CursorState : uint16_t
    {
        kCursorValid = 0,
        kCursorSearch = 0x200,
        kCursorNoEventAhead = 0x400,
        kCursorFrozen = 0x600,
    };
    // Change bits the owner collects.
    enum ChangeFlags : uint32_t
    {
        kRebindCurves = 1,
        kResortStates = 2,
    };
    // A weight at or below this counts as invisible; a fade at or below kNoFade as none.
    static constexpr float kVisibleWeight = 0.0001f;
    static constexpr float kNoFade = 0.001f;
    // Just above the visibility threshold: the weight of a state's final sample after it stopped.
    static constexpr uint32_t kFinalSampleWeightBits = 0x38D1ECC8u;

    // One entry per bound value of the owner: the clip curve feeding it, or null. The curves are
    // float, vector or quaternion curves; the owner knows which from the bound value's kind.
    typedef const void* CurvePointer;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, int32_t wrapMode, bool isClone, double globalTime);

    // The wrapped time of t inside [a, b). A range of no length gives a: nothing is there to wrap.
    static float WrapTime(float a, float b, int32_t mode, float t);

    // Advances the time from the last global time and fires the events passed; true when a fade
    // ended and stopped the state.
    bool UpdateTime(Animation& owner, double globalTime);
    bool UpdateFading(float deltaTime);
    void SetupFade(bool stopWhenFaded, float targetWeight, float length);
    bool StepFade(bool forced, float deltaTime);
    void Stop();

    void SetEnabled(bool enabled);
    bool GetEnabled() const { return (m_StateFlags & kEnabled) != 0; }
    void SetTime(float time);
    double GetTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    void SetWrapMode(int32_t mode);
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    void SetPlaybackSpeed(float speed) { m_PlaybackSpeed = speed; }
    float GetPlaybackSpeed() const { return m_PlaybackSpeed; }
    // Script's normalised speed: speed and playback speed together, nothing else.
    void SetSpeedOnly(float speed) { m_Speed = m_PlaybackSpeed = speed; }
    void SetWeightTarget(float weight);
    void SetWeight(float weight) { m_Weight = weight; }
    float GetWeight() const { return m_Weight; }
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    float GetFadeOutLength() const { return m_FadeOutLength; }
    float GetStopTime() const { return m_StopTime; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    float GetTargetWeight() const { return m_TargetWeight; }
    void SetLayer(int32_t layer);
    int32_t GetLayer() const { return m_Layer; }
    void SetBlendMode(int32_t mode) { m_BlendMode = mode; }
    int32_t GetBlendMode() const { return m_BlendMode; }

    void AddMixingTransform(Transform& transform, bool recursive);
    void RemoveMixingTransform(Transform& transform);
    bool ShouldMixTransform(Transform& transform) const;
    bool HasMixingTransforms() const { return !m_MixingTransforms.empty(); }

    void SetupUnstoppedState();
    void CleanupUnstoppedState();

    // Curve table of one entry per bound value of the owner.
    void ReleaseCurveTable();
    void AllocateCurveTable(size_t count);
    void ShareCurveTable(const AnimationState& source);
    CurvePointer* GetCurveTable() const { return m_CurveTable; }

    // The clip was reloaded or changed (clip) or is going away (null).
    void OnClipChanged(AnimationClip* clip);
    // Drops the script twin's link to this record.
    void ReleaseScriptHandle();
    uint32_t GetScriptHandle() const { return m_ScriptHandle; }
    void SetScriptHandle(uint32_t handle) { m_ScriptHandle = handle; }

    uint16_t GetStateFlags() const { return m_StateFlags; }
    bool HasFlag(uint16_t flag) const { return (m_StateFlags & flag) != 0; }
    void SetFlag(uint16_t flag, bool on);
    uint16_t GetCursorState() const { return m_StateFlags & kCursorMask; }
    int32_t GetEventIndex() const { return m_EventIndex; }
    bool IsClone() const { return HasFlag(kIsClone); }
    bool ShouldCleanup() const { return HasFlag(kShouldCleanup); }
    // Collected and cleared by the owner.
    uint32_t TakeChangeFlags();
    void AddChangeFlags(uint32_t flags) { m_ChangeFlags |= flags; }

    AnimationClip* GetClip() const { return m_Clip; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }
    float GetClipRangeStart() const { return m_ClipRangeStart; }
    float GetClipRangeStop() const { return m_ClipRangeStop; }
    // The normalised time; 0 for a clip of no length.
    float GetNormalizedTime() const;
    ListNode<AnimationState>& GetClipNode() { return m_ClipNode; }

private:
    bool FireEvents(bool forward, Animation& owner, bool mirrored, float targetTime, float origin, float offset);
    // Fires the events of one step by wrap mode; false when an event handler took over the time.
    void FireStepEvents(Animation& owner, float stepStart, float step, float newWrapped);
    void SetCursorState(uint16_t state) { m_StateFlags = static_cast<uint16_t>((m_StateFlags & ~kCursorMask) | state); }
    void RecomputeStopTime();
    void ReadClipRange();
    // Ping-pong pass number of a time, saturated so that huge or NaN quotients stay defined.
    int32_t PingPongPass(double time) const;

    uint32_t m_ScriptHandle;
    CurvePointer* m_CurveTable;
    float m_Weight;
    float m_WrappedTime;
    double m_Time;
    double m_LastGlobalTime;
    int32_t m_Layer;
    float m_Speed;
    float m_PlaybackSpeed;
    float m_StopTime;
    float m_FadeOutLength;
    float m_TargetWeight;
    uint16_t m_StateFlags;
    int32_t m_EventIndex;
    uint32_t m_ChangeFlags;
    int32_t m_WrapMode;
    int32_t m_BlendMode;
    float m_FadeSpeed;
    float m_SavedWrappedTime;
    float m_SavedWeight;
    float m_ClipRangeStart;
    float m_ClipRangeStop;
    AnimationClip* m_Clip;
    ListNode<AnimationState> m_ClipNode;
    std::string m_Name;
    std::string m_ParentName;
    std::map<int32_t, bool> m_MixingTransforms;
};
