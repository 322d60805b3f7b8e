/*
 * Samples the curves of blended legacy states, mixes them by layer and weight, and writes the
 * results through raw pointers into transforms and component fields. SampleInternal first drops
 * stale bindings, rebuilds and sorts if flagged, then blends, adds additive states and notifies
 * the transforms. One index ties the data together: entry k of m_BoundValues, of the curve keys
 * and of a state's curve table is the same animated value. Weighting relies on states being sorted
 * by descending layer.
 */
#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/LegacyScratch.h"
#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;

const Quaternionf kIdentity{0.0f, 0.0f, 0.0f, 1.0f};

// Rotations that nearly cancel can sum to almost no length, where dividing would give NaN or
// noise, so the identity stands in.
Quaternionf NormalizedOrIdentity(const Quaternionf& q)
{
    const float length = Magnitude(q);
    return length < 0.00001f ? kIdentity : q / length;
}

Quaternionf EulerDegreesToQuaternion(const Vector3f& degrees)
{
    return EulerToQuaternion(degrees * kDegreesToRadians, kOrderZXY);
}

// The rotation a state's curve gives for a rotation bound value.
Quaternionf SampledRotation(int32_t kind, const void* curve, float time)
{
    if (kind == LegacyBoundValue::kRotation)
        return static_cast<const QuaternionCurve*>(curve)->EvaluateClamp(time);
    return EulerDegreesToQuaternion(static_cast<const Vector3Curve*>(curve)->EvaluateClamp(time));
}

// Gives the pose that additive sampling measures from. Reading key 0 needs a curve with at least
// one key, which holds because empty curves are never put into a state's table.
Quaternionf FirstKeyRotation(int32_t kind, const void* curve)
{
    if (kind == LegacyBoundValue::kRotation)
        return static_cast<const QuaternionCurve*>(curve)->GetKeys()[0].value;
    return EulerDegreesToQuaternion(static_cast<const Vector3Curve*>(curve)->GetKeys()[0].value);
}

// The table test lets callers index GetCurveTable() without a check of their own; a newly made
// state has no table yet.
bool IsBlended(const AnimationState& state)
{
    return state.GetClip() != nullptr && state.GetEnabled() && state.GetWeight() > AnimationState::kVisibleWeight &&
           state.GetCurveTable() != nullptr;
}

// Layer-aware weights: the highest layer takes as much influence as its weights sum to, the next
// shares what is left, and so on; the result is normalised to sum to 1.
template<class IsMember>
void ComputeStateWeights(AnimationState* const* states, size_t count, IsMember isMember, float* weights)
{
    // Groups form in the order of the states, so the array must be sorted by descending layer for
    // higher layers to be served first.
    LegacyScratch<float> groupSums(1, 0.0f);
    LegacyScratch<int32_t> groups(count, 0);
    int32_t group = 0;
    int32_t previousLayer = count > 0 ? states[0]->GetLayer() : 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (isMember(i))
        {
            if (states[i]->GetLayer() != previousLayer)
            {
                ++group;
                groupSums->push_back(0.0f);
            }
            groupSums[static_cast<size_t>(group)] += states[i]->GetWeight();
            weights[i] = states[i]->GetWeight();
            groups[i] = group;
        }
        else
        {
            // The caller reuses the array between values, so a non-member's old weight has to be
            // overwritten; group -1 keeps it out of the scaling below.
            weights[i] = 0.0f;
            groups[i] = -1;
        }
        previousLayer = states[i]->GetLayer();
    }
    LegacyScratch<float> factors(groupSums->size(), 0.0f);
    float remaining = 1.0f;
    for (size_t g = 0; g < groupSums->size(); ++g)
    {
        // With group sums 0.6 and 1.0 the factors are 1 and 0.4, as the first group leaves 0.4
        // over. With a first sum of 2.0 the factor is 0.5 and nothing is left for the groups
        // below.
        factors[g] = remaining / std::max(groupSums[g], 1.0f);
        remaining -= groupSums[g] * remaining;
        // A sum above 1 takes the remainder below zero, which would give lower layers negative
        // weights; the negated test also catches NaN.
        if (!(remaining > 0.0f))
            remaining = 0.0f;
    }
    float total = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        if (groups[i] >= 0)
            weights[i] *= factors[static_cast<size_t>(groups[i])];
        total += weights[i];
    }
    // Normalising lets a lone state at weight 0.3 count in full, 0.3 / 0.3 = 1. A total too small
    // to divide by gives zeros instead.
    for (size_t i = 0; i < count; ++i)
        weights[i] = total > AnimationState::kVisibleWeight ? weights[i] / total : 0.0f;
}

