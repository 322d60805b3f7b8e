#pragma once

#include "UISystem/EventSystem/UIComponentBase.h"
#include "UISystem/Graphics/GraphicModifiers.h"

class Graphic;

// The base of mesh effects (outlines, shadows...): a component beside a graphic that changes the
// graphic's vertices after the graphic built them, and asks for a rebuild whenever it is switched
// on or off or animated.
class BaseMeshEffect : public UIComponentBase, public IMeshModifier
{
    CORVANE_CLASS(BaseMeshEffect, UIComponentBase)

    // The graphic of this object, looked up once it is missing or gone.
    Graphic* get_graphic();

    void OnEnable() override { DirtyGraphic(); }
    void OnDisable() override { DirtyGraphic(); }
    void OnDidApplyAnimationProperties() override { DirtyGraphic(); }

    // Through a builder over the mesh, which is written back, and always disposed.
    void ModifyMesh(KestrumEngine::Mesh* mesh) override;
    void ModifyMesh(VertexHelper* vertices) override = 0;

    Graphic* m_Graphic = nullptr;

private:
    void DirtyGraphic();
};
