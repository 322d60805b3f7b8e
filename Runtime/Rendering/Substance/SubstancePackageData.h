#pragma once

#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// The shared data of a material package: its compiled graph assembly, the linked assemblies kept
// per prototype for clones, and what the link pass in progress has pushed of it. Released with
// the Substance label.
class SubstancePackageData : public ThreadSharedObject
{
public:
    explicit SubstancePackageData(std::vector<uint8_t> assembly);
    ~SubstancePackageData() override;

    bool HasLinkedData(const std::string& prototype) const;
    // The package's copy of the prototype's linked assembly, or null.
    const void* GetLinkedData(const std::string& prototype) const;
    // Keeps a copy of a prototype's linked assembly; false (with a warning) when the package
    // already has one or the copy cannot be allocated.
    bool SaveLinkedData(const std::string& prototype, const void* bytes, uint32_t size);

    const uint8_t* GetAssembly() const { return m_Assembly.data(); }
    uint32_t GetAssemblySize() const { return static_cast<uint32_t>(m_Assembly.size()); }

    // The state of one link pass.
    bool pushed = false;
    std::set<std::string> pushedPrototypes;

private:
    std::vector<uint8_t> m_Assembly;
    std::map<std::string, void*> m_LinkedDataByPrototype;
};