// Components whose fields the blend wrote hear of it once per run of neighbouring values.
class AwakeBatch
{
public:
    // An object is told only when a value of another object arrives: targets A, A, B tell A once,
    // and B waits for the destructor. Other kinds return before m_Pending is touched, so they do
    // not end a run.
    void Wrote(const LegacyBoundValue& bound)
    {
        const int32_t kind = bound.BaseKind();
        if (kind != LegacyBoundValue::kFloatField && kind != LegacyBoundValue::kBoolField &&
            kind != LegacyBoundValue::kRegistryBinding)
            return;
        if (m_Pending != nullptr && m_Pending != bound.targetObject)
            m_Pending->AwakeFromLoad(0);
        m_Pending = bound.targetObject;
    }
    // Tells the last object, so the batch must outlive the final write; the blend functions
    // declare it outside their loops.
    ~AwakeBatch()
    {
        if (m_Pending != nullptr)
            m_Pending->AwakeFromLoad(0);
    }

private:
    Object* m_Pending = nullptr;
};

// One bound value blended from weighted curves of several states.
class ValueBlend
{
public:
    explicit ValueBlend(LegacyBoundValue& bound) : m_Bound(bound), m_Kind(bound.BaseKind()) {}

    // Needs SetIndex first, since m_Index picks the curve, and a non-null table entry, which
    // callers ensure through the mask or isMember.
    void Add(const AnimationState& state, float weight)
    {
        const void* curve = state.GetCurveTable()[m_Index];
        const float time = state.GetWrappedTime();
        m_Contributed = true;
        switch (m_Kind)
        {
        case LegacyBoundValue::kPosition:
        case LegacyBoundValue::kScale:
            m_Vector += static_cast<const Vector3Curve*>(curve)->EvaluateClamp(time) * weight;
            break;
        case LegacyBoundValue::kRotation:
        case LegacyBoundValue::kEulerRotation:
        {
            Quaternionf q = SampledRotation(m_Kind, curve, time);
            // The same rotation from the other hemisphere must not cancel.
            if (Dot(q, m_Rotation) < 0.0f)
                q = -q;
            m_Rotation = m_Rotation + q * weight;
            break;
        }
        default: m_Float += static_cast<const AnimationCurve*>(curve)->EvaluateClamp(time) * weight; break;
        }
    }
    void SetIndex(size_t index) { m_Index = index; }

    void Write(AwakeBatch& awake)
    {
        // Without a contribution the target keeps its value; writing the zero start value would,
        // for instance, collapse a scale.
        if (!m_Contributed)
            return;
        switch (m_Kind)
        {
        case LegacyBoundValue::kPosition: *static_cast<Vector3f*>(m_Bound.targetPtr) = m_Vector; break;
        case LegacyBoundValue::kScale:
            *static_cast<Vector3f*>(m_Bound.targetPtr) = m_Vector;
            // The scale was written straight into the field, so the transform has to work out its
            // scale type again here.
            static_cast<Transform*>(m_Bound.targetObject)->RecalculateScaleType();
            break;
        case LegacyBoundValue::kRotation:
        case LegacyBoundValue::kEulerRotation:
            *static_cast<Quaternionf*>(m_Bound.targetPtr) = NormalizedOrIdentity(m_Rotation);
            break;
        default:
            SetLegacyBoundFloat(m_Bound, m_Float);
            awake.Wrote(m_Bound);
            break;
        }
    }

private:
    LegacyBoundValue& m_Bound;
    int32_t m_Kind;
    size_t m_Index = 0;
    bool m_Contributed = false;
    Vector3f m_Vector{0.0f, 0.0f, 0.0f};
    // Starts at zero, not identity, so that only samples count. The first dot product is then 0
    // and the first sample keeps its sign.
    Quaternionf m_Rotation{0.0f, 0.0f, 0.0f, 0.0f};
    float m_Float = 0.0f;
};

// Collects the keys of one curve list and stores a missing hash, marked by 0, in the record.
// AssignRecords builds its keys from record.hash without computing it, so registration has to come
// first.
template<class Record>
void RegisterRecords(CurveKeySet& keys, std::vector<Record>& records, const char* attribute)
{
    for (Record& record : records)
    {
        CurveKey key{record.path.GetText() != nullptr ? record.path.GetText() : "", Transform::kClassID, attribute,
                     nullptr, record.hash};
        if (record.hash == 0)
            record.hash = key.hash = CurveKeyHash(key.path.c_str(), attribute);
        keys.Insert(std::move(key));
    }
}

