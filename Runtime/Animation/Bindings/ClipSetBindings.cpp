/*
 * Merges the bindings of several clips into one set of value slots and gives each usable clip
 * tables from slots to its own curves. CreateClipSetBindings screens the clips, then BuildUnion
 * collects distinct bindings in a hash map, sorts them, numbers them per type and writes the
 * shared lists before the per-clip tables. That order is fixed: constancy is known after the last
 * clip, sorting depends on it, and the tables need the slot numbers. The controller variant adds
 * layer masks. A failed allocation unwinds through DestroyClipSetBindings, so partial results must
 * stay reachable from the result.
 */
#include "Runtime/Animation/Bindings/ClipSetBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/ClipSetBindingOrder.h"
#include "Runtime/Animation/Core/Clip.h"
#include "Runtime/Animation/Core/ClipSet.h"
#include "Runtime/Animation/Core/ControllerConstant.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Animation/Core/ValueNames.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"

#include <sparsehash/dense_hash_map>

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
using halvorn::ClipMuscleConstant;
using halvorn::ClipSetConstant;
using halvorn::memory::Allocator;

// Euler bindings carry 10 plus their rotation order as custom type.
constexpr int32_t kEulerOrderBase = 10;
constexpr int32_t kNoValueType = 10;
// The muscle clip's first channels are the motion curves.
constexpr int kMotionChannelCount = 7;

static_assert(sizeof(PPtr<Object>) == sizeof(int32_t), "the integer table is the clip's reference list itself");

// A distinct binding of the union while it is built.
struct UnionEntry
{
    int32_t type = kNoValueType;
    int32_t index = -1;
    ClipSetConstancy constancy = ClipSetConstancy::kNotSeen;
    // The first clip's channel, so a rotation is never constant together with an Euler rotation.
    uint32_t channel = 0;
    // Room for the widest run, a rotation's 4 floats; a position, scale or Euler run uses the
    // first 3.
    float constants[4] = {};
};

typedef google::dense_hash_map<GenericBinding, UnionEntry, ClipSetBindingHash, ClipSetBindingEqual> UnionMap;

bool IsTransform(const GenericBinding& binding)
{
    return binding.classID == Transform::kClassID;
}

// How many sampled curves the binding occupies in its clip.
uint32_t CurveCount(const GenericBinding& binding)
{
    if (!IsTransform(binding))
        return 1;
    switch (binding.attribute)
    {
    case kPositionChannel:
    case kScaleChannel:
    case kEulerChannel: return 3;
    case kRotationChannel: return 4;
    default: return 1;
    }
}

// Bindings name no curve positions themselves: a binding starts where the runs before it end.
// Position, rotation and scale occupy 3 + 4 + 3 = 10 curves, so the next binding starts at 10.
uint32_t CurveRunTotal(const std::vector<GenericBinding>& bindings)
{
    uint32_t total = 0;
    for (const GenericBinding& binding : bindings)
        total += CurveCount(binding);
    return total;
}

// The compiled clip, or null when the clip adds nothing: no clip, no muscle clip, or curves the
// tables cannot index (refused with an error).
const halvorn::Clip* UsableClip(AnimationClip* clip)
{
    const ClipMuscleConstant* muscleClip = clip != nullptr ? clip->GetMuscleClip() : nullptr;
    if (muscleClip == nullptr || muscleClip->m_Clip.IsNull())
        return nullptr;
    const halvorn::Clip& compiled = *muscleClip->m_Clip;
    const uint32_t curves = halvorn::GetClipCurveCount(compiled);
    // With 32767 curves the last start position is 32766, which still fits int16_t in
    // FillClipTables.
    if (curves > kMaxClipSetCurvesPerClip)
    {
        ErrorStringF(clip->GetInstanceID(),
                     "Animation Clip '%s' has %u curves, more than the %u a controller can bind; it is left out",
                     clip->GetName(), curves, kMaxClipSetCurvesPerClip);
        return nullptr;
    }
    // More bound curves than held ones would send the running sums in AddClipToUnion and
    // FillClipTables past the clip's data. Fewer is accepted; the clip may hold curves no generic
    // binding names.
    const uint32_t named = CurveRunTotal(clip->GetBindingConstant().genericBindings);
    if (named > curves)
    {
        ErrorStringF(clip->GetInstanceID(), "Animation Clip '%s' binds %u curves but holds %u; it is left out",
                     clip->GetName(), named, curves);
        return nullptr;
    }
    return &compiled;
}

