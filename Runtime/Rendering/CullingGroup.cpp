/*
 * Tests script-supplied bounding spheres against a camera's planes and against distance bands, and
 * reports the spheres whose state changed. Each group keeps one state byte per sphere, with a
 * visible bit and a band number, plus the byte last reported. UpdateCullingGroups captures the
 * groups on the main thread, splits their spheres evenly into job slices, waits for the jobs and
 * then sends events for the groups that target the camera. One fence covers the jobs of all
 * groups, so code that replaces the buffers or counts they use must sync it first.
 */
#include "Runtime/Rendering/CullingGroup.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/JobRanges.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"

#include <algorithm>

namespace
{
// Main thread only, as is every use of culling groups.
dynamic_array<CullingGroup*>& Groups()
{
    static dynamic_array<CullingGroup*> groups(MemoryLabel::Culling);
    return groups;
}

JobFence& GroupFence()
{
    static JobFence fence;
    return fence;
}

constexpr ScriptingGCHandle kNoHandle = 0;
constexpr int64_t kMinimumSpheresPerSlice = 256;

// The values are bits: visibility is 1 and bands is 2, so GetMode can mask one out and the slice
// job can test for bands alone.
enum CullingGroupMode
{
    kModeNone = 0,
    kModeVisibility = 1,
    kModeBands = 2,
    kModeVisibilityAndBands = 3,
};

int32_t InstanceIDOf(const Camera* camera)
{
    return camera != nullptr ? camera->GetInstanceID() : 0;
}
}

// What the culling jobs read and write of a group, captured on the main thread.
struct CullingGroupJobAccess
{
    const Vector4f* spheres;
    uint8_t* states;
    int32_t mode;
    Vector3f referencePoint;
    const Vector4f* thresholds;
    int32_t bandCount;
    bool keepBeyondLastBand;

    static CullingGroupJobAccess Capture(CullingGroup& group, const Camera* camera)
    {
        // The mode and reference point are worked out here because they look up the camera's ID
        // and a transform, which belongs on the main thread.
        return CullingGroupJobAccess{group.m_Spheres,           group.m_States.data(),         group.GetMode(camera),
                                     group.GetReferencePoint(), group.m_BandThresholds.data(), group.m_BandCount,
                                     group.m_KeepBeyondLastBand};
    }
};