// Registration and assignment both build float keys here, which keeps them equal. The hash covers
// path and attribute only, so curves that differ just in class or script share it.
CurveKey FloatCurveKey(AnimationClip::FloatCurve& record)
{
    CurveKey key{record.path.GetText() != nullptr ? record.path.GetText() : "", record.classID,
                 record.attribute.GetText() != nullptr ? record.attribute.GetText() : "", record.script.Deref(),
                 record.hash};
    if (record.hash == 0)
        record.hash = key.hash = CurveKeyHash(key.path.c_str(), key.attribute.c_str());
    return key;
}

// The attribute names have to match those in AssignClipCurves, or the later lookup of the same
// curve fails.
void RegisterClipCurves(CurveKeySet& keys, AnimationClip& clip)
{
    RegisterRecords(keys, clip.GetRotationCurves(), "m_LocalRotation");
    RegisterRecords(keys, clip.GetEulerCurves(), "m_LocalEuler");
    RegisterRecords(keys, clip.GetPositionCurves(), "m_LocalPosition");
    RegisterRecords(keys, clip.GetScaleCurves(), "m_LocalScale");
    for (AnimationClip::FloatCurve& record : clip.GetFloatCurves())
        keys.Insert(FloatCurveKey(record));
}

// Points the state's table entry of the record's key at its curve, unless the state does not mix
// the transform it animates.
void AssignStateCurve(AnimationState& state, const CurveKeySet& keys, const CurveKey& key, const void* curve,
                      const std::vector<LegacyBoundValue>& bound)
{
    const int32_t index = keys.Find(key);
    if (index < 0)
        return;
    const LegacyBoundValue& value = bound[static_cast<size_t>(index)];
    // The cast is valid only for transform kinds, hence the order of the two tests. Returning
    // early leaves the entry null, which means that the state has no say in this value.
    if (value.IsTransformKind() && !state.ShouldMixTransform(*static_cast<Transform*>(value.targetObject)))
        return;
    // Keeps the address of a curve inside the clip, so the table has to be rebuilt when the clip's
    // curves change or move.
    state.GetCurveTable()[index] = curve;
}

template<class Record>
void AssignRecords(AnimationState& state, const CurveKeySet& keys, std::vector<Record>& records, const char* attribute,
                   const std::vector<LegacyBoundValue>& bound)
{
    for (Record& record : records)
    {
        // An empty curve has nothing to sample. Its key is still registered, so the value can be
        // bound but gets nothing from this record.
        if (record.curve.GetKeyCount() == 0)
            continue;
        const CurveKey key{record.path.GetText() != nullptr ? record.path.GetText() : "", Transform::kClassID,
                           attribute, nullptr, record.hash};
        AssignStateCurve(state, keys, key, &record.curve, bound);
    }
}

void AssignClipCurves(AnimationState& state, const CurveKeySet& keys, AnimationClip& clip,
                      const std::vector<LegacyBoundValue>& bound)
{
    AssignRecords(state, keys, clip.GetRotationCurves(), "m_LocalRotation", bound);
    AssignRecords(state, keys, clip.GetEulerCurves(), "m_LocalEuler", bound);
    AssignRecords(state, keys, clip.GetPositionCurves(), "m_LocalPosition", bound);
    AssignRecords(state, keys, clip.GetScaleCurves(), "m_LocalScale", bound);
    for (AnimationClip::FloatCurve& record : clip.GetFloatCurves())
    {
        if (record.curve.GetKeyCount() != 0)
            AssignStateCurve(state, keys, FloatCurveKey(record), &record.curve, bound);
    }
}

// Higher layers come first, as ComputeStateWeights expects; within a layer names run in descending
// order, so "walk" comes before "run".
bool CompareStates(const AnimationState* a, const AnimationState* b)
{
    if (a->GetLayer() != b->GetLayer())
        return a->GetLayer() > b->GetLayer();
    return a->GetName() > b->GetName();
}
}

void Animation::SampleInternal()
{
    ValidateBoundValues();
    if ((m_RebuildFlags & kRebindCurves) != 0)
        RebuildBindings();
    if ((m_RebuildFlags & kResortStates) != 0)
        SortStates();
    if (m_BoundValues.empty())
        return;
    if (RebuildActiveStates())
    {
        if (m_ActiveStateCount != 0)
            BlendActiveStates();
    }
    else
    {
        BlendAllStates();
    }
    BlendAdditiveStates();
    SendTransformChanged();
}

