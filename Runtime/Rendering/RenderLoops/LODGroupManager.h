#pragma once

#include <cstdint>

// What a camera's culling reads of one LOD group set: the LOD mask each group currently selects
// (one byte per group) and, when the set fades, each group's fade value.
struct LODGroupSetData
{
    const uint8_t* currentMasks = nullptr;
    const float* currentFades = nullptr;
    int32_t groupCount = 0;
};

// The process-wide level-of-detail manager. What is built so far is the global selection state
// that the quality settings push: the LOD bias and the finest LOD level a camera may select.
class LODGroupManager
{
public:
    LODGroupManager();

    // Divides every group's screen metric: larger values keep finer levels longer.
    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    // The finest level a camera may select (0 allows all).
    int32_t GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(int32_t level) { m_MaximumLODLevel = level; }

private:
    float m_LODBias;
    int32_t m_MaximumLODLevel;
};

// The process-wide manager; null before the engine start-up creates it and after its clean-up.
LODGroupManager* GetLODGroupManager();
// Registered as a runtime start-up and clean-up pair.
void CreateLODGroupManager();
void DestroyLODGroupManager();
