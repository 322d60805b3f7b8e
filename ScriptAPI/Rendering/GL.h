#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Matrix4x4.h"

#include <cstdint>

namespace KestrumEngine
{
// Immediate-mode drawing with the pass last selected on a material, and the engine's saved
// matrices (world, view and projection stacks of fixed depth).
class GL : public corvane::Object
{
    CORVANE_CLASS(GL, corvane::Object)
    static void Vertex3(float x, float y, float z);
    static void TexCoord2(float x, float y);
    // Lines (1), triangles (4), a triangle strip (5) or quadrilaterals (7); any other mode raises
    // the engine exception.
    static void Begin(int32_t mode);
    static void End();
    // The projection over x and y 0..1 and a view without transformation.
    static void LoadOrtho();
    static void LoadProjectionMatrix(Matrix4x4 matrix);
    static void INTERNAL_CALL_LoadProjectionMatrix(Matrix4x4* matrix);
    static void LoadIdentity();
    // A full stack, or popping past the first push, is logged and changes nothing.
    static void PushMatrix();
    static void PopMatrix();
};
}
