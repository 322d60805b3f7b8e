// The input field's caret and selection: one mesh on a caret object of the field's own, placed
// beside the label with the label's rect, rebuilt late in the canvas rebuild pass from the label's
// own layout of the shown text and snapped to pixels as the label's glyphs are.

#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/Screen/Screen.h"
#include "ScriptAPI/Text/TextGenerator.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/InputField/InputField.h"
#include "UISystem/Layout/LayoutElement.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"
#include "UISystem/Text/Text.h"

#include <algorithm>
#include <string>

using KestrumEngine::RectTransform;
using KestrumEngine::TextGenerator;
using KestrumEngine::UIVertex;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using ui_graphics::Exists;

namespace
{
// The caret object is named after the field with this suffix.
constexpr char kCaretNameSuffix[] = " Input Caret";

// Hands the builder's lists back however the filling ends.
class PooledVertices
{
public:
    PooledVertices() : m_Vertices(VertexHelper::New()) {}
    ~PooledVertices() { m_Vertices->Dispose(); }
    PooledVertices(const PooledVertices&) = delete;
    PooledVertices& operator=(const PooledVertices&) = delete;
    VertexHelper* get() const { return m_Vertices; }

private:
    VertexHelper* m_Vertices;
};

// The offset of a value from the nearest whole number.
float OffsetFromNearestWhole(float value)
{
    return value - KestrumEngine::Mathf::Floor(value + 0.5f);
}

void SetQuad(UIVertex (&quad)[4], KestrumEngine::Color32 color, Vector2 lowerLeft, Vector2 upperRight, Vector2 snap)
{
    const Vector2 corners[4] = {lowerLeft, Vector2(upperRight.x, lowerLeft.y), upperRight,
                                Vector2(lowerLeft.x, upperRight.y)};
    for (int32_t i = 0; i < 4; ++i)
    {
        quad[i] = UIVertex::GetDefaultVertex();
        quad[i].color = color;
        quad[i].uv0 = Vector2(0.0f, 0.0f);
        quad[i].position = Vector3(corners[i].x + snap.x, corners[i].y + snap.y, 0.0f);
    }
}
}

KestrumEngine::Mesh* InputField::get_mesh()
{
    if (!Exists(m_Mesh))
        m_Mesh = KestrumEngine::Mesh::New();
    return m_Mesh;
}

void InputField::MarkCaretGeometryDirty()
{
    CanvasRebuildRegistry::QueueGraphicRebuild(this);
}

void InputField::RunStage(CanvasRebuildStage stage)
{
    if (stage == CanvasRebuildStage::LateBeforeRender)
        UpdateCaretGeometry();
}

bool InputField::IsSelectionVisible()
{
    const auto inRange = [this](int32_t position) { return position >= m_DrawStart && position <= m_DrawEnd; };
    return inRange(CaretPosition()) && inRange(CaretSelectPosition());
}

void InputField::UpdateCaretGeometry()
{
    // Where the system keyboard shows the text in a box of its own, the field draws no caret.
    if (!get_shouldHideMobileInput())
        return;
    if (!Exists(m_CachedInputRenderer) && Exists(m_TextComponent))
    {
        CreateCaretObject();
        MatchCaretRectToLabel();
    }
    if (!Exists(m_CachedInputRenderer))
        return;
    FillCaretMesh(get_mesh());
    m_CachedInputRenderer->SetMesh(get_mesh());
}

void InputField::CreateCaretObject()
{
    const std::string name = get_transform()->get_name()->ToUtf8() + kCaretNameSuffix;
    auto* caret = KestrumEngine::GameObject::New(corvane::String::New(name.c_str()));
    // Made at run time: never saved, never unloaded as an unused asset.
    caret->set_hideFlags(KestrumEngine::HideFlags::DontSave);
    caret->get_transform()->SetParent(m_TextComponent->get_transform()->get_parent());
    caret->get_transform()->SetAsFirstSibling();
    caret->set_layer(get_gameObject()->get_layer());
    m_CaretRectTrans = caret->AddComponent<RectTransform>();
    m_CachedInputRenderer = caret->AddComponent<KestrumEngine::CanvasRenderer>();
    m_CachedInputRenderer->SetMaterial(Graphic::get_defaultGraphicMaterial(),
                                       KestrumEngine::Texture2D::get_whiteTexture());
    // Layout groups around the label leave the caret alone.
    caret->AddComponent<LayoutElement>()->set_ignoreLayout(true);
}

void InputField::MatchCaretRectToLabel()
{
    if (!Exists(m_TextComponent) || !Exists(m_CaretRectTrans))
        return;
    RectTransform* label = m_TextComponent->get_rectTransform();
    RectTransform* caret = m_CaretRectTrans;
    if (caret->get_localPosition() == label->get_localPosition() &&
        !(caret->get_localRotation() != label->get_localRotation()) &&
        caret->get_localScale() == label->get_localScale() && caret->get_anchorMin() == label->get_anchorMin() &&
        caret->get_anchorMax() == label->get_anchorMax() &&
        caret->get_anchoredPosition() == label->get_anchoredPosition() &&
        caret->get_sizeDelta() == label->get_sizeDelta() && caret->get_pivot() == label->get_pivot())
        return;
    caret->set_localPosition(label->get_localPosition());
    caret->set_localRotation(label->get_localRotation());
    caret->set_localScale(label->get_localScale());
    caret->set_anchorMin(label->get_anchorMin());
    caret->set_anchorMax(label->get_anchorMax());
    caret->set_anchoredPosition(label->get_anchoredPosition());
    caret->set_sizeDelta(label->get_sizeDelta());
    caret->set_pivot(label->get_pivot());
}

