#pragma once

#include "ScriptAPI/Math/Rect.h"

namespace KestrumEngine
{
class GameObject;
class Material;
class Mesh;
}
class SheetSpriteSource;

// Textured quads for frame animations: one hidden shared unit quad, a private copy per object,
// UV rectangles in texture space.
class QuadUtility
{
public:
    // Gives the object a mesh renderer (without shadows when added here) and a mesh filter, makes
    // the hidden shared quad once, and returns a new copy of it set as the filter's mesh.
    static KestrumEngine::Mesh* EnsureQuadMesh(KestrumEngine::GameObject* object);
    // (x/W, y/H) to ((x + width)/W, (y + height)/H).
    static KestrumEngine::Rect PixelRect(float x, float y, float width, float height, float textureWidth,
                                         float textureHeight);
    // The source's material when it is set and alive, else the material loaded from resources by
    // the source's path (null when there is none).
    static KestrumEngine::Material* ResolveMaterial(SheetSpriteSource* source);
    // Writes the rectangle's corners as the quad's UV coordinates.
    static void SetUVs(KestrumEngine::Mesh* mesh, KestrumEngine::Rect rectangle);
    // The shared quad, made on first use (and again when it was destroyed).
    static KestrumEngine::Mesh* GetSharedQuad();
};
