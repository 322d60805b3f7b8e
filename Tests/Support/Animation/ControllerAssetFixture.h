#pragma once

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Tests/Support/Animation/ControllerBuilder.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Stored controller assets for tests and fuzz seeds, written field by field in the asset's stored
// order, and assets read from them as the loader does (read, then AwakeFromLoad).
struct StoredRangeRow
{
    uint32_t stateID;
    int32_t layerIndex;
    uint32_t startIndex;
    uint32_t count;
};

struct ControllerAssetPlan
{
    std::string name = "Controller";
    // Null for an asset without blob fields worth reading: a new asset's empty constant.
    const ControllerPlan* constant = nullptr;
    uint32_t controllerSize = 0;
    // In stored order; repeated identifiers are stored as given.
    std::vector<std::pair<uint32_t, std::string>> names = {};
    std::vector<int32_t> clipIDs = {};
    std::vector<StoredRangeRow> ranges = {};
    std::vector<uint32_t> behaviourIndices = {};
    std::vector<int32_t> behaviourIDs = {};
};

std::vector<uint8_t> WriteStoredAnimatorController(const ControllerAssetPlan& plan);

struct OverrideRow
{
    int32_t original;
    int32_t replacement;
};

std::vector<uint8_t> WriteStoredOverrideController(const char* name, int32_t controllerID,
                                                   const std::vector<OverrideRow>& rows);

// A new object of the class read from the bytes and awoken as after loading; deleted by the caller
// (or by the scope of LoadedAsset).
template<class T>
T* LoadStoredAsset(const std::vector<uint8_t>& bytes);
extern template AnimatorController* LoadStoredAsset<AnimatorController>(const std::vector<uint8_t>&);
extern template AnimatorOverrideController* LoadStoredAsset<AnimatorOverrideController>(const std::vector<uint8_t>&);

template<class T>
class LoadedAsset
{
public:
    explicit LoadedAsset(const std::vector<uint8_t>& bytes) : m_Object(LoadStoredAsset<T>(bytes)) {}
    ~LoadedAsset() { Delete(); }
    LoadedAsset(const LoadedAsset&) = delete;
    LoadedAsset& operator=(const LoadedAsset&) = delete;

    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    T* Get() const { return m_Object; }
    int32_t GetInstanceID() const { return m_Object->GetInstanceID(); }
    // Deletes the asset now, as destroying it does.
    void Delete()
    {
        DeleteObjectImmediately(m_Object);
        m_Object = nullptr;
    }

private:
    T* m_Object;
};
