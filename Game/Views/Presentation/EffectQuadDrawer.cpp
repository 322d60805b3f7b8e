/*
 * Draws a textured quadrilateral straight into a render target, once for each pass of a material.
 * The two quad routines make the destination active, hand the source to the material as its main
 * texture, replace the matrices between a push and a pop, and leave the vertices to DrawPasses.
 * One gives its corners in the camera's view space, the other in the unit square of the screen.
 * Border lines are passed on to CameraEffectBase.
 */
#include "Game/Views/Presentation/EffectQuadDrawer.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Presentation/CameraEffectBase.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Attributes/ComponentAttributes.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/GL.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Textures/RenderTexture.h"

#include <cmath>

using KestrumEngine::GL;
using KestrumEngine::Material;
using KestrumEngine::RenderTexture;

namespace effect_quad_drawing
{
constexpr float kDegreesToRadians = 0.0174532924f;

// One quadrilateral per pass, its texture's v running from 1 at y1 to 0 at y2.
void DrawPasses(Material* material, float x1, float x2, float y1, float y2, float z)
{
    for (int32_t pass = 0; pass < material->get_passCount(); ++pass)
    {
        // The pass has to be set before Begin, since the vertices are drawn with the pass that is
        // active then.
        material->SetPass(pass);
        GL::Begin(CameraEffectBase::kQuadMode);
        GL::TexCoord2(0.0f, 1.0f);
        GL::Vertex3(x1, y1, z);
        GL::TexCoord2(1.0f, 1.0f);
        GL::Vertex3(x2, y1, z);
        GL::TexCoord2(1.0f, 0.0f);
        GL::Vertex3(x2, y2, z);
        GL::TexCoord2(0.0f, 0.0f);
        GL::Vertex3(x1, y2, z);
        GL::End();
    }
}
}

void EffectQuadDrawer::DrawCameraPlane(float distance, RenderTexture* source, RenderTexture* destination,
                                       Material* material, KestrumEngine::Camera* camera)
{
    RenderTexture::set_active(destination);
    material->set_mainTexture(source);
    GL::PushMatrix();
    GL::LoadIdentity();
    GL::LoadProjectionMatrix(camera->get_projectionMatrix());
    // Half the vertical field of view gives the view's half height at a distance as distance /
    // cotangent. With 60 degrees, an aspect of 1.5 and a distance of 10, the cotangent is about
    // 1.732, so y runs from -5.77 to 5.77 and x from -8.66 to 8.66.
    const float half = camera->get_fieldOfView() * 0.5f * effect_quad_drawing::kDegreesToRadians;
    const float cotangent = std::cos(half) / std::sin(half);
    const float aspect = camera->get_aspect();
    const float x1 = (aspect / -cotangent) * distance;
    const float x2 = (aspect / cotangent) * distance;
    const float y1 = (1.0f / -cotangent) * distance;
    const float y2 = (1.0f / cotangent) * distance;
    // The identity matrix leaves the corners in view space, where the camera looks along negative
    // z, so the plane lies at -distance.
    effect_quad_drawing::DrawPasses(material, x1, x2, y1, y2, -distance);
    GL::PopMatrix();
}

void EffectQuadDrawer::DrawBorderLines(RenderTexture* destination, Material* material)
{
    CameraEffectBase::DrawBorderLines(destination, material);
}

void EffectQuadDrawer::DrawQuad(float x1, float x2, float y1, float y2, RenderTexture* source,
                                RenderTexture* destination, Material* material)
{
    RenderTexture::set_active(destination);
    material->set_mainTexture(source);
    GL::PushMatrix();
    GL::LoadOrtho();
    effect_quad_drawing::DrawPasses(material, x1, x2, y1, y2, 0.1f);
    GL::PopMatrix();
}

void EffectQuadDrawer::Start()
{
    KestrumEngine::Debug::Log(corvane::String::New(kIdleLine), this);
}

using corvane::Attribute;

CORVANE_DEFINE_CLASS(EffectQuadDrawer, GameAssembly, "", "EffectQuadDrawer", corvane::kClassPublic,
                     corvane::ClassAttributes(Attribute<KestrumEngine::RequiredComponentAttribute>(
                                                  corvane::TypeArgument<KestrumEngine::Camera>()),
                                              Attribute<KestrumEngine::RunInEditModeAttribute>()),
                     CORVANE_METHOD(DrawCameraPlane), CORVANE_METHOD(DrawBorderLines), CORVANE_METHOD(DrawQuad),
                     CORVANE_METHOD(Start))
