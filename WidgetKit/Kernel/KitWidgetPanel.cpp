#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Kernel/UIDrawCall.h"

// The widget's side of batching: joining and leaving its panel, and the per-frame transform,
// visibility and geometry refresh the panel's widget pass runs.

using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
constexpr char kLayerMovedWarning[] = "The widget was on another layer than its panel: it moves to the panel's layer.";
// A stored scale longer than this is an old widget's size.
constexpr float kScaleSizedLength = 8.0f;

float SquaredDistance(Vector3 a, Vector3 b)
{
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
}

void KitWidget::AttachToPanel()
{
    if (KitAlive(panel) || !get_enabled() || !get_gameObjectCache()->get_activeInHierarchy())
        return;
    panel = KitPanel::FindFor(get_transformCache());
    if (!KitAlive(panel))
    {
        panel = nullptr;
        return;
    }
    panel->InsertWidget(this);
    // The widget draws on its panel's layer.
    if (get_gameObjectCache()->get_layer() != panel->get_gameObjectCache()->get_layer())
    {
        KestrumEngine::Debug::LogWarning(corvane::String::New(kLayerMovedWarning), this);
        get_gameObjectCache()->set_layer(panel->get_gameObjectCache()->get_layer());
    }
}

void KitWidget::OnParentChanged()
{
    KitRect::OnParentChanged();
    if (!KitAlive(panel) || KitPanel::FindFor(get_transformCache()) == panel)
        return;
    DetachFromPanel();
    AttachToPanel();
}

void KitWidget::set_renderHook(KitRenderHook* value)
{
    if (value == renderHook)
        return;
    if (KitAlive(drawCall))
    {
        auto* chain = System::MulticastDelegate::Remove(drawCall->renderHook, renderHook);
        drawCall->renderHook = static_cast<KitRenderHook*>(System::MulticastDelegate::Combine(chain, value));
    }
    renderHook = value;
}

void KitWidget::DetachFromPanel()
{
    if (KitAlive(panel))
        panel->DropWidget(this);
    panel = nullptr;
    drawCall = nullptr;
}

void KitWidget::OnSetup()
{
    KitRect::OnSetup();
    KestrumEngine::Transform* transform = get_transformCache();
    if (width == 100 && height == 100 && transform->get_localScale().get_magnitude() > kScaleSizedLength)
    {
        UpgradeFromScale();
        transform->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
    }
    AttachToPanel();
}

void KitWidget::OnDisable()
{
    DetachFromPanel();
    KitRect::OnDisable();
}

bool KitWidget::IsShown()
{
    return visibleByPanel && visibleByAlpha && inFront && effectiveAlpha > 0.001f && ZindleTools::GetActive(this);
}

void KitWidget::WriteGeometryTo(KitGrowableList<Vector3>* positions, KitGrowableList<Vector2>* uvs,
                                KitGrowableList<KestrumEngine::Color32>* colours, KitGrowableList<Vector3>* normals,
                                KitGrowableList<KestrumEngine::Vector4>* tangents)
{
    vertexData->AppendTo(positions, uvs, colours, normals, tangents);
}

void KitWidget::RefreshPanelMatrix(int32_t frame)
{
    panelMatrix = panel->worldToPanel * get_transformCache()->get_localToWorldMatrix();
    matrixFrame = frame;
}

bool KitWidget::RefreshTransform(int32_t frame)
{
    KestrumEngine::Transform* transform = get_transformCache();
    if (!moved && !panel->staticWidgets && transform->get_hasChanged())
    {
        transform->set_hasChanged(false);
        RefreshPanelMatrix(frame);
        const Vector2 offset = PivotFraction();
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        const Vector3 low = panel->worldToPanel.MultiplyPointAffine(
            transform->TransformPoint(Vector3(-offset.x * w, -offset.y * h, 0.0f)));
        const Vector3 high = panel->worldToPanel.MultiplyPointAffine(
            transform->TransformPoint(Vector3(w - offset.x * w, h - offset.y * h, 0.0f)));
        if (SquaredDistance(low, lastCornerLow) > 1e-6f || SquaredDistance(high, lastCornerHigh) > 1e-6f)
        {
            moved = true;
            lastCornerLow = low;
            lastCornerHigh = high;
        }
    }
    if (!moved)
        return isChanged;
    if (changeHook != nullptr)
        changeHook->Invoke();
    return true;
}

float KitWidget::ChainAlpha(int32_t frame)
{
    KitRect* parent = get_parentRect();
    return KitAlive(parent) ? parent->ComputeEffectiveAlpha(frame) * color.a : color.a;
}

float KitWidget::ComputeEffectiveAlpha(int32_t frame)
{
    if (alphaFrame != frame)
    {
        alphaFrame = frame;
        effectiveAlpha = ChainAlpha(frame);
    }
    return effectiveAlpha;
}

bool KitWidget::SetShownFlags(bool byAlpha, bool byPanel)
{
    if (byAlpha == visibleByAlpha && byPanel == visibleByPanel)
        return false;
    isChanged = true;
    visibleByAlpha = byAlpha;
    visibleByPanel = byPanel;
    return true;
}

bool KitWidget::RefreshGeometry(int32_t frame)
{
    const float alpha = ComputeEffectiveAlpha(frame);
    if (visibleByAlpha && alpha != lastAlpha)
        isChanged = true;
    lastAlpha = alpha;
    if (isChanged)
    {
        isChanged = false;
        if (alpha > 0.001f && visibleByAlpha && KitAlive(get_shader()))
        {
            const bool hadPositions = vertexData->get_hasPositions();
            if (fillsOwnGeometry)
            {
                vertexData->Reset();
                FillGeometry(vertexData->positions, vertexData->texCoords, vertexData->colours);
            }
            if (!vertexData->get_hasPositions())
                return hadPositions;
            if (matrixFrame != frame)
                RefreshPanelMatrix(frame);
            vertexData->ToPanelSpace(panelMatrix);
            moved = false;
            return true;
        }
        if (vertexData->get_hasPositions())
        {
            if (fillsOwnGeometry)
                vertexData->Reset();
            moved = false;
            return true;
        }
    }
    else if (moved && vertexData->get_hasPositions())
    {
        if (matrixFrame != frame)
            RefreshPanelMatrix(frame);
        vertexData->ToPanelSpace(panelMatrix);
        moved = false;
        return true;
    }
    moved = false;
    return false;
}

int32_t KitWidget::CompareForPanel(KitWidget* a, KitWidget* b)
{
    if (a->depth < b->depth)
        return -1;
    if (a->depth > b->depth)
        return 1;
    KestrumEngine::Material* left = a->get_material();
    KestrumEngine::Material* right = b->get_material();
    if (left == right)
        return 0;
    if (left == nullptr)
        return 1;
    if (right == nullptr)
        return -1;
    return left->GetInstanceID() < right->GetInstanceID() ? -1 : 1;
}

int32_t KitWidget::CompareForDrawOrder(KitWidget* a, KitWidget* b)
{
    const int32_t byPanel = KitPanel::CompareForPanelOrder(a->panel, b->panel);
    return byPanel != 0 ? byPanel : CompareForPanel(a, b);
}
