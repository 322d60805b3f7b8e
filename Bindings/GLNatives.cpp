#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Geometry/MatrixStack.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Shaders/MaterialSetPassRecord.h"

// The natives of the script API's GL: immediate-mode drawing and saving the device's matrices.
namespace
{
// Script-side modes (lines, triangles, triangle strip, quads) as device primitive kinds.
int32_t PrimitiveForMode(int32_t mode)
{
    switch (mode)
    {
    case 1: return kPrimitiveLines;
    case 4: return kPrimitiveTriangles;
    case 5: return kPrimitiveTriangleStrip;
    case 7: return kPrimitiveQuads;
    default: RaiseKestrumException("Invalid mode for GL.Begin");
    }
}

Matrix4x4f Identity()
{
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

// The draw takes the vertex channels of the pass script code applied last, if any.
void GL_Begin(int32_t mode)
{
    const int32_t primitive = PrimitiveForMode(mode);
    GetGfxDevice()->ImmediateBegin(primitive, GetMaterialSetPassRecord().channels);
}

void GL_Vertex3(float x, float y, float z)
{
    GetGfxDevice()->ImmediateVertex(x, y, z);
}

void GL_TexCoord2(float x, float y)
{
    GetGfxDevice()->ImmediateTexCoordAll(x, y, 0.0f);
}

void GL_End()
{
    GetGfxDevice()->ImmediateEnd();
}

// The unit square over the whole screen. The OpenGL ES back ends sample at texel centres, so no
// half-texel shift applies.
void GL_LoadOrtho()
{
    Matrix4x4f projection;
    projection.SetOrtho(0, 1, 0, 1, -1, 100);
    GfxDevice& device = *GetGfxDevice();
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Identity());
}

void GL_LoadProjectionMatrix(const Matrix4x4f* matrix)
{
    GetGfxDevice()->SetProjectionMatrix(*matrix);
}

// Only the view changes: devices that reset the world matrix with a new view get it back.
void GL_LoadIdentity()
{
    GfxDevice& device = *GetGfxDevice();
    const Matrix4x4f world = device.GetWorldMatrix();
    device.SetViewMatrix(Identity());
    device.SetWorldMatrix(world);
}

void GL_PushMatrix()
{
    const GfxDevice& device = *GetGfxDevice();
    GetViewMatrixStack().Push(device.GetViewMatrix());
    GetWorldMatrixStack().Push(device.GetWorldMatrix());
    GetProjectionMatrixStack().Push(device.GetProjectionMatrix());
}

// The three stacks are pushed together, so they are equally deep. An unmatched pop is logged by
// each stack and leaves the device's matrices as they are.
void GL_PopMatrix()
{
    const bool matched = GetWorldMatrixStack().GetDepth() > 1;
    GetWorldMatrixStack().Pop();
    GetViewMatrixStack().Pop();
    GetProjectionMatrixStack().Pop();
    if (!matched)
        return;
    GfxDevice& device = *GetGfxDevice();
    device.SetViewMatrix(GetViewMatrixStack().GetMatrix());
    device.SetWorldMatrix(GetWorldMatrixStack().GetMatrix());
    device.SetProjectionMatrix(GetProjectionMatrixStack().GetMatrix());
}

#define KS_GL_NATIVE(name, function)                                                                                   \
    {                                                                                                                  \
        "KestrumEngine.GL::" name, reinterpret_cast<const void*>(&function)                                            \
    }

const InternalCallEntry kGLNatives[] = {
    KS_GL_NATIVE("Begin", GL_Begin),
    KS_GL_NATIVE("Vertex3", GL_Vertex3),
    KS_GL_NATIVE("TexCoord2", GL_TexCoord2),
    KS_GL_NATIVE("End", GL_End),
    KS_GL_NATIVE("LoadOrtho", GL_LoadOrtho),
    KS_GL_NATIVE("INTERNAL_CALL_LoadProjectionMatrix", GL_LoadProjectionMatrix),
    KS_GL_NATIVE("LoadIdentity", GL_LoadIdentity),
    KS_GL_NATIVE("PushMatrix", GL_PushMatrix),
    KS_GL_NATIVE("PopMatrix", GL_PopMatrix),
};
}

InternalCallFamily GetGLNatives()
{
    return MakeInternalCallFamily(kGLNatives);
}
