#pragma once

namespace KestrumEngine
{
class Camera;
class Material;
class Mesh;
struct Vector2;
}
class VertexHelper;

// Interfaces a graphic looks for on the other components of its object. Implemented by script
// classes next to their script base.

// Changes a graphic's geometry after the graphic has built it.
class IMeshModifier
{
public:
    virtual void ModifyMesh(KestrumEngine::Mesh* mesh) = 0;
    virtual void ModifyMesh(VertexHelper* vertices) = 0;

protected:
    ~IMeshModifier() = default;
};

// Replaces the material a graphic renders with.
class IMaterialModifier
{
public:
    virtual KestrumEngine::Material* ModifyMaterial(KestrumEngine::Material* baseMaterial) = 0;

protected:
    ~IMaterialModifier() = default;
};

// May refuse a raycast hit at a point of a graphic's rectangle.
class IRaycastFilter
{
public:
    virtual bool IsRaycastPointValid(KestrumEngine::Vector2 screenPoint, KestrumEngine::Camera* eventCamera) = 0;

protected:
    ~IRaycastFilter() = default;
};