namespace
{
// A run of consecutive spheres of one group that falls into one slice. Pieces do not overlap, so
// slices write separate state bytes without locking.
struct SpherePiece
{
    int32_t group;
    int32_t start;
    int32_t count;
};

// Owns copies of the planes and the two arrays, so the jobs do not depend on the culling
// parameters staying alive. FreeCullingGroupJob releases it.
struct CullingGroupJobData
{
    Plane planes[kMaxCullingPlanes];
    int32_t planeCount = 0;
    CullingGroupJobAccess* groups = nullptr;
    SpherePiece* pieces = nullptr;
    // Slice s holds pieces [sliceStart[s], sliceStart[s + 1]).
    int32_t sliceStart[kMaxJobSlices + 1] = {};
};

void CullingGroupVisibility(const CullingGroupJobData& data, const CullingGroupJobAccess& group, int32_t start,
                            int32_t count)
{
    for (int32_t i = start; i < start + count; ++i)
    {
        const Vector4f& sphere = group.spheres[i];
        const Vector3f center(sphere.x, sphere.y, sphere.z);
        bool visible = true;
        // A sphere fails only when it lies wholly behind a plane. With radius 3, a signed distance
        // of -2 passes and -4 fails; exactly -3 still counts as visible. With no planes every
        // sphere is visible.
        for (int32_t p = 0; p < data.planeCount && visible; ++p)
            visible = Dot(data.planes[p].normal, center) + data.planes[p].distance >= -sphere.w;
        // Only the visible bit changes, so a band number written earlier in the same slice
        // survives.
        group.states[i] = visible ? static_cast<uint8_t>(group.states[i] | CullingGroup::kVisibleBit)
                                  : static_cast<uint8_t>(group.states[i] & ~CullingGroup::kVisibleBit);
    }
}

// The band is the number of thresholds that the value exceeds. Distances 10 and 20 are stored as
// 100 and 400, so a value of 200 gives band 1 and 500 gives band 2, beyond the last. The
// comparison is strict: exactly 100 stays in band 0.
int32_t CountExceeded(const CullingGroupJobAccess& group, float v)
{
    int32_t band = 0;
    for (int32_t t = 0; t < group.bandCount; ++t)
        band += v > group.thresholds[t].x ? 1 : 0;
    return band;
}

void CullingGroupDistanceBands(const CullingGroupJobAccess& group, int32_t start, int32_t count)
{
    const Vector3f& reference = group.referencePoint;
    int32_t i = start;
    const int32_t end = start + count;
    // Four spheres at a time: each threshold holds its value in four lanes.
    for (; i + 4 <= end; i += 4)
    {
        float v[4];
        for (int lane = 0; lane < 4; ++lane)
        {
            const Vector4f& sphere = group.spheres[i + lane];
            // Squared centre distance less squared radius, which avoids a square root. It is
            // negative when the reference point is inside the sphere, and that always gives band 0
            // because thresholds are squares.
            v[lane] = SqrMagnitude(Vector3f(sphere.x, sphere.y, sphere.z) - reference) - sphere.w * sphere.w;
        }
        int32_t bands[4] = {0, 0, 0, 0};
        for (int32_t t = 0; t < group.bandCount; ++t)
        {
            const Vector4f& threshold = group.thresholds[t];
            bands[0] += v[0] > threshold.x ? 1 : 0;
            bands[1] += v[1] > threshold.y ? 1 : 0;
            bands[2] += v[2] > threshold.z ? 1 : 0;
            bands[3] += v[3] > threshold.w ? 1 : 0;
        }
        // The whole byte is replaced, which also clears the visible bit. In the combined mode the
        // visibility test must therefore run after this.
        for (int lane = 0; lane < 4; ++lane)
            group.states[i + lane] = static_cast<uint8_t>(bands[lane]);
    }
    // Takes the up to three spheres left over: a piece of 10 is two rounds of four and two spheres
    // here.
    for (; i < end; ++i)
    {
        const Vector4f& sphere = group.spheres[i];
        const float v = SqrMagnitude(Vector3f(sphere.x, sphere.y, sphere.z) - reference) - sphere.w * sphere.w;
        group.states[i] = static_cast<uint8_t>(CountExceeded(group, v));
    }
}

void CullCullingGroupSlice(void* userData, unsigned slice)
{
    const CullingGroupJobData& data = *static_cast<const CullingGroupJobData*>(userData);
    for (int32_t p = data.sliceStart[slice]; p < data.sliceStart[slice + 1]; ++p)
    {
        const SpherePiece& piece = data.pieces[p];
        const CullingGroupJobAccess& group = data.groups[piece.group];
        switch (group.mode)
        {
        case kModeNone:
            // The group does not belong to this camera and has no bands, so its spheres just lose
            // the visible bit.
            for (int32_t i = piece.start; i < piece.start + piece.count; ++i)
                group.states[i] = static_cast<uint8_t>(group.states[i] & ~CullingGroup::kVisibleBit);
            break;
        case kModeVisibility: CullingGroupVisibility(data, group, piece.start, piece.count); break;
        case kModeBands: CullingGroupDistanceBands(group, piece.start, piece.count); break;
        default:
            CullingGroupDistanceBands(group, piece.start, piece.count);
            CullingGroupVisibility(data, group, piece.start, piece.count);
            break;
        }
        // A group without bands culls visibility only: no sphere is beyond a band.
        if (!group.keepBeyondLastBand && group.bandCount > 0 && (group.mode & kModeBands) != 0)
        {
            // A band number equal to the band count means that every threshold was exceeded. Such
            // a sphere loses its visible bit but keeps the band number, so a change of band can
            // still be reported.
            for (int32_t i = piece.start; i < piece.start + piece.count; ++i)
                if ((group.states[i] & CullingGroup::kBandMask) >= group.bandCount)
                    group.states[i] = static_cast<uint8_t>(group.states[i] & ~CullingGroup::kVisibleBit);
        }
    }
}

// The two arrays are raw allocations that the struct's destructor does not free, and their
// addresses are read from the struct, so they go first.
void FreeCullingGroupJob(void* userData)
{
    auto* data = static_cast<CullingGroupJobData*>(userData);
    KS_FREE(data->groups, MemoryLabel::TempJobAlloc);
    KS_FREE(data->pieces, MemoryLabel::TempJobAlloc);
    KS_DELETE(data, MemoryLabel::TempJobAlloc);
}
}