// An instance ID that no longer leads to the stored object means that the kept pointer must not be
// written through. One such entry drops the whole binding, and the return leaves the loop over the
// list just cleared.
void Animation::ValidateBoundValues()
{
    for (const LegacyBoundValue& bound : m_BoundValues)
    {
        if (FindRegisteredObjectOnMainThread(bound.targetInstanceID) != bound.targetObject)
        {
            ClearBoundValues();
            return;
        }
    }
}

void Animation::SortStates()
{
    std::sort(m_States.begin(), m_States.end(), &CompareStates);
    m_RebuildFlags &= ~kResortStates;
    // Bit i of a mask belongs to the state in slot i, so a new order needs new masks. A count of
    // zero makes RebuildActiveStates compute them as soon as a state is active.
    m_ActiveStateCount = 0;
}

// Works in two passes: every clip has to register its keys before the table size and the indices
// are final, and only then can curves be assigned to them.
void Animation::RebuildBindings()
{
    CurveKeySet keys;
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    ClassTypeTreeCache* cache = GetClassTypeTreeCache();
    if (root != nullptr && cache != nullptr)
    {
        for (AnimationState* state : m_States)
        {
            if (state->GetClip() != nullptr)
                RegisterClipCurves(keys, *state->GetClip());
        }
        BindCurveKeys(*cache, keys, *root, m_BoundValues, m_AnimatedTransforms, m_AnimatedTransformMask);
        for (AnimationState* state : m_States)
        {
            state->AllocateCurveTable(keys.Size());
            if (state->GetClip() != nullptr)
                AssignClipCurves(*state, keys, *state->GetClip(), m_BoundValues);
        }
    }
    // Masks made for the old keys no longer apply; the zero count keeps RebuildActiveStates from
    // taking its early exit with them.
    m_ActiveStateCount = 0;
    m_RebuildFlags &= ~kRebindCurves;
}

// Gathers the first blended states of mode 0 in sorted order, and returns false if the list fills
// up with states still unvisited. Those are not examined, so even an idle state after a full list
// selects the unmasked path.
bool Animation::RebuildActiveStates()
{
    int32_t count = 0;
    bool changed = false;
    size_t visited = 0;
    for (; visited < m_States.size() && count < kMaxActiveStates; ++visited)
    {
        AnimationState* state = m_States[visited];
        if (!IsBlended(*state) || state->GetBlendMode() != 0)
            continue;
        changed = changed || m_ActiveStates[count] != state;
        m_ActiveStates[count++] = state;
    }
    // More candidates than mask bits: the unmasked path.
    if (count == kMaxActiveStates && visited < m_States.size())
        return false;
    if (!changed && count == m_ActiveStateCount)
        return true;
    m_ActiveStateCount = count;
    for (LegacyBoundValue& bound : m_BoundValues)
    {
        bound.stateMask = 0;
        const size_t index = static_cast<size_t>(&bound - m_BoundValues.data());
        for (int32_t i = 0; i < count; ++i)
        {
            // Bit i stands for slot i: a value with curves in slots 0 and 2 gets mask 5.
            if (m_ActiveStates[i]->GetCurveTable()[index] != nullptr)
                bound.stateMask |= 1u << i;
        }
    }
    return true;
}

void Animation::BlendActiveStates()
{
    std::array<float, kMaxActiveStates> weights{};
    uint32_t weightsMask = 0;
    bool weightsKnown = false;
    AwakeBatch awake;
    for (size_t k = 0; k < m_BoundValues.size(); ++k)
    {
        LegacyBoundValue& bound = m_BoundValues[k];
        const uint32_t mask = bound.stateMask;
        // Within one pass the weights depend only on the mask, so they are computed again just
        // when it changes: masks 3, 3, 1 cost two computations.
        if (!weightsKnown || mask != weightsMask)
        {
            ComputeStateWeights(
                m_ActiveStates, static_cast<size_t>(m_ActiveStateCount),
                [mask](size_t i) { return (mask & (1u << i)) != 0; }, weights.data());
            weightsMask = mask;
            weightsKnown = true;
        }
        if (mask == 0 || bound.BaseKind() == LegacyBoundValue::kUnbound)
            continue;
        ValueBlend blend(bound);
        blend.SetIndex(k);
        for (int32_t i = 0; i < m_ActiveStateCount; ++i)
        {
            if ((mask & (1u << i)) != 0)
                blend.Add(*m_ActiveStates[i], weights[static_cast<size_t>(i)]);
        }
        blend.Write(awake);
    }
}

