#include "Runtime/Serialization/Resources/PreloadData.h"

#include "Runtime/Serialization/Transfer/InternedStringTransfer.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

PreloadData::PreloadData(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_Assets(MemoryLabel::DynamicArray)
{
}

PreloadData::~PreloadData() = default;

bool PreloadData::IsCollectorLeaf() const
{
    return true;
}

int32_t PreloadData::GetDynamicClassID() const
{
    return kClassID;
}

void PreloadData::GetAssetInstanceIDs(dynamic_array<int32_t>& instanceIDs) const
{
    instanceIDs.resize_uninitialized(m_Assets.size());
    for (size_t i = 0; i < m_Assets.size(); ++i)
        instanceIDs[i] = m_Assets[i].GetInstanceID();
}

template<class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
    TransferInternedStrings(transfer, m_Dependencies, "m_Dependencies");
}

IMPLEMENT_OBJECT_TRANSFER(PreloadData)
