/*
 * Forwards immediate-mode drawing and matrix calls from script code to engine natives found by
 * signature string. The class holds no state and adds no checks: the current mode, vertices and
 * matrix stacks live in the engine, which sees the calls in the order the script makes them. A
 * caller therefore has to pair Begin with End and PushMatrix with PopMatrix itself.
 */
#include "ScriptAPI/Rendering/GL.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
void GL::Vertex3(float x, float y, float z)
{
    KS_INTERNAL_CALL("KestrumEngine.GL::Vertex3(System.Single,System.Single,System.Single)", void(float, float, float))
    (x, y, z);
}

void GL::TexCoord2(float x, float y)
{
    KS_INTERNAL_CALL("KestrumEngine.GL::TexCoord2(System.Single,System.Single)", void(float, float))(x, y);
}

void GL::Begin(int32_t mode)
{
    KS_INTERNAL_CALL("KestrumEngine.GL::Begin(System.Int32)", void(int32_t))(mode);
}

void GL::End()
{
    KS_INTERNAL_CALL("KestrumEngine.GL::End()", void())();
}

void GL::LoadOrtho()
{
    KS_INTERNAL_CALL("KestrumEngine.GL::LoadOrtho()", void())();
}

// The native takes the matrix by reference, so the address of this by-value copy is handed on, and
// the caller's matrix cannot be changed through it.
void GL::LoadProjectionMatrix(Matrix4x4 matrix)
{
    INTERNAL_CALL_LoadProjectionMatrix(&matrix);
}

void GL::INTERNAL_CALL_LoadProjectionMatrix(Matrix4x4* matrix)
{
    KS_INTERNAL_CALL("KestrumEngine.GL::INTERNAL_CALL_LoadProjectionMatrix(KestrumEngine.Matrix4x4&)", void(Matrix4x4*))
    (matrix);
}

void GL::LoadIdentity()
{
    KS_INTERNAL_CALL("KestrumEngine.GL::LoadIdentity()", void())();
}

void GL::PushMatrix()
{
    KS_INTERNAL_CALL("KestrumEngine.GL::PushMatrix()", void())();
}

void GL::PopMatrix()
{
    KS_INTERNAL_CALL("KestrumEngine.GL::PopMatrix()", void())();
}
}

// Both halves of the projection setter are registered: the by-value form and the by-reference one
// it calls.
CORVANE_DEFINE_CLASS(KestrumEngine::GL, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "GL",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(Vertex3), CORVANE_METHOD(TexCoord2),
                     CORVANE_METHOD(Begin), CORVANE_METHOD(End), CORVANE_METHOD(LoadOrtho),
                     CORVANE_METHOD(LoadProjectionMatrix), CORVANE_METHOD(INTERNAL_CALL_LoadProjectionMatrix),
                     CORVANE_METHOD(LoadIdentity), CORVANE_METHOD(PushMatrix), CORVANE_METHOD(PopMatrix))
