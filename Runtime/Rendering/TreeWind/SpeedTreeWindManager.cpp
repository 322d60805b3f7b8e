/*
 * Turns the wind zones of the scene into target directions and strengths for the tree winds. The
 * player loop calls the hook, which runs the update on the single manager; the update takes the
 * directional sum for every wind, adds the spherical zones around local winds, and retargets the
 * winds marked dirty. Static registration sets up the shader property names and the start-up and
 * clean-up hooks; start-up then makes the pool, the manager and the two property-sheet hashes.
 * Local winds live in the pool, so they must be destroyed before it is.
 */
#include "Runtime/Rendering/TreeWind/SpeedTreeWindManager.h"

#include "Runtime/CoreServices/Containers/MemoryPool.h"
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Rendering/Geometry/BoundingVolumes.h"
#include "Runtime/Rendering/TreeWind/WindZone.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <new>

namespace
{
// The order matters twice: it indexes the name table below, and the full sheet layout loops from
// kWindVector to kWindFrondRipple. A new vector property belongs inside that range to be laid out.
enum SpeedTreeWindProperty
{
    kWindVector,
    kWindGlobal,
    kWindBranch,
    kWindBranchTwitch,
    kWindBranchWhip,
    kWindBranchAnchor,
    kWindBranchAdherences,
    kWindTurbulences,
    kWindLeaf1Ripple,
    kWindLeaf1Tumble,
    kWindLeaf1Twitch,
    kWindLeaf2Ripple,
    kWindLeaf2Tumble,
    kWindLeaf2Twitch,
    kWindFrondRipple,
    kWindAnimation,
    kWindEnabled,
    kSpeedTreeWindPropertyCount
};

constexpr const char* kSpeedTreeWindPropertyNames[kSpeedTreeWindPropertyCount] = {
    "_ST_WindVector",      "_ST_WindGlobal",       "_ST_WindBranch",           "_ST_WindBranchTwitch",
    "_ST_WindBranchWhip",  "_ST_WindBranchAnchor", "_ST_WindBranchAdherences", "_ST_WindTurbulences",
    "_ST_WindLeaf1Ripple", "_ST_WindLeaf1Tumble",  "_ST_WindLeaf1Twitch",      "_ST_WindLeaf2Ripple",
    "_ST_WindLeaf2Tumble", "_ST_WindLeaf2Twitch",  "_ST_WindFrondRipple",      "_ST_WindAnimation",
    "_WindEnabled",
};
FastPropertyName s_WindProperties[kSpeedTreeWindPropertyCount];

constexpr int kLocalWindsPerChunk = 20;
// Winds shorter than this have no direction.
constexpr float kMinimumWindLength = 1e-6f;

SpeedTreeWindManager* s_Manager = nullptr;
MemoryPool* s_LocalWindPool = nullptr;
// Index 0 holds the full layout's hash, index 1 the reduced one's.
uint32_t s_SheetHashes[2] = {0, 0};

void InitializeSpeedTreeWindHook(void*)
{
    InitializeSpeedTreeWind();
}

void CleanupSpeedTreeWindHook(void*)
{
    CleanupSpeedTreeWind();
}

int RegisterSpeedTreeWindProperties()
{
    for (int i = 0; i < kSpeedTreeWindPropertyCount; ++i)
        s_WindProperties[i].Init(kSpeedTreeWindPropertyNames[i]);
    // After the property-name registry (order 0), whose names the layouts use.
    RegisterRuntimeInitializeAndCleanup(&InitializeSpeedTreeWindHook, &CleanupSpeedTreeWindHook, 1);
    return 0;
}
// Exists for its initializer, which registers the module before start-up runs. It stays below
// s_WindProperties, since objects of one source file are constructed in the order of their
// definitions.
const int s_SpeedTreeWindPropertiesRegistered = RegisterSpeedTreeWindProperties();

// (direction, strength) of the wind vector; a wind too weak to have a direction keeps the target
// direction it already has and gets strength 0.
Vector4f DirectionAndStrength(const Vector3f& wind, const SpeedTreeWind& current)
{
    const float length = Magnitude(wind);
    // A wind of (3, 0, 4) has length 5 and gives (0.6, 0, 0.8, 5). The threshold also keeps the
    // division away from zero.
    if (length > kMinimumWindLength)
        return Vector4f(wind.x / length, wind.y / length, wind.z / length, length);
    const Vector3f& keep = current.directionKey2;
    return Vector4f(keep.x, keep.y, keep.z, 0.0f);
}

void Retarget(SpeedTreeWind& wind, const Vector3f& windVector, float time)
{
    // The fallback direction is read from the wind's present state before the new target is set,
    // and the wind advances only after that.
    wind.SetDirectionAndStrength(DirectionAndStrength(windVector, wind));
    wind.Advance(time);
}
}