// Moves from not seen to constant to animated and never back, so an animated entry stays so
// whatever later clips hold. Clips without the binding do not get here and do not count against
// it: (0, 1, 0) in two clips and nothing in a third remains constant, while (0, 2, 0) in the third
// makes it animated.
void MergeConstancy(UnionEntry& entry, const GenericBinding& binding, const float* values, uint32_t count)
{
    if (entry.constancy == ClipSetConstancy::kNotSeen)
    {
        entry.constancy = ClipSetConstancy::kConstant;
        entry.channel = binding.attribute;
        std::memcpy(entry.constants, values, count * sizeof(float));
    }
    else if (entry.constancy == ClipSetConstancy::kConstant &&
             (entry.channel != binding.attribute || std::memcmp(entry.constants, values, count * sizeof(float)) != 0))
    {
        // memcmp compares bits, so 0.0 against -0.0 lands here as a difference. The channel test
        // comes first, because Euler and quaternion runs differ in length and meaning.
        entry.constancy = ClipSetConstancy::kAnimated;
    }
}

// Adds the clip's bindings; transform channels whose curves lie in the clip's constant part are
// constant in it.
void AddClipToUnion(UnionMap& map, const halvorn::Clip& clip, const std::vector<GenericBinding>& bindings)
{
    // Curve numbers run through the streamed, then the dense, then the constant part. With 10
    // varying curves, a position binding starting at 12 reads constants 2 to 4.
    const uint32_t varying = clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount;
    uint32_t sum = 0;
    for (const GenericBinding& binding : bindings)
    {
        // For a binding already present, insert returns the existing entry and keeps the first
        // key, so a rotation slot keeps the attribute of whichever form came first. The reference
        // is good until the next insert, which may rehash.
        UnionEntry& entry = map.insert(UnionMap::value_type(binding, UnionEntry())).first->second;
        const uint32_t count = CurveCount(binding);
        // Values other than transform channels count as animated even when their curves are
        // constant, which keeps them out of the constant lists.
        if (IsTransform(binding) && sum >= varying)
            MergeConstancy(entry, binding, clip.m_ConstantClip.data.Get() + (sum - varying), count);
        else
            entry.constancy = ClipSetConstancy::kAnimated;
        sum += count;
    }
}

struct SortedEntry
{
    // Both point into the map's storage, so nothing may be inserted while these are in use.
    const GenericBinding* key;
    UnionEntry* entry;
};

// Value counts per type as the classification hands them out.
struct TypeCounts
{
    int32_t floats = 0, ints = 0, positions = 0, quaternions = 0, scales = 0;
};

// Numbers each type from 0 in call order, so calls must follow the sorted order. Position, float,
// position get position 0, float 0, position 1; an entry without a value type gets index -1. As
// animated channels sort first, their indices are below those of the constant ones of the same
// type.
void Classify(const GenericBinding& key, UnionEntry& entry, TypeCounts& counts)
{
    using namespace halvorn;
    int32_t* counter = nullptr;
    if (IsTransform(key))
    {
        switch (key.attribute)
        {
        case kPositionChannel:
            entry.type = kPositionValueType;
            counter = &counts.positions;
            break;
        case kScaleChannel:
            entry.type = kScaleValueType;
            counter = &counts.scales;
            break;
        case kRotationChannel:
        case kEulerChannel:
            entry.type = kQuaternionValueType;
            counter = &counts.quaternions;
            break;
        default: entry.type = kNoValueType; break;
        }
    }
    else if (key.isPPtrCurve != 0)
    {
        entry.type = kIntValueType;
        counter = &counts.ints;
    }
    else if (key.classID == AnimationBindingRegistry::kAnimatorClassID &&
             key.customType == AnimationBindingRegistry::kHumanBindingType)
    {
        // The human pose carries these, not the value array.
        entry.type = kNoValueType;
    }
    else
    {
        entry.type = kFloatValueType;
        counter = &counts.floats;
    }
    entry.index = counter != nullptr ? (*counter)++ : -1;
}

template<class T>
bool AllocateArray(Allocator& allocator, T*& field, uint64_t count, uint64_t alignment)
{
    field = nullptr;
    if (count == 0)
        return true;
    field = static_cast<T*>(allocator.Allocate(count * sizeof(T), alignment));
    return field != nullptr;
}

