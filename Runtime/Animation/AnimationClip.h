#pragma once

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Strings/InternedString.h"

#include <utility>
#include <vector>

class AnimationState;
class CorvaneScript;
namespace Kestrum
{
class Component;
}
struct CompressedAnimationCurve;
namespace halvorn
{
struct ClipMuscleConstant;
}

// One piece of animation: editable curves and a time line of events, sampled by the legacy
// animation component. Loading, renaming and editing tell the controllers that play it (its
// users) and the legacy states that play it (the state list, through the clip-changed hook).
class AnimationClip : public Motion
{
public:
    typedef Motion Super;
    static constexpr int32_t kClassID = 74;
    static constexpr char kClassName[] = "AnimationClip";
    // Loading a muscle clip costs few large blocks; clearing frees them in one pass.
    static constexpr uint64_t kMuscleClipBlockSize = 4096;

    // The curve records. The cached hash belongs to the legacy binding and is not stored.
    struct QuaternionCurve
    {
        QuaternionCurve() = default;
        InternedString path;
        ::QuaternionCurve curve;
        uint32_t hash = 0;
        static const char* GetTypeString() { return "QuaternionCurve"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    struct Vector3Curve
    {
        Vector3Curve() = default;
        InternedString path;
        ::Vector3Curve curve;
        uint32_t hash = 0;
        static const char* GetTypeString() { return "Vector3Curve"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    struct FloatCurve
    {
        FloatCurve() = default;
        InternedString path;
        InternedString attribute;
        int32_t classID = 0;
        PPtr<CorvaneScript> script;
        AnimationCurve curve;
        uint32_t hash = 0;
        static const char* GetTypeString() { return "FloatCurve"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    struct PPtrKeyframe
    {
        float time = 0.0f;
        PPtr<Object> value;

        static constexpr size_t kMinimumStreamedSize = 16;
        static const char* GetTypeString() { return "PPtrKeyframe"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    struct PPtrCurve
    {
        PPtrCurve() = default;
        InternedString path;
        InternedString attribute;
        int32_t classID = 0;
        PPtr<CorvaneScript> script;
        dynamic_array<PPtrKeyframe> curve;
        static const char* GetTypeString() { return "PPtrCurve"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    typedef List<AnimationState> StateList;
    // Called after a clip was loaded or modified with the clip, and before it is deleted with null,
    // so that the states of its list refresh or drop it.
    typedef void (*DidModifyClipCallback)(AnimationClip* clip, StateList& states);

    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // Tells the users and the states, and forgets the cached range.
    void AwakeFromLoad(int32_t mode) override;
    // The states drop the clip, the users hear "OnDidDeleteMotion" and are unlinked.
    void CleanupBeforeDelete() override;
    // Only a different name tells the users.
    void SetName(const char* name) override;

    float GetMuscleClipDuration() const override;
    float GetMeanAngularSpeed() const override;
    Vector3f GetMeanVelocity() const override;
    float GetEffectiveSpeed() const override;
    bool IsHumanoidMotion() const override;
    bool IsLoopTime() const override;
    bool GetLegacy() const override { return m_Legacy; }
    dynamic_array<PPtr<AnimationClip>> CollectAnimationClips() const override;

    // The span of the curves and events; (0, 1) when nothing is animated. Cached until the next
    // load or modification.
    std::pair<float, float> GetRange();
    // The end of the range.
    float GetLength();

    // After the curves or events were edited: tells the users and the states as a load does; with
    // clearMuscleClip, the compiled form made from the old curves is dropped first.
    void NotifyClipModified(bool clearMuscleClip = false);
    static void SetDidModifyClipCallback(DidModifyClipCallback callback);

    // Drops every curve and the muscle clip (the events stay) and tells the users and the states.
    void ClearCurves();
    // Appends to the destination the part of the source's curves (object-reference curves and
    // events aside) between the two times, in either order, moved to start at 0; with the loop
    // frame, each copy gets one more key a frame after its end that repeats its first. The
    // destination's cached range is left alone: callers clear it first, then copy.
    static void CopyCurvesInRange(const AnimationClip& source, AnimationClip& destination, bool addLoopFrame,
                                  float time1, float time2);

    // One packed curve per rotation curve, in order. Logs once when a curve starts before 0: the
    // packed form cannot hold negative times.
    void CompressRotationCurves(std::vector<CompressedAnimationCurve>& compressed) const;
    // The rotation curves rebuilt from packed ones; a packed curve that does not decode is logged
    // and gives an empty curve.
    void DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed);

    // Fires every event that a move of the play head from `from` to `to` passes: the start is
    // excluded, the end included unless the move wrapped. Reverse when the playing speed is negative.
    void SendEventsInRange(Kestrum::Component& sender, const AnimatorStateInfo* stateInfo,
                           const AnimatorClipInfo* clipInfo, bool reverse, float from, float to);

    float GetSampleRate() const { return m_SampleRate; }
    // A rate that is not a positive number would make every range infinite: 60 is kept, with a warning.
    void SetSampleRate(float rate);
    void SetLegacy(bool legacy) { m_Legacy = legacy; }
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    bool GetUseHighQualityCurve() const { return m_UseHighQualityCurve; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t mode) { m_WrapMode = mode; }
    const AABB& GetBounds() const { return m_Bounds; }

    std::vector<QuaternionCurve>& GetRotationCurves() { return m_RotationCurves; }
    std::vector<Vector3Curve>& GetEulerCurves() { return m_EulerCurves; }
    std::vector<Vector3Curve>& GetPositionCurves() { return m_PositionCurves; }
    std::vector<Vector3Curve>& GetScaleCurves() { return m_ScaleCurves; }
    std::vector<FloatCurve>& GetFloatCurves() { return m_FloatCurves; }
    std::vector<PPtrCurve>& GetPPtrCurves() { return m_PPtrCurves; }
    // Ordered by ascending time.
    std::vector<AnimationEvent>& GetEvents() { return m_Events; }
    StateList& GetStateList() { return m_StateList; }

    // The compiled form the animator evaluates; null without one, and for the default blob a
    // writer made (its stored size is 0).
    halvorn::ClipMuscleConstant* GetMuscleClip() const { return m_MuscleClipSize != 0 ? m_MuscleClip : nullptr; }
    // Drops the compiled form and its memory; the editable curves stay.
    void ClearMuscleClip();
    uint32_t GetMuscleClipSize() const { return m_MuscleClipSize; }
    AnimationClipBindingConstant& GetBindingConstant() { return m_ClipBindingConstant; }

private:
    template<class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    template<class TransferFunction>
    void TransferMuscleClip(TransferFunction& transfer);
    template<class TransferFunction>
    void UpgradeStoredFields(TransferFunction& transfer);
    void RenameMotionCurvesToRoot();
    void RebuildGenericBindings();
    void ValidateMuscleClipAfterRead(bool streamFailed);
    void OrderEventsAfterRead();

    void InvalidateRange();
    void TellStates(AnimationClip* clip);

    StateList m_StateList;
    float m_SampleRate;
    bool m_Compressed;
    bool m_UseHighQualityCurve;
    int32_t m_WrapMode;
    std::vector<QuaternionCurve> m_RotationCurves;
    std::vector<Vector3Curve> m_EulerCurves;
    std::vector<Vector3Curve> m_PositionCurves;
    std::vector<Vector3Curve> m_ScaleCurves;
    std::vector<FloatCurve> m_FloatCurves;
    std::vector<PPtrCurve> m_PPtrCurves;
    std::vector<AnimationEvent> m_Events;
    bool m_Legacy;
    std::pair<float, float> m_CachedRange;
    AABB m_Bounds;
    uint32_t m_MuscleClipSize;
    halvorn::memory::ChainedAllocator m_MuscleClipAllocator;
    halvorn::ClipMuscleConstant* m_MuscleClip;
    AnimationClipBindingConstant m_ClipBindingConstant;

    static DidModifyClipCallback s_DidModifyClip;
};
