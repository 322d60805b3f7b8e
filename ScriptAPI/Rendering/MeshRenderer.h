#pragma once

#include "ScriptAPI/Rendering/Renderer.h"

namespace KestrumEngine
{
// The renderer that draws its game object's mesh filter's mesh.
class MeshRenderer : public Renderer
{
    CORVANE_CLASS(MeshRenderer, Renderer)
};
}