// The lists of the result in sorted order, and the clip set's value description.
bool FillBindings(ClipSetBindings& result, const dynamic_array<SortedEntry>& sorted, const TypeCounts& counts,
                  Allocator& allocator)
{
    uint64_t transforms = 0, constants = 0;
    for (const SortedEntry& item : sorted)
    {
        if (IsTransform(*item.key) && item.entry->type != kNoValueType)
        {
            ++transforms;
            if (item.entry->constancy != ClipSetConstancy::kAnimated)
                constants += CurveCount(*item.key);
        }
    }
    if (!AllocateArray(allocator, result.m_GenericBindings, counts.floats, 8) ||
        !AllocateArray(allocator, result.m_ObjectReferenceBindings, counts.ints, 8) ||
        !AllocateArray(allocator, result.m_TransformChannels, transforms, 4) ||
        !AllocateArray(allocator, result.m_ConstantValues, constants, 4))
        return false;
    const uint64_t valueCount = uint64_t(counts.floats) + counts.ints + transforms;
    halvorn::ValueArrayConstant* values =
        halvorn::CreateValueArrayConstant(halvorn::kFloatValueType, uint32_t(valueCount), allocator);
    if (values == nullptr)
        return false;
    result.m_ClipSet->m_Values = values;

    // The value description is laid out as floats, integers, transforms. With 2 floats, 1 integer
    // and 3 transforms they start at 0, 2 and 3. Transforms last, and constant ones last among
    // them, lets a user of the set drop trailing constant channels by taking fewer values.
    halvorn::ValueConstant* floatEntries = values->m_ValueArray.Get();
    halvorn::ValueConstant* intEntries = floatEntries + counts.floats;
    halvorn::ValueConstant* transformEntries = intEntries + counts.ints;
    for (const SortedEntry& item : sorted)
    {
        const GenericBinding& key = *item.key;
        const UnionEntry& entry = *item.entry;
        if (entry.type == halvorn::kFloatValueType)
        {
            // The allocator returned raw memory, so the binding is constructed in place. The slot
            // m_GenericCount equals entry.index here, because Classify walked the same order.
            new (&result.m_GenericBindings[result.m_GenericCount]) GenericBinding(key);
            floatEntries[result.m_GenericCount++] = {key.attribute, 0, halvorn::kFloatValueType, uint32_t(entry.index)};
        }
        else if (entry.type == halvorn::kIntValueType)
        {
            new (&result.m_ObjectReferenceBindings[result.m_ObjectReferenceCount]) GenericBinding(key);
            intEntries[result.m_ObjectReferenceCount++] = {key.attribute, 0, halvorn::kIntValueType,
                                                           uint32_t(entry.index)};
        }
        else if (IsTransform(key) && entry.type != kNoValueType)
        {
            // A transform value is identified by its path, which PassesSkeletonMask compares with
            // the mask's path hashes; floats and integers above carry the attribute instead.
            transformEntries[result.m_TransformCount] = {key.path, 0, uint32_t(entry.type), uint32_t(entry.index)};
            result.m_TransformChannels[result.m_TransformCount++] = {key.path, key.attribute};
            if (entry.constancy == ClipSetConstancy::kAnimated)
            {
                // Animated transforms all precede constant ones, so the last assignment leaves the
                // length of the leading animated run.
                result.m_AnimatedTransformCount = result.m_TransformCount;
                continue;
            }
            const uint32_t count = CurveCount(key);
            // Runs are packed without gaps: a constant position, then a rotation, take offsets 0
            // to 2 and 3 to 6.
            std::memcpy(result.m_ConstantValues + result.m_ConstantValueCount, entry.constants, count * sizeof(float));
            result.m_ConstantValueCount += count;
        }
    }
    return true;
}

// The failed flag is shared across a series of calls: after one failure the rest allocate nothing,
// and the caller tests once. A count of 0 gives null without setting it.
int16_t* NewTable(Allocator& allocator, int32_t count, int16_t fill, bool& failed)
{
    if (count == 0 || failed)
        return nullptr;
    int16_t* table = static_cast<int16_t*>(allocator.Allocate(uint64_t(count) * sizeof(int16_t), 2));
    if (table == nullptr)
    {
        failed = true;
        return nullptr;
    }
    std::fill_n(table, count, fill);
    return table;
}

