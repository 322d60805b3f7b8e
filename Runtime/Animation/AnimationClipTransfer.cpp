// The stored form of an animation clip: version 6, its eighteen fields in order, with the muscle
// clip blob in the middle; the upgrades older stored clips get from the converting reader; the
// checks a clip read from a file must pass before anything samples it.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/ClipMuscleConstantTransfer.h"
#include "Runtime/Animation/Core/ValueNames.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Rendering/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Serialization/Transfer/InternedStringTransfer.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <algorithm>
#include <cstring>

namespace
{
// The option under which compressed rotation data is left out of the stream altogether.
constexpr uint32_t kDropCompressedRotations = kCollectingReferences;
constexpr uint32_t kHideInEditor = kMetaHideInEditor;
constexpr uint32_t kNotEditable = kMetaNotEditable;

// Attribute ids of the transform bindings the converting read rebuilds.
constexpr uint32_t kPositionAttribute = 1;
constexpr uint32_t kRotationAttribute = 2;
constexpr uint32_t kScaleAttribute = 3;
constexpr uint16_t kTransformBindingClassID = 4;

// Stored name (before version 5) and the name it has now, for the animator's own curves.
constexpr const char* kMotionToRootAttributes[][2] = {
    {"MotionT.x", "RootT.x"}, {"MotionT.y", "RootT.y"}, {"MotionT.z", "RootT.z"}, {"MotionQ.x", "RootQ.x"},
    {"MotionQ.y", "RootQ.y"}, {"MotionQ.z", "RootQ.z"}, {"MotionQ.w", "RootQ.w"},
};

template<class TransferFunction>
bool ReadField(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsConvertingReader)
        return transfer.DidReadLastField();
    else
        return TransferFunction::kIsReading;
}

// The room a stored muscle clip may ask for: its blob in memory is its stored bytes plus a little
// for pointers and alignment, so a size far past the bytes left is not reserved (the allocator
// then grows block by block as the blob is read).
template<class TransferFunction>
uint64_t ReservationFor(uint32_t storedSize, TransferFunction& transfer)
{
    if constexpr (requires { transfer.GetCachedReader().GetBytesLeft(); })
    {
        const uint64_t limit = transfer.GetCachedReader().GetBytesLeft() + sizeof(halvorn::ClipMuscleConstant) +
                               AnimationClip::kMuscleClipBlockSize;
        return storedSize <= limit ? storedSize : 0;
    }
    else
        return storedSize;
}

template<class TransferFunction>
bool StreamFailed(TransferFunction& transfer)
{
    if constexpr (requires { transfer.GetCachedReader().IsOutOfBounds(); })
        return transfer.GetCachedReader().IsOutOfBounds();
    else
        return false;
}
}

namespace
{
// A rotation or vector curve: its keys, then the path of its transform.
template<class Record, class TransferFunction>
void TransferTransformCurve(Record& record, TransferFunction& transfer)
{
    transfer.Transfer(record.curve, "curve");
    TransferInternedString(transfer, record.path, "path");
    transfer.Align();
}

// A float or object-reference curve: its keys, then the property it animates.
template<class Record, class TransferFunction>
void TransferPropertyCurve(Record& record, TransferFunction& transfer)
{
    transfer.Transfer(record.curve, "curve");
    TransferInternedString(transfer, record.attribute, "attribute");
    transfer.Align();
    TransferInternedString(transfer, record.path, "path");
    transfer.Align();
    transfer.Transfer(record.classID, "classID");
    transfer.Transfer(record.script, "script");
}
}

template<class TransferFunction>
void AnimationClip::QuaternionCurve::Transfer(TransferFunction& transfer)
{
    TransferTransformCurve(*this, transfer);
}

template<class TransferFunction>
void AnimationClip::Vector3Curve::Transfer(TransferFunction& transfer)
{
    TransferTransformCurve(*this, transfer);
}

