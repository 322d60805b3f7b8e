#pragma once

#include "ScriptAPI/Rendering/Renderer.h"

namespace KestrumEngine
{
class Mesh;

// The renderer that deforms its mesh by its bones before drawing it.
class SkinnedMeshRenderer : public Renderer
{
    CORVANE_CLASS(SkinnedMeshRenderer, Renderer)
    Mesh* get_sharedMesh();
    void set_sharedMesh(Mesh* value);
};
}
