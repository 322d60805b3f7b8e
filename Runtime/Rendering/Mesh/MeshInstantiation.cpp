// The own mesh of a mesh filter, made when a script asks the filter for its mesh.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Serialization/Lifetime/CopySerialized.h"

#include <string>

namespace
{
constexpr int32_t kAwakeFromCode = 4;

Mesh* ProduceMesh()
{
    return static_cast<Mesh*>(ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
}
}

Mesh* InstantiateMeshForFilter(Mesh* mesh, MeshFilter& filter)
{
    if (mesh != nullptr && mesh->GetOwnerFilterID() == filter.GetInstanceID())
        return mesh;
    if (!IsPlayModeActive())
        ErrorStringF(filter.GetInstanceID(), "Instantiating mesh due to calling MeshFilter.mesh during edit mode. This "
                                             "will leak meshes. Please use MeshFilter.sharedMesh instead.");
    if (mesh != nullptr && mesh->GetSharedMeshData().m_VertexData.GetDataPtr() != nullptr)
    {
        Mesh* copy = ProduceMesh();
        if (copy == nullptr)
            return mesh;
        // The copy's transfer carries every vertex uncompressed.
        CopySerialized(*mesh, *copy);
        const std::string name = std::string(mesh->GetName()) + " Instance";
        copy->SetName(name.c_str());
        copy->SetOwnerFilterID(filter.GetInstanceID());
        return copy;
    }
    // Nothing to copy: the mesh (or a new one) is bound to the filter as it is.
    if (mesh == nullptr)
        mesh = ProduceMesh();
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->SetName(filter.GetName());
    mesh->SetOwnerFilterID(filter.GetInstanceID());
    mesh->AwakeFromLoad(kAwakeFromCode);
    return mesh;
}
