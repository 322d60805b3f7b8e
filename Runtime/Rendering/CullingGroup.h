#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstddef>
#include <cstdint>

class Camera;
struct CullingParameters;

// One change of a sphere's state as script code receives it.
struct CullingGroupEvent
{
    int32_t index;
    uint8_t prevState;
    uint8_t thisState;
};
static_assert(sizeof(CullingGroupEvent) == 8);

// A visibility query of script code: a set of bounding spheres that camera culling tests against
// the target camera's planes and sorts into distance bands around a reference point. Every live
// group is in the culling-group registry, which camera culling walks; a group leaves it when
// destroyed. State bytes: bit 7 visible, bits 0-6 the distance band.
class CullingGroup
{
public:
    static constexpr uint8_t kVisibleBit = 0x80;
    static constexpr uint8_t kBandMask = 0x7F;
    // Bands are 7 bits of the state byte.
    static constexpr int kMaxBands = 127;

    // Registers the group; the script object (null allowed) is kept through a GC handle.
    explicit CullingGroup(ScriptingObjectPtr scriptObject);
    // Waits for culling jobs that may still read the spheres, then unregisters the group and frees
    // its script handles.
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    ScriptingObjectPtr GetScriptObject() const;
    // The place in the registry; -1 when not registered.
    int GetRegistryIndex() const { return m_RegistryIndex; }

    // The camera whose cull decides visibility and sends the events (by instance ID; 0 none).
    void SetTargetCamera(const Camera* camera);
    int32_t GetTargetCameraInstanceID() const { return m_TargetCamera; }
    // The spheres (centre and radius) stay the caller's, read at every cull; count of them are
    // tested. A count above the array's length, or a negative one, is refused with an error.
    bool SetBoundingSpheres(const Vector4f* spheres, int32_t arrayLength, int32_t count);
    bool SetBoundingSphereCount(int32_t count);
    int32_t GetBoundingSphereCount() const { return m_SphereCount; }
    // Band thresholds (distances, ascending); more than kMaxBands or a count above the array's
    // length is refused with an error. An empty set culls visibility only.
    bool SetBoundingDistances(const float* distances, int32_t arrayLength, int32_t count);
    int32_t GetBandCount() const { return m_BandCount; }
    void SetReferencePoint(const Vector3f& point) { m_ReferencePoint = point; }
    // When the transform (by instance ID) resolves, its position replaces the point.
    void SetReferenceTransform(int32_t transformInstanceID) { m_ReferenceTransform = transformInstanceID; }
    Vector3f GetReferencePoint() const;
    // Spheres beyond the last band stay visible (else they lose the visible bit).
    void SetKeepBeyondLastBand(bool keep) { m_KeepBeyondLastBand = keep; }

    // 1 visibility, 3 visibility and bands; without the visibility part (0, 2) when the culling
    // camera is not the target. Spheres beyond the last band lose the visible bit only in a group
    // that has bands.
    int GetMode(const Camera* cullingCamera) const;
    uint8_t GetState(int32_t sphere) const;
    bool IsVisible(int32_t sphere) const { return (GetState(sphere) & kVisibleBit) != 0; }
    int GetDistanceBand(int32_t sphere) const { return GetState(sphere) & kBandMask; }

    // The changed spheres that became visible (or, the other pass, every other changed sphere), in
    // sphere order; the collected states become the previous ones.
    void CollectChangedEvents(bool becameVisible, dynamic_array<CullingGroupEvent>& events);
    // Each pass sends its events as one batch, also when empty.
    void SendBecameVisibleEvents();
    void SendOtherEvents();
    // Hands one batch to the script twin's event method.
    static void SendEvents(CullingGroup& group, const CullingGroupEvent* events, int32_t count);

private:
    friend class CullingGroupRegistry;
    friend struct CullingGroupJobAccess;
    void SendChangedEvents(bool becameVisible);

    ScriptingGCHandle m_ScriptObject;
    int m_RegistryIndex;
    int32_t m_TargetCamera;
    const Vector4f* m_Spheres;
    int32_t m_SphereCount;
    dynamic_array<uint8_t> m_States;
    dynamic_array<uint8_t> m_PreviousStates;
    Vector3f m_ReferencePoint;
    int32_t m_ReferenceTransform;
    // Each threshold, squared, four times over.
    dynamic_array<Vector4f> m_BandThresholds;
    int32_t m_BandCount;
    bool m_KeepBeyondLastBand;
    ScriptingGCHandle m_SecondHandle;
};

// The live culling groups in one array. Removal moves the last group into the freed place.
class CullingGroupRegistry
{
public:
    static size_t GetCount();
    static CullingGroup* GetGroup(size_t index);
    // The fence of the culling-group jobs of the cull in progress; waited on before a group goes.
    static JobFence& GetFence();

private:
    friend class CullingGroup;
    static void Add(CullingGroup& group);
    static void Remove(CullingGroup& group);
};

// Schedules the jobs that cull every registered group's spheres for the camera, behind dependsOn.
void CullCullingGroups(JobFence& fence, const CullingParameters& parameters, const Camera* camera,
                       const JobFence& dependsOn);
// Culls the groups, waits for the jobs and sends the events of the groups that target the camera.
void UpdateCullingGroups(const CullingParameters& parameters, const Camera* camera, const JobFence& dependsOn);
