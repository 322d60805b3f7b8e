#pragma once

#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>
#include <vector>

class SubstancePackageData;

// A material package: the compiled graph assembly that procedural materials of its prototypes
// are linked from. Stored after the name as "m_AssemblyData", an array of bytes.
class SubstanceArchive : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 184;
    static constexpr char kClassName[] = "SubstanceArchive";

    SubstanceArchive(MemoryLabel label, ObjectCreationMode mode);
    ~SubstanceArchive() override;

    // Shares the loaded assembly with the materials through new package data.
    void AwakeFromLoad(int32_t mode) override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    void SetAssembly(std::vector<uint8_t> assembly);
    // The package's shared data, or null before the package awoke; callers add their reference.
    SubstancePackageData* GetPackageData() const { return m_PackageData; }

private:
    std::vector<uint8_t> m_AssemblyData;
    SubstancePackageData* m_PackageData = nullptr;
};
