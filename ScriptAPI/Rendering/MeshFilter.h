#pragma once

#include "ScriptAPI/Objects/Component.h"

namespace KestrumEngine
{
class Mesh;

// The component holding the mesh that its game object's mesh renderer draws.
class MeshFilter : public Component
{
    CORVANE_CLASS(MeshFilter, Component)
    // This filter's own copy of its mesh, made on first use.
    Mesh* get_mesh();
    void set_mesh(Mesh* value);
    // The mesh asset itself, shared with every filter that refers to it.
    Mesh* get_sharedMesh();
    void set_sharedMesh(Mesh* value);
};
}