template<class TransferFunction>
void AnimationClip::FloatCurve::Transfer(TransferFunction& transfer)
{
    TransferPropertyCurve(*this, transfer);
}

template<class TransferFunction>
void AnimationClip::PPtrKeyframe::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(time, "time");
    transfer.Transfer(value, "value");
}

template<class TransferFunction>
void AnimationClip::PPtrCurve::Transfer(TransferFunction& transfer)
{
    TransferPropertyCurve(*this, transfer);
}

template<class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(6);
    transfer.Transfer(m_Legacy, "m_Legacy");
    transfer.Transfer(m_Compressed, "m_Compressed", kNotEditable);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kNotEditable);
    transfer.Align();

    TransferRotationCurves(transfer);
    transfer.Transfer(m_EulerCurves, "m_EulerCurves", kHideInEditor);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kHideInEditor);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kHideInEditor);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kHideInEditor);
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kHideInEditor);
    float sampleRate = m_SampleRate;
    transfer.Transfer(sampleRate, "m_SampleRate");
    if (ReadField(transfer))
        SetSampleRate(sampleRate);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");

    if constexpr (TransferFunction::kIsConvertingReader)
        UpgradeStoredFields(transfer);

    TransferMuscleClip(transfer);
    transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    if constexpr (TransferFunction::kIsConvertingReader)
        RebuildGenericBindings();
    transfer.Transfer(m_Events, "m_Events", kHideInEditor);

    if constexpr (TransferFunction::kIsReading)
    {
        ValidateMuscleClipAfterRead(StreamFailed(transfer));
        OrderEventsAfterRead();
        InvalidateRange();
    }
}

template<class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    const bool dropCompressed = transfer.HasOption(kDropCompressedRotations);
    std::vector<QuaternionCurve> unusedRotations;
    std::vector<CompressedAnimationCurve> compressed;
    if (!m_Compressed)
    {
        transfer.Transfer(m_RotationCurves, "m_RotationCurves", kHideInEditor);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditor);
        return;
    }
    transfer.Transfer(unusedRotations, "m_RotationCurves", kHideInEditor);
    if (dropCompressed)
        return;
    if constexpr (TransferFunction::kIsWriting)
        CompressRotationCurves(compressed);
    transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditor);
    if (ReadField(transfer))
        DecompressRotationCurves(compressed);
}

template<class TransferFunction>
void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapper)
    {
        // The blob holds no references; a clip without one is not given one by the visit.
        return;
    }
    else if constexpr (TransferFunction::kIsTypeTreeBuilder)
    {
        uint32_t size = 0;
        transfer.Transfer(size, "m_MuscleClipSize");
        halvorn::memory::ChainedAllocator scratch(kMuscleClipBlockSize);
        halvorn::ClipMuscleConstant described;
        clip_blob_transfer::InitializeNewMuscleClip(described);
        clip_blob_transfer::TransferRecord(described, "m_MuscleClip", &scratch, transfer);
    }
    else
    {
        transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
        if (m_MuscleClip == nullptr)
        {
            m_MuscleClipAllocator.Reserve(ReservationFor(m_MuscleClipSize, transfer));
            void* memory = m_MuscleClipAllocator.Allocate(sizeof(halvorn::ClipMuscleConstant), 16);
            if (memory == nullptr)
            {
                ErrorStringF(GetInstanceID(), "Animation Clip %s: no memory for its muscle clip", GetName());
                return;
            }
            m_MuscleClip = new (memory) halvorn::ClipMuscleConstant;
            clip_blob_transfer::InitializeNewMuscleClip(*m_MuscleClip);
        }
        clip_blob_transfer::TransferRecord(*m_MuscleClip, "m_MuscleClip", &m_MuscleClipAllocator, transfer);
    }
}

