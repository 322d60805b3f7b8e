#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>

class Camera;

constexpr int kMaximumLODLevels = 8;

// Fade parameter bit patterns other than a positive band width.
constexpr uint32_t kLODFadePercentage = 0x80000000u;
constexpr uint32_t kLODFadeAnimateFromCoarser = 0x80000001u;
constexpr uint32_t kLODFadeAnimateBothWays = 0x80000003u;

// What a camera's culling reads of one LOD manager: the LOD mask each group currently selects
// (one byte per group) and each group's fade value.
struct LODCullingData
{
    const uint8_t* currentMasks = nullptr;
    const float* currentFades = nullptr;
    int32_t groupCount = 0;
};

// The selection data of one LOD group. The metric is the world-space height the camera's view
// covers at the group, divided by the LOD bias: larger means the group looks smaller.
struct LODGroupRecord
{
    Vector3f referencePoint;
    // Where LOD 0 begins; percentage fading of LOD 0 runs from here.
    float firstRangeStart;
    // A metric at or above it culls the whole group.
    float cullLimit;
    // 0 to 8; larger counts are taken as 8.
    int32_t lodCount;
    // LOD i is used while the metric is below range end i (ascending).
    float rangeEnd[kMaximumLODLevels];
    // Per LOD: a positive float is the width of a cross-fade band at the end of its range; the
    // patterns above select percentage or animated fading; anything else fades nothing.
    uint32_t fadeParameter[kMaximumLODLevels];
    // Non-zero: exactly these LOD bits are shown, with fade 0.
    int32_t forcedMask;
};

// What the camera hands the selection: its projection and position.
struct LODParameters
{
    bool orthographic = false;
    Vector3f cameraPosition = Vector3f(0, 0, 0);
    // Degrees.
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
};

// One camera's current selection: a mask and a fade per group record.
struct CameraLODData
{
    explicit CameraLODData(const Camera* owner);

    const Camera* camera;
    // Seconds of the monotonic clock; 0 when new.
    double lastSelectionTime;
    dynamic_array<uint8_t> masks;
    dynamic_array<float> fades;
};

// The level-of-detail manager: one selection record per LOD group (record 0 is reserved and stays
// zero) and, per camera, the selected LOD mask and fade of every group. Main thread only.
class LODGroupManager
{
public:
    explicit LODGroupManager(int32_t registryIndex);
    ~LODGroupManager();
    LODGroupManager(const LODGroupManager&) = delete;
    LODGroupManager& operator=(const LODGroupManager&) = delete;

    int32_t GetRegistryIndex() const { return m_RegistryIndex; }
    // Divides every group's screen metric: larger values keep finer levels longer.
    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    // The finest level a camera may select (0 allows all).
    int32_t GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(int32_t level) { m_MaximumLODLevel = level; }
    // The length of an animated cross-fade, and the age at which unused camera data is dropped.
    float GetFadeDuration() const { return m_FadeDuration; }

    // Group records, for the LOD group components. A new record's index; removing one moves the
    // last record into its place and returns the moved record's old index (-1 when none moved).
    uint16_t AddLODGroup(const LODGroupRecord& record);
    int32_t RemoveLODGroup(uint16_t index);
    int32_t GetLODGroupCount() const { return static_cast<int32_t>(m_Records.size()); }
    LODGroupRecord& GetLODGroupRecord(uint16_t index);

    // Once per cull: the camera's selection, reselected unless the camera selected less than a
    // millisecond ago. The "At" forms take the current time instead of reading the clock.
    LODCullingData CalculateLODs(const LODParameters& parameters, const Camera* camera, float deltaTime);
    LODCullingData CalculateLODsAt(const LODParameters& parameters, const Camera* camera, float deltaTime, double now);
    // Drops the data of cameras that have not selected for longer than the fade duration.
    void RemoveStaleCameraData();
    void RemoveStaleCameraDataAt(double now);
    void RemoveCamera(const Camera* camera);
    int32_t GetCameraDataCount() const { return static_cast<int32_t>(m_CameraData.size()); }

private:
    CameraLODData& FindOrCreateCameraData(const Camera* camera);
    void DeleteCameraData(size_t index);
    void SelectLODs(const LODParameters& parameters, CameraLODData& data, float deltaTime) const;

    int32_t m_RegistryIndex;
    dynamic_array<LODGroupRecord> m_Records;
    float m_LODBias;
    int32_t m_MaximumLODLevel;
    float m_FadeDuration;
    dynamic_array<CameraLODData*> m_CameraData;
};

// The fade value a renderer of the group draws with: 0 when it is not LOD-controlled or fully
// shown; negative for percentage fading; within (0, 0.5) or (0.5, 1) while two LODs cross-fade.
float CalculateLODFade(uint16_t groupIndex, uint32_t rendererLODMask, const uint8_t* masks, const float* fades);

// The process-wide manager; null before the engine start-up creates it and after its clean-up.
LODGroupManager* GetLODGroupManager();
// Sized to the manager registry's slots, entry 0 the process-wide manager, the rest empty.
void GetLODGroupManagers(const Camera* camera, dynamic_array<LODGroupManager*>& out);
// Registered as a runtime start-up and clean-up pair.
void CreateLODGroupManager();
void DestroyLODGroupManager();