CullingGroup::CullingGroup(ScriptingObjectPtr scriptObject)
    : m_ScriptObject(scriptObject != nullptr ? ScriptingGCHandleNew(scriptObject, GCHandleKind::kNormal) : kNoHandle),
      m_RegistryIndex(-1),
      m_TargetCamera(0),
      m_Spheres(nullptr),
      m_SphereCount(0),
      m_States(MemoryLabel::Culling),
      m_PreviousStates(MemoryLabel::Culling),
      m_ReferencePoint(0, 0, 0),
      m_ReferenceTransform(0),
      m_BandThresholds(MemoryLabel::Culling),
      m_BandCount(0),
      m_KeepBeyondLastBand(false),
      m_SecondHandle(kNoHandle)
{
    CullingGroupRegistry::Add(*this);
}

CullingGroup::~CullingGroup()
{
    // Culling jobs may still be reading the spheres and writing the state bytes.
    SyncFence(CullingGroupRegistry::GetFence());
    // Comes after the sync, and takes the group out of the registry so that no later cull captures
    // it.
    CullingGroupRegistry::Remove(*this);
    if (m_ScriptObject != kNoHandle)
        ScriptingGCHandleFree(m_ScriptObject);
    if (m_SecondHandle != kNoHandle)
        ScriptingGCHandleFree(m_SecondHandle);
}

ScriptingObjectPtr CullingGroup::GetScriptObject() const
{
    return m_ScriptObject != kNoHandle ? ScriptingGCHandleGetTarget(m_ScriptObject) : nullptr;
}

void CullingGroup::SetTargetCamera(const Camera* camera)
{
    m_TargetCamera = InstanceIDOf(camera);
}

// Keeps the caller's pointer instead of copying the spheres, so the array must stay alive and in
// place until it is replaced or the group is destroyed. A null array is accepted only with a count
// of 0. A refused call leaves the group as it was.
bool CullingGroup::SetBoundingSpheres(const Vector4f* spheres, int32_t arrayLength, int32_t count)
{
    if (spheres == nullptr)
        arrayLength = 0;
    if (arrayLength < 0 || count < 0 || count > arrayLength)
    {
        ErrorStringF(0, "Culling group sphere count %d is not within the array's %d spheres.", count, arrayLength);
        return false;
    }
    // Running jobs hold the old sphere pointer and the address of the state buffer, which the
    // resize may move.
    SyncFence(CullingGroupRegistry::GetFence());
    m_Spheres = spheres;
    // Sized to the whole array and not to the count, so SetBoundingSphereCount can later grow up
    // to the array length without reallocating.
    m_States.resize_uninitialized(static_cast<size_t>(arrayLength));
    m_PreviousStates.resize_uninitialized(static_cast<size_t>(arrayLength));
    std::fill(m_States.begin(), m_States.end(), uint8_t(0));
    // Both buffers restart at zero, which means hidden and in band 0. Spheres that are then found
    // visible or farther away count as changes and raise events.
    std::fill(m_PreviousStates.begin(), m_PreviousStates.end(), uint8_t(0));
    m_SphereCount = count;
    return true;
}

// Changes only how many spheres are culled and keeps the stored states. With an array of 100, the
// count may go from 40 to 80, but 101 is refused.
bool CullingGroup::SetBoundingSphereCount(int32_t count)
{
    if (count < 0 || static_cast<size_t>(count) > m_States.size())
    {
        ErrorStringF(0, "Culling group sphere count %d is not within the array's %d spheres.", count,
                     static_cast<int>(m_States.size()));
        return false;
    }
    SyncFence(CullingGroupRegistry::GetFence());
    m_SphereCount = count;
    return true;
}

bool CullingGroup::SetBoundingDistances(const float* distances, int32_t arrayLength, int32_t count)
{
    if (distances == nullptr)
        arrayLength = 0;
    if (arrayLength < 0 || count < 0 || count > arrayLength || count > kMaxBands)
    {
        ErrorStringF(0, "Culling group band count %d is not within the array's %d distances (at most %d).", count,
                     arrayLength, kMaxBands);
        return false;
    }
    SyncFence(CullingGroupRegistry::GetFence());
    m_BandThresholds.resize_uninitialized(static_cast<size_t>(count));
    for (int32_t t = 0; t < count; ++t)
    {
        // Squared once here to match the squared values in the jobs, and repeated in four lanes
        // for the loop that takes four spheres at a time. An infinite distance stays infinite, so
        // no finite value lies beyond that band.
        const float squared = distances[t] * distances[t];
        m_BandThresholds[t] = Vector4f(squared, squared, squared, squared);
    }
    m_BandCount = count;
    return true;
}

