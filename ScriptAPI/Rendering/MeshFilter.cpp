/*
 * Forwards the mesh properties of a filter to the engine, passing the filter itself as first
 * argument and keeping no state here. The class table at the end lists the same four methods, so a
 * new one needs an entry there too.
 */
#include "ScriptAPI/Rendering/MeshFilter.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Rendering/Mesh.h"

namespace KestrumEngine
{
// Reading through this can make a copy; get_sharedMesh reads without one.
Mesh* MeshFilter::get_mesh()
{
    return KS_INTERNAL_CALL("KestrumEngine.MeshFilter::get_mesh()", Mesh * (MeshFilter*))(this);
}

void MeshFilter::set_mesh(Mesh* value)
{
    KS_INTERNAL_CALL("KestrumEngine.MeshFilter::set_mesh(KestrumEngine.Mesh)", void(MeshFilter*, Mesh*))(this, value);
}

Mesh* MeshFilter::get_sharedMesh()
{
    return KS_INTERNAL_CALL("KestrumEngine.MeshFilter::get_sharedMesh()", Mesh * (MeshFilter*))(this);
}

void MeshFilter::set_sharedMesh(Mesh* value)
{
    KS_INTERNAL_CALL("KestrumEngine.MeshFilter::set_sharedMesh(KestrumEngine.Mesh)", void(MeshFilter*, Mesh*))
    (this, value);
}

CORVANE_DEFINE_CLASS(MeshFilter, KestrumEngineAssembly, "KestrumEngine", "MeshFilter",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_mesh), CORVANE_METHOD(set_mesh),
                     CORVANE_METHOD(get_sharedMesh), CORVANE_METHOD(set_sharedMesh))
}
