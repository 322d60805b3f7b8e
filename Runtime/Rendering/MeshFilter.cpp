#include "Runtime/Rendering/MeshFilter.h"

#include "Runtime/Serialization/Transfer/TransferSlots.h"

MeshFilter::MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

MeshFilter::~MeshFilter() = default;

int32_t MeshFilter::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Component::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
}

IMPLEMENT_OBJECT_TRANSFER(MeshFilter)