// globalWindTime and lastUpdateTime start out different, so the first GetGlobalWind computes the
// sum instead of returning the zero vector.
SpeedTreeWindManager::SpeedTreeWindManager()
    : treeWinds(MemoryLabel::Terrain),
      localWinds(MemoryLabel::Terrain),
      globalWind(0.0f, 0.0f, 0.0f),
      globalWindTime(-1.0f),
      lastUpdateTime(0.0f)
{
}

void SpeedTreeWindManager::AddTreeWind(SpeedTreeWind& wind)
{
    // Entries start dirty, so the next update gives the wind its first target. Duplicates are not
    // looked for: a wind added twice has two entries and takes two removals.
    treeWinds.push_back(TreeWindEntry{&wind, true});
}

void SpeedTreeWindManager::RemoveTreeWind(SpeedTreeWind& wind)
{
    // Entries are matched by address, and a wind that was not added is ignored. The rest keep
    // their order.
    for (size_t i = 0; i < treeWinds.size(); ++i)
    {
        if (treeWinds[i].wind == &wind)
        {
            treeWinds.erase(treeWinds.begin() + i);
            return;
        }
    }
}

bool SpeedTreeWindManager::SetTreeWindDirty(SpeedTreeWind& wind)
{
    for (TreeWindEntry& entry : treeWinds)
    {
        if (entry.wind == &wind)
        {
            entry.dirty = true;
            return true;
        }
    }
    return false;
}

SpeedTreeLocalWind* SpeedTreeWindManager::CreateLocalWind(const AABB& bounds)
{
    KS_ERROR_RETURN_IF(s_LocalWindPool == nullptr, nullptr, "The tree-wind pool is not running");
    void* block = s_LocalWindPool->Allocate();
    if (block == nullptr)
        return nullptr;
    // The pool hands out raw memory, so the constructor runs in place; DestroyLocalWind calls the
    // destructor by hand to match.
    SpeedTreeLocalWind* localWind = new (block) SpeedTreeLocalWind();
    localWind->bounds = bounds;
    localWinds.push_back(localWind);
    return localWind;
}

void SpeedTreeWindManager::DestroyLocalWind(SpeedTreeLocalWind* localWind)
{
    for (size_t i = 0; i < localWinds.size(); ++i)
    {
        // Only a pointer found in the list reaches the destructor and the pool, so null or a wind
        // already destroyed does nothing.
        if (localWinds[i] == localWind)
        {
            localWinds.erase(localWinds.begin() + i);
            localWind->~SpeedTreeLocalWind();
            s_LocalWindPool->Deallocate(localWind);
            return;
        }
    }
}

SpeedTreeWindManager* GetSpeedTreeWindManager()
{
    return s_Manager;
}

void InitializeSpeedTreeWind()
{
    if (s_Manager != nullptr)
        return;
    s_LocalWindPool = KS_NEW(MemoryPool, MemoryLabel::Terrain)(
        false, "SpeedTreeLocalWind", static_cast<int>(sizeof(SpeedTreeLocalWind)),
        static_cast<int>(sizeof(SpeedTreeLocalWind)) * kLocalWindsPerChunk, MemoryLabel::Terrain, 16);
    s_Manager = KS_NEW(SpeedTreeWindManager, MemoryLabel::Terrain)();
    GetPlayerLoopHooks().speedTreeWindUpdate = &UpdateSpeedTreeWindHook;

    // One sheet serves both layouts because building a layout empties it first.
    ShaderPropertySheet sheet(MemoryLabel::Terrain);
    BuildSpeedTreeWindSheet(sheet, false);
    s_SheetHashes[0] = sheet.ComputeHash();
    BuildSpeedTreeWindSheet(sheet, true);
    s_SheetHashes[1] = sheet.ComputeHash();
}

void CleanupSpeedTreeWind()
{
    // The hook is cleared only while it is still this one, so a different step installed later
    // stays.
    if (GetPlayerLoopHooks().speedTreeWindUpdate == &UpdateSpeedTreeWindHook)
        GetPlayerLoopHooks().speedTreeWindUpdate = nullptr;
    if (s_Manager != nullptr)
    {
        // Local winds still alive go with the pool.
        for (SpeedTreeLocalWind* localWind : s_Manager->localWinds)
            localWind->~SpeedTreeLocalWind();
        KS_DELETE(s_Manager, MemoryLabel::Terrain);
        s_Manager = nullptr;
    }
    KS_DELETE(s_LocalWindPool, MemoryLabel::Terrain);
    s_LocalWindPool = nullptr;
    s_SheetHashes[0] = s_SheetHashes[1] = 0;
}

