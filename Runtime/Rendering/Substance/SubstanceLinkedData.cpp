#include "Runtime/Rendering/Substance/SubstanceLinkedData.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Substance/SubstanceSystem.h"

SubstanceLinkedData* SubstanceLinkedData::Create(SubstanceSystem& system)
{
    auto* data = KS_NEW_ALIGNED(SubstanceLinkedData, MemoryLabel::Substance, 32)();
    if (data != nullptr)
        data->system = &system;
    return data;
}

void SubstanceLinkedData::Release()
{
    if (references.fetch_sub(1, std::memory_order_seq_cst) != 1)
        return;
    system->ForgetLinkedData(*this);
    system->ReleaseHandle(handle);
    if (!assemblyNotOwned && linkedAssembly != nullptr)
        KS_FREE(linkedAssembly, MemoryLabel::Substance);
    SubstanceLinkedData* self = this;
    KS_DELETE(self, MemoryLabel::Substance);
}
