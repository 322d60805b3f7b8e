/*
 * Owns the buffers of linked assemblies, one per prototype. SaveLinkedData copies the bytes in and
 * refuses a second copy, so a pointer from GetLinkedData stays valid until the destructor frees
 * the buffers. Nothing here locks the map.
 */
#include "Runtime/Rendering/Substance/SubstancePackageData.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <cstring>

namespace
{
constexpr size_t kLinkedDataAlignment = 32;
}

SubstancePackageData::SubstancePackageData(std::vector<uint8_t> assembly) : m_Assembly(std::move(assembly)) {}

SubstancePackageData::~SubstancePackageData()
{
    for (auto& entry : m_LinkedDataByPrototype)
        KS_FREE(entry.second, MemoryLabel::Substance);
}

bool SubstancePackageData::HasLinkedData(const std::string& prototype) const
{
    return m_LinkedDataByPrototype.count(prototype) != 0;
}

const void* SubstancePackageData::GetLinkedData(const std::string& prototype) const
{
    const auto found = m_LinkedDataByPrototype.find(prototype);
    return found != m_LinkedDataByPrototype.end() ? found->second : nullptr;
}

bool SubstancePackageData::SaveLinkedData(const std::string& prototype, const void* bytes, uint32_t size)
{
    if (HasLinkedData(prototype))
    {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    // A size of 0 still allocates one byte, so an empty assembly is stored as a non-null entry and
    // a null pointer here can only mean that the allocation failed.
    void* copy = KS_MALLOC_ALIGNED(size == 0 ? 1 : size, kLinkedDataAlignment, MemoryLabel::Substance);
    if (copy == nullptr)
    {
        WarningString("Could not allocate memory for a Substance package linked data");
        return false;
    }
    if (size != 0)
        memcpy(copy, bytes, size);
    m_LinkedDataByPrototype[prototype] = copy;
    return true;
}