void UpdateSpeedTreeWinds(SpeedTreeWindManager& manager, float time)
{
    // Taken once, ahead of both loops, so that all winds of this update share the same directional
    // sum.
    const Vector3f global = GetGlobalWind(manager);
    for (SpeedTreeWindManager::TreeWindEntry& entry : manager.treeWinds)
    {
        if (entry.dirty)
        {
            Retarget(*entry.wind, global, time);
            entry.dirty = false;
        }
        else
        {
            // A clean wind keeps its target and only moves in time, so a changed zone has no
            // effect on it until its dirty flag is set.
            entry.wind->SetTime(time);
        }
    }
    for (SpeedTreeLocalWind* localWind : manager.localWinds)
    {
        if (localWind->dirty)
        {
            Retarget(localWind->wind, global + ComputeWindAt(localWind->bounds, WindZone::kSpherical), time);
            localWind->dirty = false;
        }
        else
        {
            localWind->wind.SetTime(time);
        }
    }
    // Written last: GetGlobalWind compares its stamp with this value, which during the update is
    // still the previous update's time.
    manager.lastUpdateTime = time;
}

void UpdateSpeedTreeWindHook()
{
    const TimeManager* timeManager = GetTimeManagerIfAny();
    if (s_Manager != nullptr && timeManager != nullptr)
        UpdateSpeedTreeWinds(*s_Manager, static_cast<float>(timeManager->GetCurTime()));
}

Vector3f GetGlobalWind(SpeedTreeWindManager& manager)
{
    // After an update at time 5, the first call computes the sum and stamps it 5; later calls,
    // including the one in the next update, reuse it until lastUpdateTime changes.
    if (manager.globalWindTime != manager.lastUpdateTime)
    {
        // Directional zones blow the same everywhere, so any box will do.
        const AABB anywhere(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
        manager.globalWind = ComputeWindAt(anywhere, WindZone::kDirectional);
        manager.globalWindTime = manager.lastUpdateTime;
    }
    return manager.globalWind;
}

Vector3f ComputeWindAt(const AABB& bounds, int mode)
{
    Vector3f sum(0.0f, 0.0f, 0.0f);
    for (ListNode<WindZone>& node : GetWindZoneList())
    {
        const WindZone& zone = *node.GetData();
        Vector3f direction;
        float strength = 0.0f;
        // The mode is tested first, and direction is read only after the contribution call
        // returned true, which is when it has been set. Opposing zones cancel: strengths 3 along
        // +x and 1 along -x sum to (2, 0, 0).
        if (zone.GetMode() == mode && GetWindZoneContribution(zone, bounds, direction, strength))
            sum += direction * strength;
    }
    return sum;
}

// On false both outputs are left untouched.
bool GetWindZoneContribution(const WindZone& zone, const AABB& bounds, Vector3f& direction, float& strength)
{
    const Transform* transform = zone.GetGameObject().GetTransform();
    if (transform == nullptr)
        return false;
    if (zone.GetMode() == WindZone::kSpherical)
    {
        const Vector3f position = transform->GetPosition();
        // The zone reaches the box when the distance to it is below the radius. With radius 10, a
        // distance of 6 gives 1 - 36/100 = 0.64 and passes, while a distance of 10 gives 0 and
        // fails.
        const float radius = zone.GetRadius();
        // A zone without a positive radius reaches nothing.
        if (!(radius > 0.0f) || !(1.0f - SqrDistancePointAABB(position, bounds) / (radius * radius) > 0.0f))
            return false;
        // Half-way up the upper half of the box.
        const Vector3f target(bounds.m_Center.x, bounds.m_Center.y + bounds.m_Extent.y / 2.0f, bounds.m_Center.z);
        const Vector3f toTarget = target - position;
        const float length = Magnitude(toTarget);
        // A zone exactly at the target point has no direction; it still returns true but adds a
        // zero vector to the sum.
        direction = length > 0.0f ? toTarget / length : Vector3f(0.0f, 0.0f, 0.0f);
    }
    else
    {
        direction = Normalize(transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    }
    // Strength does not fade with distance: within the radius it applies in full.
    strength = zone.GetStrength();
    return true;
}

void BuildSpeedTreeWindSheet(ShaderPropertySheet& sheet, bool reduced)
{
    const Vector4f zero(0.0f, 0.0f, 0.0f, 0.0f);
    sheet.Clear(true);
    // One float plus three vectors make 4; one float plus the fifteen vectors up to
    // kWindFrondRipple make 16.
    sheet.Reserve(reduced ? 4 : 16);
    sheet.SetFloat(s_WindProperties[kWindEnabled], 0.0f);
    if (reduced)
    {
        for (int property : {kWindVector, kWindGlobal, kWindBranchAdherences})
            sheet.SetVector(s_WindProperties[property], zero, 0);
        return;
    }
    for (int property = kWindVector; property <= kWindFrondRipple; ++property)
        sheet.SetVector(s_WindProperties[property], zero, 0);
}

uint32_t GetSpeedTreeWindSheetHash(bool reduced)
{
    return s_SheetHashes[reduced ? 1 : 0];
}