Vector3f CullingGroup::GetReferencePoint() const
{
    if (m_ReferenceTransform != 0)
    {
        // The transform is kept as an instance ID and looked up each time. When it no longer
        // resolves to a transform, the fixed point below is used.
        if (const auto* transform =
                dynamic_cast<const Transform*>(FindRegisteredObjectOnMainThread(m_ReferenceTransform)))
            return transform->GetPosition();
    }
    return m_ReferencePoint;
}

// A group with bands starts at 3 and one without at 1. For a camera that is not its target the
// visibility bit is removed, leaving 2 or 0, so bands are still updated.
int CullingGroup::GetMode(const Camera* cullingCamera) const
{
    int mode = m_BandCount > 0 ? kModeVisibilityAndBands : kModeVisibility;
    // The test for 0 is needed because a null culling camera also has ID 0 and would otherwise
    // match a group without a target.
    if (m_TargetCamera == 0 || m_TargetCamera != InstanceIDOf(cullingCamera))
        mode &= ~kModeVisibility;
    return mode;
}

uint8_t CullingGroup::GetState(int32_t sphere) const
{
    KS_ASSERT(sphere >= 0 && static_cast<size_t>(sphere) < m_States.size());
    return m_States[static_cast<size_t>(sphere)];
}

// Picks changed spheres by their present visibility, so with true it also takes those that were
// visible before and only changed band. Together the two passes cover each change once.
void CullingGroup::CollectChangedEvents(bool becameVisible, dynamic_array<CullingGroupEvent>& events)
{
    for (int32_t i = 0; i < m_SphereCount; ++i)
    {
        const uint8_t state = m_States[i];
        const uint8_t previous = m_PreviousStates[i];
        if (state == previous || ((state & kVisibleBit) != 0) != becameVisible)
            continue;
        events.push_back(CullingGroupEvent{i, previous, state});
        // Recorded only for collected spheres, so the pass for the hidden ones still finds its own
        // changes.
        m_PreviousStates[i] = state;
    }
}

void CullingGroup::SendChangedEvents(bool becameVisible)
{
    dynamic_array<CullingGroupEvent> events(MemoryLabel::TempAlloc);
    CollectChangedEvents(becameVisible, events);
    // The array lives only for this call. The group is not used afterwards, since a script handler
    // may have disposed it.
    SendEvents(*this, events.data(), static_cast<int32_t>(events.size()));
}

void CullingGroup::SendBecameVisibleEvents()
{
    SendChangedEvents(true);
}

void CullingGroup::SendOtherEvents()
{
    SendChangedEvents(false);
}

