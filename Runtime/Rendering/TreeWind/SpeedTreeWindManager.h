#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Rendering/TreeWind/SpeedTreeWind.h"

#include <cstdint>

class ShaderPropertySheet;
class WindZone;

// A wind that also feels the spherical wind zones around its bounds. Made from the manager's pool.
struct SpeedTreeLocalWind
{
    AABB bounds;
    SpeedTreeWind wind;
    bool dirty = true;
};

// The winds of every tree, retargeted once per frame from the wind zones.
struct SpeedTreeWindManager
{
    struct TreeWindEntry
    {
        SpeedTreeWind* wind;
        bool dirty;
    };

    SpeedTreeWindManager();

    // Tree winds belong to their trees; the manager only points at them until they are removed.
    void AddTreeWind(SpeedTreeWind& wind);
    void RemoveTreeWind(SpeedTreeWind& wind);
    // The wind is retargeted at the next update (false when it is not a tree wind of this manager).
    bool SetTreeWindDirty(SpeedTreeWind& wind);
    // A local wind from the pool, dirty, owned by the manager until destroyed (null when the pool
    // has no memory left).
    SpeedTreeLocalWind* CreateLocalWind(const AABB& bounds);
    void DestroyLocalWind(SpeedTreeLocalWind* localWind);

    dynamic_array<TreeWindEntry> treeWinds;
    dynamic_array<SpeedTreeLocalWind*> localWinds;
    Vector3f globalWind;
    // Negative until the global wind was first computed.
    float globalWindTime;
    float lastUpdateTime;
};

// The manager between start-up and shutdown, else null.
SpeedTreeWindManager* GetSpeedTreeWindManager();
void InitializeSpeedTreeWind();
void CleanupSpeedTreeWind();

// Retargets the dirty winds from the wind zones and moves every wind to the time.
void UpdateSpeedTreeWinds(SpeedTreeWindManager& manager, float time);
// The player loop's tree-wind step: the update at the current frame time.
void UpdateSpeedTreeWindHook();

// The sum of the directional zones, computed at most once per update time.
Vector3f GetGlobalWind(SpeedTreeWindManager& manager);
// The sum of direction times strength of every zone of the mode that reaches the bounds.
Vector3f ComputeWindAt(const AABB& bounds, int mode);
// The zone's direction and strength at the bounds; false when it does not reach them.
bool GetWindZoneContribution(const WindZone& zone, const AABB& bounds, Vector3f& direction, float& strength);

// Empties the sheet and lays out the tree-wind properties, all zero: the reduced layout of four or
// the full one of sixteen.
void BuildSpeedTreeWindSheet(ShaderPropertySheet& sheet, bool reduced);
// The hash of each layout as built at start-up (0 before).
uint32_t GetSpeedTreeWindSheetHash(bool reduced);
