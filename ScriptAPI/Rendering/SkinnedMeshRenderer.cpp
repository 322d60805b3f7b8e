/*
 * Forwards the skinned renderer's mesh property to the engine, handing over the renderer as first
 * argument. These are separate engine functions from the mesh filter's of the same name, because
 * here the renderer refers to its mesh itself.
 */
#include "ScriptAPI/Rendering/SkinnedMeshRenderer.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Rendering/Mesh.h"

namespace KestrumEngine
{
Mesh* SkinnedMeshRenderer::get_sharedMesh()
{
    return KS_INTERNAL_CALL("KestrumEngine.SkinnedMeshRenderer::get_sharedMesh()", Mesh * (SkinnedMeshRenderer*))(this);
}

void SkinnedMeshRenderer::set_sharedMesh(Mesh* value)
{
    KS_INTERNAL_CALL("KestrumEngine.SkinnedMeshRenderer::set_sharedMesh(KestrumEngine.Mesh)",
                     void(SkinnedMeshRenderer*, Mesh*))
    (this, value);
}

// Only the members added here are listed; those inherited are in Renderer's own table.
CORVANE_DEFINE_CLASS(SkinnedMeshRenderer, KestrumEngineAssembly, "KestrumEngine", "SkinnedMeshRenderer",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_sharedMesh),
                     CORVANE_METHOD(set_sharedMesh))
}