void CullingGroup::SendEvents(CullingGroup& group, const CullingGroupEvent* events, int32_t count)
{
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    ScriptingObjectPtr twin = group.GetScriptObject();
    // The changes were recorded as reported when they were collected, so those of a group without
    // a script object are not sent again later.
    if (core == nullptr || core->cullingGroupSendEvents == nullptr || twin == nullptr)
        return;
    ScriptingInvocation invocation(core->cullingGroupSendEvents);
    invocation.arguments.AddObject(twin);
    invocation.arguments.AddIntPtr(const_cast<CullingGroupEvent*>(events));
    invocation.arguments.AddInt(count);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

size_t CullingGroupRegistry::GetCount()
{
    return Groups().size();
}

CullingGroup* CullingGroupRegistry::GetGroup(size_t index)
{
    KS_ASSERT(index < Groups().size());
    return Groups()[index];
}

JobFence& CullingGroupRegistry::GetFence()
{
    return GroupFence();
}

void CullingGroupRegistry::Add(CullingGroup& group)
{
    group.m_RegistryIndex = static_cast<int>(Groups().size());
    Groups().push_back(&group);
}

// Fills the gap with the last group so that removal takes constant time: removing A from A, B, C
// leaves C, B. Registry order is therefore not stable.
void CullingGroupRegistry::Remove(CullingGroup& group)
{
    if (group.m_RegistryIndex < 0)
        return;
    dynamic_array<CullingGroup*>& groups = Groups();
    CullingGroup* last = groups.back();
    groups[group.m_RegistryIndex] = last;
    last->m_RegistryIndex = group.m_RegistryIndex;
    groups.resize_uninitialized(groups.size() - 1);
    // Must follow the update of the last group's index, because the removed group may itself be
    // the last one.
    group.m_RegistryIndex = -1;
    // An empty registry holds no memory, so nothing is left for the exit-time destructor to free.
    if (groups.empty())
        groups.shrink_to_fit();
}

void CullCullingGroups(JobFence& fence, const CullingParameters& parameters, const Camera* camera,
                       const JobFence& dependsOn)
{
    const size_t groupCount = CullingGroupRegistry::GetCount();
    if (groupCount == 0)
        return;
    int64_t total = 0;
    for (size_t g = 0; g < groupCount; ++g)
        total += CullingGroupRegistry::GetGroup(g)->GetBoundingSphereCount();
    // With nothing to cull the fence is left untouched and no job is scheduled.
    if (total == 0)
        return;

    const int sliceCount = GetJobSliceCount(total, kMinimumSpheresPerSlice);
    // Rounded up, so the slices together hold every sphere: 1000 spheres in 3 slices give 334
    // each. Rounding down would leave a remainder without a slice.
    const int64_t capacity = (total + sliceCount - 1) / sliceCount;
    auto* data = KS_NEW(CullingGroupJobData, MemoryLabel::TempJobAlloc)();
    // The plane array has a fixed size, so planes past its limit are left out.
    data->planeCount = std::min(parameters.cullingPlaneCount, kMaxCullingPlanes);
    std::copy(parameters.cullingPlanes, parameters.cullingPlanes + data->planeCount, data->planes);
    data->groups = static_cast<CullingGroupJobAccess*>(
        KS_MALLOC(sizeof(CullingGroupJobAccess) * groupCount, MemoryLabel::TempJobAlloc));
    // Every group adds at most one piece per slice it touches: groups + slices bounds the count.
    const size_t pieceCapacity = groupCount + static_cast<size_t>(sliceCount);
    data->pieces = static_cast<SpherePiece*>(KS_MALLOC(sizeof(SpherePiece) * pieceCapacity, MemoryLabel::TempJobAlloc));

    int32_t pieceCount = 0;
    int slice = 0;
    int64_t used = 0;
    for (size_t g = 0; g < groupCount; ++g)
    {
        CullingGroup& group = *CullingGroupRegistry::GetGroup(g);
        data->groups[g] = CullingGroupJobAccess::Capture(group, camera);
        int32_t start = 0;
        int32_t remaining = group.GetBoundingSphereCount();
        // Two groups of 500 with a capacity of 334 become pieces of 334, 166, 168 and 332. The
        // second slice takes the end of the first group and the start of the second, and
        // sliceStart ends as {0, 1, 3, 4}.
        while (remaining > 0)
        {
            // A new slice opens only when there is another sphere to place, so the last slice is
            // never empty.
            if (used == capacity)
            {
                data->sliceStart[++slice] = pieceCount;
                used = 0;
            }
            const int32_t take = static_cast<int32_t>(std::min<int64_t>(remaining, capacity - used));
            KS_ASSERT(static_cast<size_t>(pieceCount) < pieceCapacity);
            data->pieces[pieceCount++] = SpherePiece{static_cast<int32_t>(g), start, take};
            start += take;
            remaining -= take;
            used += take;
        }
    }
    // Rounding the capacity up can fill fewer slices than were asked for, so the number really
    // opened is scheduled.
    const int usedSlices = slice + 1;
    data->sliceStart[usedSlices] = pieceCount;
    ScheduleJobForEachDepends(fence, &CullCullingGroupSlice, data, usedSlices, dependsOn, &FreeCullingGroupJob);
}

void UpdateCullingGroups(const CullingParameters& parameters, const Camera* camera, const JobFence& dependsOn)
{
    JobFence& fence = CullingGroupRegistry::GetFence();
    // Jobs of an earlier cull may still be writing the state bytes that the new ones will write.
    SyncFence(fence);
    CullCullingGroups(fence, parameters, camera, dependsOn);
    // The events compare state bytes on this thread, so the jobs must have finished first.
    SyncFence(fence);
    const int32_t cameraID = InstanceIDOf(camera);
    // A handler may dispose groups: walk by index and stop at the registry's current end.
    for (size_t g = 0; g < CullingGroupRegistry::GetCount(); ++g)
    {
        CullingGroup* group = CullingGroupRegistry::GetGroup(g);
        // Groups of other cameras are culled but send nothing. Their reported states stay as they
        // were, so a visible bit cleared by this cull raises no event here.
        if (group->GetTargetCameraInstanceID() == 0 || group->GetTargetCameraInstanceID() != cameraID)
            continue;
        group->SendBecameVisibleEvents();
        // The handler may have destroyed the group, so the pointer is only compared with the
        // registry entry and not followed until it matches.
        if (g < CullingGroupRegistry::GetCount() && CullingGroupRegistry::GetGroup(g) == group)
            group->SendOtherEvents();
    }
}