// The clip's index tables: where in its sampled curves each value finds its data, and how many of
// its curves have to be sampled at all.
bool FillClipTables(halvorn::ClipSetClip& clipEntry, const UnionMap& map, const TypeCounts& counts,
                    Allocator& allocator)
{
    bool failed = false;
    int16_t* positions = NewTable(allocator, counts.positions, -1, failed);
    int16_t* quaternions = NewTable(allocator, counts.quaternions, -1, failed);
    // Each rotation slot has an entry in both tables, as one clip may drive it with Euler angles
    // and another with a quaternion; -1 in a table says this clip has no curve of that form.
    int16_t* eulers = NewTable(allocator, counts.quaternions, -1, failed);
    int16_t* orders = NewTable(allocator, counts.quaternions, 0, failed);
    int16_t* scales = NewTable(allocator, counts.scales, -1, failed);
    int16_t* floats = NewTable(allocator, counts.floats, -1, failed);
    int16_t* ints = NewTable(allocator, counts.ints, -1, failed);
    halvorn::ValueArrayBindingTables& tables = clipEntry.m_Tables;
    // Stored before the failure test, so tables that were allocated stay attached to the clip set
    // when the caller destroys it.
    tables.m_PositionIndices = positions;
    tables.m_QuaternionIndices = quaternions;
    tables.m_EulerIndices = eulers;
    tables.m_RotationOrders = orders;
    tables.m_ScaleIndices = scales;
    tables.m_FloatIndices = floats;
    tables.m_IntIndices = ints;
    if (failed)
        return false;

    uint32_t sum = 0, animatedEnd = 0;
    for (const GenericBinding& binding : clipEntry.m_Clip->GetBindingConstant().genericBindings)
    {
        // The lookup finds an entry, because only usable clips come here and AddClipToUnion
        // inserted these same bindings.
        const UnionEntry& entry = map.find(binding)->second;
        const int16_t at = int16_t(sum);
        const int32_t i = entry.index;
        switch (entry.type)
        {
        case halvorn::kPositionValueType: positions[i] = at; break;
        case halvorn::kScaleValueType: scales[i] = at; break;
        case halvorn::kFloatValueType: floats[i] = at; break;
        case halvorn::kIntValueType: ints[i] = at; break;
        case halvorn::kQuaternionValueType:
            if (binding.attribute == kRotationChannel)
                quaternions[i] = at;
            else
            {
                eulers[i] = at;
                // A custom type of 14 gives rotation order 4.
                orders[i] = int16_t(binding.customType - kEulerOrderBase);
            }
            break;
        default: break;
        }
        sum += CurveCount(binding);
        // Constancy is that of the whole set: a curve constant in this clip but different in
        // another must be sampled here too. With an animated position at 0 to 2 and a set-wide
        // constant scale at 3 to 5, animatedEnd stays 3.
        if (entry.constancy == ClipSetConstancy::kAnimated)
            animatedEnd = sum;
    }
    uint32_t muscleEnd = 0;
    for (const int32_t curve : clipEntry.m_Clip->GetMuscleClip()->m_IndexArray)
        if (curve >= 0)
            muscleEnd = std::max(muscleEnd, uint32_t(curve) + 1);
    // The count describes a prefix of the curves, so it must reach past the last one needed by
    // either use. With animatedEnd 3 and a muscle channel on curve 4, muscleEnd is 5 and 5 curves
    // are sampled.
    clipEntry.m_BoundCurveCount = std::max(animatedEnd, muscleEnd);
    return true;
}

void LinkControllerValues(const ClipSetBindings& result, const halvorn::ValueArrayConstant* controllerValues)
{
    for (uint64_t i = 0; controllerValues != nullptr && i < result.m_GenericCount; ++i)
    {
        const GenericBinding& binding = result.m_GenericBindings[i];
        if (binding.classID != AnimationBindingRegistry::kAnimatorClassID)
            continue;
        // Covers float slots alone. The write below stays in bounds because the clip set was
        // created with the controller's value count.
        const int32_t at = halvorn::FindValueIndex(controllerValues, binding.attribute);
        if (at >= 0)
            result.m_ClipSet->m_ControllerValueIndices[at] = int32_t(i);
    }
}

int32_t FindGravityWeightIndex(const halvorn::ValueArrayConstant* values)
{
    const int32_t at = halvorn::FindValueIndex(values, halvorn::GetValueNameId(halvorn::kGravityWeightValueName));
    // The position found in the description is not the slot: the result is that entry's index
    // within its own type.
    return at >= 0 ? int32_t(values->m_ValueArray[at].m_Index) : -1;
}

