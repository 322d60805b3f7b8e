/*
 * Connects a mesh effect to the graphic beside it: changes of state mark that graphic's vertices
 * dirty, and the mesh overload wraps the vertex overload that derived effects supply.
 */
#include "UISystem/Graphics/BaseMeshEffect.h"

#include "Platform/Corvane/Exceptions.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/UISystemAssembly.h"

Graphic* BaseMeshEffect::get_graphic()
{
    if (!ui_graphics::Exists(m_Graphic))
        m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

void BaseMeshEffect::DirtyGraphic()
{
    // get_graphic refreshes m_Graphic first, so the next line can use the field directly; without
    // a graphic nothing happens.
    if (ui_graphics::Exists(get_graphic()))
        m_Graphic->SetVerticesDirty();
}

void BaseMeshEffect::ModifyMesh(KestrumEngine::Mesh* mesh)
{
    VertexHelper* vertices = VertexHelper::New(mesh);
    // C++ has no finally, so the builder is disposed on both paths; an effect that throws skips
    // WriteToMesh, and the exception goes on to the caller.
    try
    {
        ModifyMesh(vertices);
        vertices->WriteToMesh(mesh);
    }
    catch (...)
    {
        vertices->Dispose();
        throw;
    }
    vertices->Dispose();
}

CORVANE_DEFINE_CLASS(BaseMeshEffect, UISystemAssembly, "KestrumEngine.UI", "BaseMeshEffect",
                     corvane::kClassPublic | corvane::kClassAbstract, CORVANE_FIELD(m_Graphic, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_graphic), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
                     CORVANE_METHOD(OnDidApplyAnimationProperties),
                     CORVANE_METHOD_NAMED("ModifyMesh", static_cast<void (BaseMeshEffect::*)(KestrumEngine::Mesh*)>(
                                                            &BaseMeshEffect::ModifyMesh)),
                     corvane::AbstractMethod<void(VertexHelper*)>("ModifyMesh"))
