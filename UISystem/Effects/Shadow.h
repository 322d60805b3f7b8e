#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/UI/UIVertex.h"
#include "UISystem/Graphics/BaseMeshEffect.h"

// A drop shadow: a copy of every triangle of the graphic, offset and tinted, drawn behind it.
class Shadow : public BaseMeshEffect
{
    CORVANE_CLASS(Shadow, BaseMeshEffect)
    using VertexList = System::Collections::Generic::List<KestrumEngine::UIVertex>;

    // The farthest a shadow lies from its graphic on either axis.
    static constexpr float kMaxOffset = 600.0f;

    KestrumEngine::Color get_shadowColor() { return m_ShadowColor; }
    void set_shadowColor(KestrumEngine::Color value);
    // Each axis kept within the farthest offset; an unchanged offset rebuilds nothing.
    KestrumEngine::Vector2 get_shadowOffset() { return m_ShadowOffset; }
    void set_shadowOffset(KestrumEngine::Vector2 value);
    bool get_multiplyByGraphicAlpha() { return m_MultiplyByGraphicAlpha; }
    void set_multiplyByGraphicAlpha(bool value);

    // Turns the vertices in [start, end) into shadow copies moved by (x, y) in the colour, and
    // appends the untouched vertices after the list, so that the shadow draws first.
    void CastShadow(VertexList* vertices, KestrumEngine::Color32 color, int32_t start, int32_t end, float x, float y);
    void ModifyMesh(VertexHelper* vertices) override;
    using BaseMeshEffect::ModifyMesh;

    KestrumEngine::Color m_ShadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    KestrumEngine::Vector2 m_ShadowOffset{1.0f, -1.0f};
    bool m_MultiplyByGraphicAlpha = true;

private:
    void DirtyVertices();
};
