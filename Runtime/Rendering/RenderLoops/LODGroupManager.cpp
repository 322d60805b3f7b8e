/*
 * Chooses, per camera, which LODs of each group are shown and how far a cross-fade has gone. Group
 * records sit in one array, and each camera has parallel mask and fade arrays under the same
 * indices, so additions and removals must keep them in step. CalculateLODs finds the camera's
 * arrays, sizes them to the records and reselects if enough time has passed. Animated fades
 * continue from the previous mask and fade, which is why this state outlives a frame.
 * CalculateLODFade then turns a group's result into one renderer's fade value.
 */
#include "Runtime/Rendering/RenderLoops/LODGroupManager.h"

#include "Runtime/CoreServices/Containers/HandleAllocator.h"
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/MonotonicClock.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace
{
LODGroupManager* s_LODGroupManager = nullptr;

// Slot 0 is never handed out; the process-wide manager takes slot 1. Made and freed with the
// manager, inside the engine's life: nothing of the engine's memory may be freed after its clean-up.
HandleAllocator* s_ManagerRegistry = nullptr;

// The flag exists only so that its initialiser runs during static initialisation. That merely
// registers the callbacks; the manager itself is made when the start-up callback is called.
const bool s_Registered = [] {
    RegisterRuntimeInitializeAndCleanup([](void*) { CreateLODGroupManager(); },
                                        [](void*) { DestroyLODGroupManager(); });
    return true;
}();

// Culls within a millisecond of the last one see the same selection.
constexpr float kReselectInterval = 0.001f;

float AsFloat(uint32_t bits)
{
    float value;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

bool IsAnimatedFade(uint32_t parameter)
{
    return parameter == kLODFadeAnimateFromCoarser || parameter == kLODFadeAnimateBothWays;
}

// An animated cross-fade into LOD bit b; false when the shown mask is not one it continues.
bool AnimateCrossFade(uint32_t parameter, uint32_t b, uint8_t& mask, float& fade, float step)
{
    // No time has passed or no animation is wanted, so the caller switches straight to the new
    // LOD.
    if (step <= 0.0f)
        return false;
    if ((parameter & 2u) != 0)
    {
        // Arriving from the next finer LOD.
        if (mask == static_cast<uint8_t>(b >> 1))
        {
            // The fade is the weight of the finer of the two LODs. With b = 4 and LOD 1 shown
            // (mask 2), the mask becomes 6 and the fade runs from 1 down to 0, after which only
            // mask 4 is left.
            mask = static_cast<uint8_t>(b | (b >> 1));
            fade = 1.0f;
            return true;
        }
        if (mask == static_cast<uint8_t>(b | (b >> 1)))
        {
            fade -= step;
            if (fade <= 0.0f)
            {
                mask = static_cast<uint8_t>(b);
                fade = 0.0f;
            }
            return true;
        }
    }
    // The opposite direction: with b = 2 and mask 4, the mask becomes 6 and the fade climbs from 0
    // to 1. It also picks up a half-finished fade towards the coarser LOD and runs it back from
    // its present value.
    const uint32_t coarser = (b << 1) & 0xFEu;
    if (mask == static_cast<uint8_t>(coarser))
    {
        mask = static_cast<uint8_t>(b | coarser);
        fade = 0.0f;
        return true;
    }
    if (mask == static_cast<uint8_t>(b | coarser))
    {
        fade += step;
        if (fade >= 1.0f)
        {
            mask = static_cast<uint8_t>(b);
            fade = 0.0f;
        }
        return true;
    }
    return false;
}

// The culled group: nothing shown, or the last LOD fading out when it animates.
void SelectCulled(const LODGroupRecord& record, int32_t lodCount, uint8_t& mask, float& fade, float step)
{
    if (lodCount == 0 || !IsAnimatedFade(record.fadeParameter[lodCount - 1]))
    {
        mask = 0;
        fade = 0.0f;
        return;
    }
    // The bit after the last LOD stands for nothing shown. With three LODs, mask 4 becomes 12
    // while the fade falls from 1, then 8, which matches no renderer of the group.
    const uint8_t out = static_cast<uint8_t>(1u << lodCount);
    const uint8_t last = static_cast<uint8_t>(1u << (lodCount - 1));
    if (step <= 0.0f)
    {
        mask = out;
        fade = 0.0f;
    }
    else if (mask == last)
    {
        mask = out | last;
        fade = 1.0f;
    }
    else if (mask == (out | last))
    {
        fade -= step;
        if (fade <= 0.0f)
        {
            mask = out;
            fade = 0.0f;
        }
    }
    else
    {
        mask = out;
        fade = 0.0f;
    }
}

void LodSelection(const LODGroupRecord& record, int32_t level, uint32_t b, uint8_t& mask, float& fade, float metric,
                  float step)
{
    // A forced mask wins over the distance, the cull limit and the maximum LOD level.
    if (record.forcedMask != 0)
    {
        mask = static_cast<uint8_t>(record.forcedMask);
        fade = 0.0f;
        return;
    }
    // The range-end array holds eight LODs: a larger stored count cannot be read past it.
    const int32_t lodCount =
        record.lodCount < 0 ? 0 : (record.lodCount > kMaximumLODLevels ? kMaximumLODLevels : record.lodCount);
    // Also culls a group whose LODs are all finer than the maximum LOD level allows, which keeps
    // the first range read below within the stored LODs.
    if (lodCount <= level || record.cullLimit <= metric)
    {
        SelectCulled(record, lodCount, mask, fade, step);
        return;
    }
    int32_t i = level;
    // Range ends are exclusive: a metric equal to an end belongs to the next LOD. The bit b moves
    // along with i, so the two must advance together.
    while (metric >= record.rangeEnd[i])
    {
        ++i;
        b <<= 1;
        if (i == lodCount)
        {
            mask = 0;
            fade = 0.0f;
            return;
        }
    }
    const uint32_t parameter = record.fadeParameter[i];
    const float end = record.rangeEnd[i];
    // The parameter holds either a fade band as float bits or one of the marker values, so the
    // markers are compared only after the positive-float test has failed.
    const float band = AsFloat(parameter);
    if (band > 0.0f)
    {
        if (end - metric < band)
        {
            mask = static_cast<uint8_t>(b | (b << 1));
            // With an end of 20 and a band of 4, a metric of 18 shows this LOD and the next at
            // fade 0.5, while 16 is still outside the band.
            fade = (end - metric) / band;
        }
        else
        {
            mask = static_cast<uint8_t>(b);
            fade = 0.0f;
        }
        return;
    }
    if (parameter == kLODFadePercentage)
    {
        mask = static_cast<uint8_t>(b);
        const float start = i == 0 ? record.firstRangeStart : record.rangeEnd[i - 1];
        // Position within the LOD's own range: from 10 to 20, a metric of 15 gives 0.5. Only one
        // bit is shown, which is how CalculateLODFade tells this from a cross-fade.
        fade = (metric - start) / (end - start);
        return;
    }
    if (IsAnimatedFade(parameter) && AnimateCrossFade(parameter, b, mask, fade, step))
        return;
    // Reached when no fade applies or the previous mask is not one the animation continues; the
    // LOD is then shown whole.
    mask = static_cast<uint8_t>(b);
    fade = 0.0f;
}
}

CameraLODData::CameraLODData(const Camera* owner)
    : camera(owner),
      lastSelectionTime(0.0),
      masks(MemoryLabel::Renderer),
      fades(MemoryLabel::Renderer)
{
}

LODGroupManager::LODGroupManager(int32_t registryIndex)
    : m_RegistryIndex(registryIndex),
      m_Records(MemoryLabel::Renderer),
      m_LODBias(1.0f),
      m_MaximumLODLevel(0),
      m_FadeDuration(0.5f),
      m_CameraData(MemoryLabel::Renderer)
{
    // Record 0 is a zeroed placeholder, so real groups start at index 1 and removal refuses 0.
    LODGroupRecord& reserved = m_Records.push_back();
    memset(&reserved, 0, sizeof(reserved));
}

LODGroupManager::~LODGroupManager()
{
    for (CameraLODData* data : m_CameraData)
        KS_DELETE(data, MemoryLabel::Renderer);
}

uint16_t LODGroupManager::AddLODGroup(const LODGroupRecord& record)
{
    m_Records.push_back(record);
    return static_cast<uint16_t>(m_Records.size() - 1);
}

int32_t LODGroupManager::RemoveLODGroup(uint16_t index)
{
    if (index == 0 || index >= m_Records.size())
    {
        ErrorStringF("No LOD group record %u to remove", static_cast<unsigned>(index));
        return -1;
    }
    const size_t last = m_Records.size() - 1;
    // The last record fills the gap. Removing 2 from records 0 to 5 moves record 5 to index 2 and
    // returns 5, so the caller can give the moved group its new index; -1 means nothing moved.
    m_Records[index] = m_Records[last];
    m_Records.resize_uninitialized(last);
    // Each camera's selection follows its record.
    for (CameraLODData* data : m_CameraData)
    {
        // This camera has not been sized for the last record yet, so it has no selection to move.
        if (data->masks.size() <= last)
            continue;
        data->masks[index] = data->masks[last];
        data->fades[index] = data->fades[last];
        data->masks.resize_uninitialized(last);
        data->fades.resize_uninitialized(last);
    }
    return index == last ? -1 : static_cast<int32_t>(last);
}

LODGroupRecord& LODGroupManager::GetLODGroupRecord(uint16_t index)
{
    KS_ASSERT(index < m_Records.size());
    return m_Records[index];
}

CameraLODData& LODGroupManager::FindOrCreateCameraData(const Camera* camera)
{
    CameraLODData* found = nullptr;
    for (CameraLODData* data : m_CameraData)
    {
        if (data->camera == camera)
        {
            found = data;
            break;
        }
    }
    if (found == nullptr)
    {
        found = KS_NEW(CameraLODData, MemoryLabel::Renderer)(camera);
        m_CameraData.push_back(found);
    }
    // One mask and one fade per record, whatever was added or removed since the last selection.
    const size_t count = m_Records.size();
    // New entries start with nothing shown. The resizes below cut surplus entries and never grow
    // the arrays.
    for (size_t i = found->masks.size(); i < count; ++i)
    {
        found->masks.push_back(0);
        found->fades.push_back(0.0f);
    }
    found->masks.resize_uninitialized(count);
    found->fades.resize_uninitialized(count);
    return *found;
}

LODCullingData LODGroupManager::CalculateLODs(const LODParameters& parameters, const Camera* camera, float deltaTime)
{
    return CalculateLODsAt(parameters, camera, deltaTime, GetMonotonicSeconds());
}

LODCullingData LODGroupManager::CalculateLODsAt(const LODParameters& parameters, const Camera* camera, float deltaTime,
                                                double now)
{
    CameraLODData& data = FindOrCreateCameraData(camera);
    // Skipping a repeated call also keeps one frame's fade step from being applied twice. The
    // arrays were still sized above, so a group added in between shows nothing until the next
    // selection.
    if (now - data.lastSelectionTime > static_cast<double>(kReselectInterval))
    {
        data.lastSelectionTime = now;
        SelectLODs(parameters, data, deltaTime);
    }
    // The pointers lead into the camera's own arrays, so they must not be kept past a later call
    // that resizes those arrays or deletes the camera's data.
    return LODCullingData{data.masks.data(), data.fades.data(), static_cast<int32_t>(data.masks.size())};
}

void LODGroupManager::SelectLODs(const LODParameters& parameters, CameraLODData& data, float deltaTime) const
{
    const float scale =
        parameters.orthographic
            ? 2.0f * parameters.orthographicSize
            : static_cast<float>(2.0 * std::tan(static_cast<double>(parameters.fieldOfView) * M_PI / 360.0));
    // The metric is the distance times the view's height at unit distance, divided by the bias. At
    // a 90 degree field of view and bias 1, k is 2 and a group 10 away gets 20. A larger bias
    // lowers the metric and keeps finer LODs longer. An orthographic view gives every group the
    // same metric, k.
    const float k = scale / m_LODBias;
    data.fades[0] = 0.0f;
    const int32_t level = m_MaximumLODLevel < 0 ? 0 : m_MaximumLODLevel;
    // Keeps the shift within the eight mask bits; a level above 7 is culled in LodSelection
    // anyway.
    const uint32_t startBit = level <= 7 ? 1u << level : 0x80u;
    // The share of a full fade covered by this selection: 0.016 s over 0.5 s is 0.032.
    const float step = deltaTime / m_FadeDuration;
    for (size_t g = 1; g < m_Records.size(); ++g)
    {
        const LODGroupRecord& record = m_Records[g];
        float metric = k;
        if (!parameters.orthographic)
            metric = std::sqrt(k * k * SqrMagnitude(record.referencePoint - parameters.cameraPosition));
        LodSelection(record, level, startBit, data.masks[g], data.fades[g], metric, step);
    }
}

void LODGroupManager::DeleteCameraData(size_t index)
{
    KS_DELETE(m_CameraData[index], MemoryLabel::Renderer);
    m_CameraData[index] = m_CameraData.back();
    m_CameraData.resize_uninitialized(m_CameraData.size() - 1);
}

void LODGroupManager::RemoveStaleCameraData()
{
    RemoveStaleCameraDataAt(GetMonotonicSeconds());
}

void LODGroupManager::RemoveStaleCameraDataAt(double now)
{
    for (size_t i = 0; i < m_CameraData.size();)
    {
        // The last entry moves into a deleted one's place and is examined next.
        if (static_cast<float>(now - m_CameraData[i]->lastSelectionTime) > m_FadeDuration)
            DeleteCameraData(i);
        else
            ++i;
    }
}

void LODGroupManager::RemoveCamera(const Camera* camera)
{
    for (size_t i = 0; i < m_CameraData.size(); ++i)
    {
        if (m_CameraData[i]->camera == camera)
        {
            DeleteCameraData(i);
            return;
        }
    }
}

float CalculateLODFade(uint16_t groupIndex, uint32_t rendererLODMask, const uint8_t* masks, const float* fades)
{
    if (rendererLODMask == 0)
        return 0.0f;
    const uint32_t shown = masks[groupIndex];
    const int count = std::popcount(shown);
    if (count == 1)
    {
        const float v = fades[groupIndex];
        // A negative result marks a position within a single LOD's range, while cross-fade weights
        // are positive.
        return v < 0.0f ? 0.0f : -v;
    }
    // A renderer listed in both shown LODs stays fully drawn instead of fading against itself.
    if (count == 0 || count >= 3 || (rendererLODMask & shown) == shown)
        return 0.0f;
    // For mask 6 the finer bit is 2. At fade 0.25 the finer LOD's renderers get 0.25 and the
    // coarser ones 0.75.
    const uint32_t finer = std::bit_floor(shown) >> 1;
    const float v = (rendererLODMask & finer) != 0 ? fades[groupIndex] : 1.0f - fades[groupIndex];
    // Clamping keeps a running cross-fade off 0, which means no fade, and off exactly 0.5 and 1:
    // 0.5 becomes 0.4999 and 1 becomes 0.9999.
    if (v <= 0.5f)
        return v < 0.0001f ? 0.0001f : (v > 0.4999f ? 0.4999f : v);
    return v < 0.5001f ? 0.5001f : (v > 0.9999f ? 0.9999f : v);
}

LODGroupManager* GetLODGroupManager()
{
    return s_LODGroupManager;
}

void GetLODGroupManagers(const Camera*, dynamic_array<LODGroupManager*>& out)
{
    const size_t slots = s_ManagerRegistry != nullptr ? s_ManagerRegistry->GetSlotCount() : 0;
    out.resize_uninitialized(slots);
    for (size_t i = 0; i < slots; ++i)
        out[i] = nullptr;
    // Registry slot 1 corresponds to index 0 here; the other entries stay null.
    if (!out.empty())
        out[0] = s_LODGroupManager;
}

void CreateLODGroupManager()
{
    if (s_LODGroupManager != nullptr)
        return;
    s_ManagerRegistry = KS_NEW(HandleAllocator, MemoryLabel::Renderer)(MemoryLabel::Renderer);
    const int32_t index = static_cast<int32_t>(s_ManagerRegistry->AllocateIndex()) - 1;
    s_LODGroupManager = KS_NEW(LODGroupManager, MemoryLabel::Renderer)(index);
}

void DestroyLODGroupManager()
{
    if (s_LODGroupManager == nullptr)
        return;
    // The registry index is slot minus one, hence the + 1. It is read from the manager, so the
    // slot has to be freed before the manager is deleted, and the registry goes last.
    s_ManagerRegistry->FreeIndex(static_cast<uint32_t>(s_LODGroupManager->GetRegistryIndex() + 1));
    KS_DELETE(s_LODGroupManager, MemoryLabel::Renderer);
    s_LODGroupManager = nullptr;
    KS_DELETE(s_ManagerRegistry, MemoryLabel::Renderer);
    s_ManagerRegistry = nullptr;
}
