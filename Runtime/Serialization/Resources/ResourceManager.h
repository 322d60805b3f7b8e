#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

// The assets script code loads by path (manager slot 12): lower-case resource paths mapped to
// objects, and for each such object the objects it depends on, so that a load by path brings in
// the scripts among them first and then the rest. It holds references only.
class ResourceManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = 147;
    static constexpr char kClassName[] = "ResourceManager";
    typedef GlobalGameManager Super;

    struct Dependency
    {
        PPtr<Object> m_Object;
        std::vector<PPtr<Object>> m_Dependencies;

        static constexpr size_t kMinimumStreamedSize = 16;
        static const char* GetTypeString() { return "ResourceManager_Dependency"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    // Path -> object; equal paths keep their stored order.
    typedef std::multimap<CoreString, PPtr<Object>> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;

    ResourceManager(MemoryLabel label, ObjectCreationMode mode);
    ~ResourceManager() override;

    // The unused-asset collection does not follow its references.
    bool IsCollectorLeaf() const override;
    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    // The entries whose stored path equals the path with its ASCII capitals lowered.
    Range GetPathRange(const CoreString& path) const;
    // Loads what the object depends on, depth first: first only the scripts, then everything.
    void PreloadDependencies(int32_t instanceID);
    // Orders the dependency records by object, as every read leaves them.
    void SortDependentAssets();

    Container m_Container;
    std::vector<Dependency> m_DependentAssets;

private:
    enum class PreloadPass
    {
        kScriptsOnly,
        kEverything,
    };
    const Dependency* FindDependency(int32_t instanceID) const;
    void PreloadDependencyPass(int32_t instanceID, PreloadPass pass);
};

// The manager of slot 12, which must exist.
ResourceManager& GetResourceManager();
