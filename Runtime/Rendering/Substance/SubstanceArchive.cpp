/*
 * Loads a package's assembly bytes and, on awakening, wraps them in reference-counted package data
 * for materials to share. The archive holds one reference to the current data and gives it up when
 * it awakes again or is destroyed.
 */
#include "Runtime/Rendering/Substance/SubstanceArchive.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Substance/SubstancePackageData.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

SubstanceArchive::SubstanceArchive(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

SubstanceArchive::~SubstanceArchive()
{
    // Null if the archive never awoke. Other holders of a reference keep the data after this
    // release.
    if (m_PackageData != nullptr)
        m_PackageData->Release(MemoryLabel::Substance);
}

void SubstanceArchive::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    // Materials linked from the old data keep it; new links read the new assembly.
    if (m_PackageData != nullptr)
        m_PackageData->Release(MemoryLabel::Substance);
    m_PackageData = KS_NEW(SubstancePackageData, MemoryLabel::Substance)(m_AssemblyData);
}

int32_t SubstanceArchive::GetDynamicClassID() const
{
    return kClassID;
}

void SubstanceArchive::SetAssembly(std::vector<uint8_t> assembly)
{
    // m_PackageData stays as it was; the new bytes reach it at the next AwakeFromLoad.
    m_AssemblyData = std::move(assembly);
}

template<class TransferFunction>
void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_AssemblyData, "m_AssemblyData");
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(SubstanceArchive)