bool BuildUnion(ClipSetBindings& result, const dynamic_array<const halvorn::Clip*>& usable,
                const halvorn::ValueArrayConstant* controllerValues, Allocator& allocator)
{
    ClipSetConstant& clipSet = *result.m_ClipSet;
    UnionMap map(32);
    GenericBinding emptyKey;
    emptyKey.path = 0xFFFFFFFFu;
    emptyKey.attribute = 0xFFFFFFFFu;
    // dense_hash_map needs its empty key before the first insert, and no inserted binding may
    // compare equal to it.
    map.set_empty_key(emptyKey);
    for (uint32_t i = 0; i < clipSet.m_ClipCount; ++i)
        if (usable[i] != nullptr)
            AddClipToUnion(map, *usable[i], clipSet.m_Clips[i].m_Clip->GetBindingConstant().genericBindings);

    dynamic_array<SortedEntry> sorted(MemoryLabel::DynamicArray);
    sorted.reserve(map.size());
    for (UnionMap::iterator it = map.begin(); it != map.end(); ++it)
        sorted.push_back({&it->first, &it->second});
    std::sort(sorted.begin(), sorted.end(), [](const SortedEntry& a, const SortedEntry& b) {
        return ClipSetBindingPrecedes(*a.key, a.entry->constancy, *b.key, b.entry->constancy);
    });
    TypeCounts counts;
    for (const SortedEntry& item : sorted)
        Classify(*item.key, *item.entry, counts);
    if (!FillBindings(result, sorted, counts, allocator))
        return false;
    for (uint32_t i = 0; i < clipSet.m_ClipCount; ++i)
        if (usable[i] != nullptr && !FillClipTables(clipSet.m_Clips[i], map, counts, allocator))
            return false;
    LinkControllerValues(result, controllerValues);
    clipSet.m_GravityWeightIndex = FindGravityWeightIndex(clipSet.m_Values);
    return true;
}

// Per value: a float always passes a layer's skeleton mask; another value passes when its id is 0
// or names a mask element of positive weight.
bool PassesSkeletonMask(const halvorn::ValueConstant& value, const halvorn::SkeletonMask& mask)
{
    if (value.m_Type == halvorn::kFloatValueType || value.m_ID == 0)
        return true;
    for (uint32_t i = 0; i < mask.m_Count; ++i)
        if (mask.m_Data[i].m_PathHash == value.m_ID && mask.m_Data[i].m_Weight > 0.0f)
            return true;
    return false;
}

// m_Index counts within the value's type, so the type picks the flag array. Null comes back for an
// index beyond that array or a type without one, and the caller then writes nothing.
bool* MaskFlagOf(halvorn::ValueArrayMask& mask, const halvorn::ValueConstant& value)
{
    using namespace halvorn;
    const auto at = [&](uint32_t count, OffsetPtr<bool>& flags) {
        return value.m_Index < count ? flags.Get() + value.m_Index : nullptr;
    };
    switch (value.m_Type)
    {
    case kIntValueType: return at(mask.m_IntCount, mask.m_IntValues);
    case kFloatValueType: return at(mask.m_FloatCount, mask.m_FloatValues);
    case kPositionValueType: return at(mask.m_PositionCount, mask.m_PositionValues);
    case kQuaternionValueType: return at(mask.m_QuaternionCount, mask.m_QuaternionValues);
    case kScaleValueType: return at(mask.m_ScaleCount, mask.m_ScaleValues);
    default: return nullptr;
    }
}

bool BuildLayerMasks(ClipSetConstant& clipSet, const halvorn::ControllerConstant& controller, Allocator& allocator)
{
    if (clipSet.m_Values == nullptr)
        return true;
    const halvorn::ValueArrayConstant& values = *clipSet.m_Values;
    for (uint32_t layer = 0; layer < clipSet.m_LayerCount && layer < controller.m_LayerCount; ++layer)
    {
        halvorn::ValueArrayMask* mask = halvorn::CreateValueArrayMask(values, allocator);
        if (mask == nullptr)
            return false;
        clipSet.m_LayerMasks[layer] = mask;
        const halvorn::LayerConstant* constant = controller.m_LayerArray[layer].Get();
        const halvorn::SkeletonMask* skeletonMask = constant != nullptr ? constant->m_SkeletonMask.Get() : nullptr;
        for (uint32_t i = 0; i < values.m_Count; ++i)
        {
            const halvorn::ValueConstant& value = values.m_ValueArray[i];
            // No mask, or an empty one, lets all values of the layer through.
            if (bool* flag = MaskFlagOf(*mask, value))
                *flag =
                    skeletonMask == nullptr || skeletonMask->m_Count == 0 || PassesSkeletonMask(value, *skeletonMask);
        }
    }
    return true;
}
}