void Animation::BlendAllStates()
{
    LegacyScratch<float> weights(m_States.size(), 0.0f);
    AwakeBatch awake;
    for (size_t k = 0; k < m_BoundValues.size(); ++k)
    {
        LegacyBoundValue& bound = m_BoundValues[k];
        if (bound.BaseKind() == LegacyBoundValue::kUnbound)
            continue;
        const auto isMember = [this, k](size_t i) {
            const AnimationState& state = *m_States[i];
            return IsBlended(state) && state.GetBlendMode() == 0 && state.GetCurveTable()[k] != nullptr;
        };
        ComputeStateWeights(m_States.data(), m_States.size(), isMember, weights->data());
        ValueBlend blend(bound);
        blend.SetIndex(k);
        for (size_t i = 0; i < m_States.size(); ++i)
        {
            // States below a layer that took all the influence end at weight 0 and are skipped, so
            // they do not count as contributions.
            if (isMember(i) && weights[i] > AnimationState::kVisibleWeight)
                blend.Add(*m_States[i], weights[i]);
        }
        blend.Write(awake);
    }
}

void Animation::BlendAdditiveStates()
{
    LegacyScratch<AnimationState*> additive;
    for (AnimationState* state : m_States)
    {
        if (state->GetBlendMode() == 1 && IsBlended(*state))
            additive->push_back(state);
    }
    if (additive->empty())
        return;
    for (size_t k = 0; k < m_BoundValues.size(); ++k)
    {
        LegacyBoundValue& bound = m_BoundValues[k];
        if (!bound.IsTransformKind())
            continue;
        const int32_t kind = bound.BaseKind();
        const bool isVector = kind == LegacyBoundValue::kPosition || kind == LegacyBoundValue::kScale;
        bool contributed = false;
        // Added on top of what the blend wrote.
        Vector3f vector = isVector ? *static_cast<Vector3f*>(bound.targetPtr) : Vector3f{0.0f, 0.0f, 0.0f};
        Quaternionf rotation = isVector ? kIdentity : *static_cast<Quaternionf*>(bound.targetPtr);
        for (AnimationState* state : *additive)
        {
            const void* curve = state->GetCurveTable()[k];
            if (curve == nullptr)
                continue;
            contributed = true;
            const float weight = std::clamp(state->GetWeight(), 0.0f, 1.0f);
            const float time = state->GetWrappedTime();
            if (isVector)
            {
                const auto* vectorCurve = static_cast<const Vector3Curve*>(curve);
                // Only the change since the first key is added: a first key of 2, a sample of 5
                // and a weight of 0.5 add 1.5.
                vector += (vectorCurve->EvaluateClamp(time) - vectorCurve->GetKeys()[0].value) * weight;
                continue;
            }
            // For unit quaternions d is the turn that leads from the first key to the sample,
            // since first * d = sample.
            Quaternionf d = Conjugate(FirstKeyRotation(kind, curve)) * SampledRotation(kind, curve, time);
            // q and -q are the same rotation; with w at or above 0 the scaling below takes the
            // shorter way round.
            if (d.w < 0.0f)
                d = -d;
            // Moves from the identity towards d by the weight, so 0 gives no turn and 1 all of d.
            // A half turn about x, (1, 0, 0, 0), at weight 0.5 gives (0.5, 0, 0, 0.5), a quarter
            // turn once normalised.
            const Quaternionf scaled{weight * d.x, weight * d.y, weight * d.z, weight * (d.w - 1.0f) + 1.0f};
            rotation = rotation * Normalize(scaled);
        }
        if (!contributed)
            continue;
        if (isVector)
        {
            *static_cast<Vector3f*>(bound.targetPtr) = vector;
            if (kind == LegacyBoundValue::kScale)
                static_cast<Transform*>(bound.targetObject)->RecalculateScaleType();
        }
        else
        {
            *static_cast<Quaternionf*>(bound.targetPtr) = NormalizedOrIdentity(rotation);
        }
    }
}

// The transforms come from the binding, not from the blend, so each is notified with the same mask
// even if this pass wrote nothing to it.
void Animation::SendTransformChanged()
{
    const int32_t mask = static_cast<int32_t>(m_AnimatedTransformMask) | (m_AnimatePhysics ? kAnimatedChange : 0);
    for (Transform* transform : m_AnimatedTransforms)
        transform->SendTransformChanged(mask);
}