template<class TransferFunction>
void AnimationClip::UpgradeStoredFields(TransferFunction& transfer)
{
    if (transfer.IsStoredVersionAtMost(4) && !IsHumanoidMotion())
        RenameMotionCurvesToRoot();
    if (transfer.IsStoredVersionAtMost(5))
    {
        int32_t animationType = 1;
        transfer.Transfer(animationType, "m_AnimationType");
        m_Legacy = animationType == 1;
    }
}

void AnimationClip::RenameMotionCurvesToRoot()
{
    for (FloatCurve& record : m_FloatCurves)
    {
        const char* attribute = record.attribute.GetText();
        if (record.classID != Animator::kClassID || attribute == nullptr)
            continue;
        for (const auto& names : kMotionToRootAttributes)
        {
            if (std::strcmp(attribute, names[0]) == 0)
            {
                record.attribute.SetText(names[1], MemoryLabel::String);
                break;
            }
        }
    }
}

// Older files carry no bindings: each transform's values (three of position or scale, four of
// rotation, led by the group's first component) and each value of the animator get one.
void AnimationClip::RebuildGenericBindings()
{
    if (m_MuscleClip == nullptr || m_MuscleClip->m_Clip.IsNull() || m_MuscleClip->m_Clip->m_Binding.IsNull())
        return;
    const halvorn::ValueArrayConstant& values = *m_MuscleClip->m_Clip->m_Binding;
    const uint32_t positionX = halvorn::GetValueNameId(halvorn::kPositionXValueName);
    const uint32_t quaternionX = halvorn::GetValueNameId(halvorn::kQuaternionXValueName);
    const uint32_t scaleX = halvorn::GetValueNameId(halvorn::kScaleXValueName);
    uint32_t i = 0;
    while (i < values.m_Count)
    {
        const halvorn::ValueConstant& value = values.m_ValueArray[i];
        GenericBinding binding;
        if (value.m_TypeID == positionX || value.m_TypeID == quaternionX || value.m_TypeID == scaleX)
        {
            binding.path = value.m_ID;
            binding.classID = kTransformBindingClassID;
            binding.attribute = value.m_TypeID == positionX     ? kPositionAttribute
                                : value.m_TypeID == quaternionX ? kRotationAttribute
                                                                : kScaleAttribute;
            i += value.m_TypeID == quaternionX ? 4 : 3;
        }
        else
        {
            binding.attribute = value.m_ID;
            binding.classID = static_cast<uint16_t>(Animator::kClassID);
            i += 1;
        }
        m_ClipBindingConstant.genericBindings.push_back(binding);
    }
}

// A muscle clip from a file indexes curves and typed arrays with its own numbers: one that does
// not hold together is dropped, so the clip plays from its editable curves instead.
void AnimationClip::ValidateMuscleClipAfterRead(bool streamFailed)
{
    if (m_MuscleClip == nullptr)
        return;
    const char* reason = nullptr;
    if (streamFailed)
        reason = "its stored data ends early";
    else if (!halvorn::ValidateClipMuscleConstant(*m_MuscleClip))
        reason = "its curves do not match its channels";
    else if (!m_MuscleClip->m_Clip.IsNull() && !m_MuscleClip->m_Clip->m_Binding.IsNull() &&
             !halvorn::ValidateValueArrayConstant(*m_MuscleClip->m_Clip->m_Binding))
        reason = "its values are not numbered in order";
    if (reason == nullptr)
        return;
    ErrorStringF(GetInstanceID(), "Animation Clip %s: the muscle clip is dropped because %s", GetName(), reason);
    ClearMuscleClip();
}

void AnimationClip::OrderEventsAfterRead()
{
    const auto earlier = [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; };
    if (std::is_sorted(m_Events.begin(), m_Events.end(), earlier))
        return;
    WarningStringF(GetInstanceID(), "Animation Clip %s has events out of time order; they are sorted", GetName());
    std::stable_sort(m_Events.begin(), m_Events.end(), earlier);
}

IMPLEMENT_OBJECT_TRANSFER(AnimationClip)