ClipSetBindings* CreateClipSetBindings(AnimationClip* const* clips, uint32_t clipCount, uint32_t layerCount,
                                       const halvorn::ValueArrayConstant* controllerValues, Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ClipSetBindings), 8);
    if (memory == nullptr)
        return nullptr;
    // Value-initialised, so the lists are null and the counts 0 if creation fails before they are
    // filled.
    ClipSetBindings* result = new (memory) ClipSetBindings{};
    result->m_ClipSet = halvorn::CreateClipSetConstant(
        clipCount, layerCount, controllerValues != nullptr ? controllerValues->m_Count : 0, allocator);
    if (result->m_ClipSet == nullptr)
    {
        DestroyClipSetBindings(result, allocator);
        return nullptr;
    }
    ClipSetConstant& clipSet = *result->m_ClipSet;
    clipSet.m_BindingStage = 4;
    dynamic_array<const halvorn::Clip*> usable(MemoryLabel::TempAlloc);
    usable.resize_uninitialized(clipCount);
    for (uint32_t i = 0; i < clipCount; ++i)
    {
        halvorn::ClipSetClip& entry = clipSet.m_Clips[i];
        // The clip is recorded even when unusable, which keeps entry i matched to clips[i]; such
        // an entry gets no tables.
        entry.m_Clip = clips[i];
        usable[i] = UsableClip(clips[i]);
        if (usable[i] == nullptr)
            continue;
        const std::vector<PPtr<Object>>& references = clips[i]->GetBindingConstant().pptrCurveMapping;
        // Points into the clip's own reference list rather than copying it, so that list must
        // outlive the set and must not be reallocated meanwhile.
        entry.m_Tables.m_IntTable = references.empty() ? nullptr : reinterpret_cast<const int32_t*>(references.data());
        const int32_t* channels = clips[i]->GetMuscleClip()->m_IndexArray;
        if (std::any_of(channels, channels + kMotionChannelCount, [](int32_t curve) { return curve != -1; }))
            clipSet.m_HasRootMotion = true;
    }
    if (!BuildUnion(*result, usable, controllerValues, allocator))
    {
        DestroyClipSetBindings(result, allocator);
        return nullptr;
    }
    return result;
}

ClipSetBindings* CreateClipSetBindingsForController(const halvorn::ControllerConstant* controller,
                                                    const PPtr<AnimationClip>* clips, uint32_t clipCount,
                                                    Allocator& allocator)
{
    if (controller == nullptr)
        return nullptr;
    dynamic_array<AnimationClip*> resolved(MemoryLabel::DynamicArray);
    resolved.reserve(clipCount);
    // References that resolve to null are kept in place: UsableClip drops them, and clip numbers
    // stay aligned.
    for (uint32_t i = 0; i < clipCount; ++i)
        resolved.push_back(clips[i].Deref());
    ClipSetBindings* result = CreateClipSetBindings(resolved.data(), clipCount, controller->m_LayerCount,
                                                    controller->m_Values.Get(), allocator);
    if (result != nullptr && !BuildLayerMasks(*result->m_ClipSet, *controller, allocator))
    {
        DestroyClipSetBindings(result, allocator);
        return nullptr;
    }
    return result;
}

ClipSetBindings* CreateClipSetBindingsForClips(AnimationClip* const* clips, uint32_t clipCount, Allocator& allocator)
{
    return CreateClipSetBindings(clips, clipCount, 1, nullptr, allocator);
}

void DestroyClipSetBindings(ClipSetBindings* bindings, Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // Also used on half-built results, where some fields are still null. The allocator must be the
    // one the set was created with, and the record goes last since its fields are read until then.
    allocator.Deallocate(bindings->m_GenericBindings);
    allocator.Deallocate(bindings->m_ObjectReferenceBindings);
    allocator.Deallocate(bindings->m_TransformChannels);
    allocator.Deallocate(bindings->m_ConstantValues);
    halvorn::DestroyClipSetConstant(bindings->m_ClipSet, allocator);
    allocator.Deallocate(bindings);
}