void InputField::FillCaretMesh(KestrumEngine::Mesh* mesh)
{
    PooledVertices vertices;
    if (!get_isFocused())
    {
        vertices.get()->FillMesh(mesh);
        return;
    }
    // The label snaps its text at the anchor of its alignment; the caret moves with it.
    const KestrumEngine::Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    const Vector2 pivot = Text::GetTextAnchorPivot(m_TextComponent->get_alignment());
    const Vector2 anchor(KestrumEngine::Mathf::Lerp(rect.get_xMin(), rect.get_xMax(), pivot.x),
                         KestrumEngine::Mathf::Lerp(rect.get_yMin(), rect.get_yMax(), pivot.y));
    const Vector2 adjusted = m_TextComponent->PixelAdjustPoint(anchor);
    Vector2 snap = (adjusted - anchor) + Vector2::Scale(rect.get_size(), pivot);
    snap = Vector2(OffsetFromNearestWhole(snap.x), OffsetFromNearestWhole(snap.y));
    if (get_hasSelection())
        AddSelectionQuads(vertices.get(), snap);
    else
        AddCaretQuad(vertices.get(), snap);
    vertices.get()->FillMesh(mesh);
}

void InputField::AddCaretQuad(VertexHelper* vertices, Vector2 snap)
{
    if (!m_CaretVisible)
        return;
    const auto width = static_cast<float>(m_CaretWidth);
    const int32_t index = std::max(0, CaretPosition() - m_DrawStart);
    TextGenerator* layout = m_TextComponent->get_cachedTextGenerator();
    if (layout == nullptr || layout->get_lineCount() == 0)
        return;
    const float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
    float x = index < layout->get_characterCount() ? layout->get_characters()->get_Item(index).cursorPos.x : 0.0f;
    x /= pixelsPerUnit;
    x = std::min(x, m_TextComponent->get_rectTransform()->get_rect().get_xMax());
    const KestrumEngine::UILineInfo line = layout->get_lines()->get_Item(LineOf(layout, index));
    const float top = line.topY / pixelsPerUnit;
    const float height = static_cast<float>(line.height) / pixelsPerUnit;
    UIVertex quad[4];
    SetQuad(quad, get_caretColor(), Vector2(x, top - height), Vector2(x + width, top), snap);
    vertices->AddUIVertexQuad(quad);
    // The input method shows its candidates at the caret, in screen coordinates from the top.
    KestrumEngine::Input::set_compositionCursorPos(
        Vector2(x, static_cast<float>(KestrumEngine::Screen::get_height()) - top));
}

void InputField::AddSelectionQuads(VertexHelper* vertices, Vector2 snap)
{
    int32_t start = std::max(0, CaretPosition() - m_DrawStart);
    int32_t end = std::max(0, CaretSelectPosition() - m_DrawStart);
    if (start > end)
        std::swap(start, end);
    const int32_t last = end - 1;
    TextGenerator* layout = m_TextComponent->get_cachedTextGenerator();
    if (layout == nullptr || layout->get_lineCount() <= 0)
        return;
    const float pixelsPerUnit = m_TextComponent->get_pixelsPerUnit();
    const KestrumEngine::Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    auto* lines = layout->get_lines();
    auto* characters = layout->get_characters();
    const KestrumEngine::Color32 color = m_SelectionColor;
    int32_t line = LineOf(layout, start);
    int32_t lineEnd = LineEnd(layout, line);
    // One quad per line: from the first selected character of the line to its last one.
    for (int32_t k = start; k <= last && k < layout->get_characterCount(); ++k)
    {
        if (k != lineEnd && k != last)
            continue;
        const KestrumEngine::UILineInfo info = lines->get_Item(std::min(line, lines->get_Count() - 1));
        const Vector2 from(characters->get_Item(start).cursorPos.x / pixelsPerUnit, info.topY / pixelsPerUnit);
        const KestrumEngine::UICharInfo endCharacter = characters->get_Item(k);
        Vector2 to((endCharacter.cursorPos.x + endCharacter.charWidth) / pixelsPerUnit,
                   from.y - static_cast<float>(info.height) / pixelsPerUnit);
        // A line end outside the label (a line break's position) runs the highlight to its right edge.
        if (to.x > rect.get_xMax() || to.x < rect.get_xMin())
            to.x = rect.get_xMax();
        UIVertex quad[4];
        SetQuad(quad, color, Vector2(from.x, to.y), Vector2(to.x, from.y), snap);
        vertices->AddUIVertexQuad(quad);
        start = k + 1;
        ++line;
        lineEnd = LineEnd(layout, line);
    }
}
