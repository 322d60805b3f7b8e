#include "WidgetKit/Kernel/KitWidget.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitAfterFill.h"
#include "WidgetKit/Kernel/KitHitTest.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/UIDrawCall.h"
#include "WidgetKit/WidgetKitAssembly.h"

#include <string>

using KestrumEngine::Mathf;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

bool KitWidget::IsLive()
{
    return get_enabled() && get_gameObjectCache()->get_activeInHierarchy();
}

void KitWidget::set_color(KestrumEngine::Color value)
{
    if (value == color)
        return;
    const bool alphaChanged = value.a != color.a;
    color = value;
    NoteChange(alphaChanged);
}

void KitWidget::set_alpha(float value)
{
    KestrumEngine::Color tinted = color;
    tinted.a = value;
    set_color(tinted);
}

void KitWidget::SetPivotRaw(int32_t value)
{
    if (value == pivot)
        return;
    pivot = value;
    if (fitCollider)
        FitColliderNow();
    NoteChange(false);
}

void KitWidget::set_pivotIndex(int32_t value)
{
    if (value == pivot)
        return;
    const Vector3 before = (*WorldCornerPoints())[0];
    pivot = value;
    NoteChange(false);
    const Vector3 after = (*WorldCornerPoints())[0];
    KestrumEngine::Transform* transform = get_transformCache();
    Vector3 position = transform->get_position();
    position.x += before.x - after.x;
    position.y += before.y - after.y;
    transform->set_position(position);
    Vector3 local = transform->get_localPosition();
    local.x = static_cast<float>(KitMath::RoundHalfEven(local.x));
    local.y = static_cast<float>(KitMath::RoundHalfEven(local.y));
    transform->set_localPosition(local);
}

Vector2 KitWidget::PivotFraction()
{
    return KitMath::PivotToFraction(pivot);
}

void KitWidget::ApplySize(int32_t newWidth, int32_t newHeight)
{
    if (newWidth == width && newHeight == height)
        return;
    width = newWidth;
    height = newHeight;
    if (aspectLock == 0)
        aspect = static_cast<float>(width) / static_cast<float>(height);
    else if (aspectLock == 2)
        width = KitMath::RoundHalfEven(static_cast<float>(height) * aspect);
    else if (aspectLock == 1)
        height = KitMath::RoundHalfEven(static_cast<float>(width) / aspect);
    sizeMoved = true;
    if (fitCollider)
        FitColliderNow();
    NoteChange(false);
}

void KitWidget::set_width(int32_t value)
{
    const int32_t wanted = Mathf::Max(value, get_minimumWidth());
    if (wanted == width || aspectLock == 2)
        return;
    if (leftLink->HasLiveTarget() && rightLink->HasLiveTarget())
    {
        // Anchored on both sides: the edges move, by the pivot's column.
        const int32_t difference = wanted - width;
        const float column = PivotFraction().x;
        if (column == 0.0f)
            KitMath::GrowWidgetEdges(this, 0, 0, static_cast<float>(difference), 0);
        else if (column == 1.0f)
            KitMath::GrowWidgetEdges(this, static_cast<float>(-difference), 0, 0, 0);
        else if (difference != 0 && difference != 1)
        {
            const int32_t half = difference >> 1;
            KitMath::GrowWidgetEdges(this, static_cast<float>(-half), 0, static_cast<float>(half), 0);
        }
        return;
    }
    if (leftLink->HasLiveTarget() || rightLink->HasLiveTarget())
    {
        const int32_t difference = wanted - width;
        if (leftLink->HasLiveTarget())
            KitMath::GrowWidgetEdges(this, 0, 0, static_cast<float>(difference), 0);
        else
            KitMath::GrowWidgetEdges(this, static_cast<float>(-difference), 0, 0, 0);
        return;
    }
    SetSize(wanted, height);
}

void KitWidget::set_height(int32_t value)
{
    const int32_t wanted = Mathf::Max(value, get_minimumHeight());
    if (wanted == height || aspectLock == 1)
        return;
    if (bottomLink->HasLiveTarget() && topLink->HasLiveTarget())
    {
        const int32_t difference = wanted - height;
        const float row = PivotFraction().y;
        if (row == 0.0f)
            KitMath::GrowWidgetEdges(this, 0, 0, 0, static_cast<float>(difference));
        else if (row == 1.0f)
            KitMath::GrowWidgetEdges(this, 0, static_cast<float>(-difference), 0, 0);
        else if (difference != 0 && difference != 1)
        {
            const int32_t half = difference >> 1;
            KitMath::GrowWidgetEdges(this, 0, static_cast<float>(-half), 0, static_cast<float>(half));
        }
        return;
    }
    if (bottomLink->HasLiveTarget() || topLink->HasLiveTarget())
    {
        const int32_t difference = wanted - height;
        if (bottomLink->HasLiveTarget())
            KitMath::GrowWidgetEdges(this, 0, 0, 0, static_cast<float>(difference));
        else
            KitMath::GrowWidgetEdges(this, 0, static_cast<float>(-difference), 0, 0);
        return;
    }
    SetSize(width, wanted);
}

void KitWidget::set_depth(int32_t value)
{
    if (value == depth)
        return;
    depth = value;
    NoteChange(false);
    // The draw order changed: the widget takes its new place in its panel's order and batches.
    if (KitAlive(panel))
    {
        DetachFromPanel();
        AttachToPanel();
    }
}

int32_t KitWidget::HitDepth()
{
    return KitAlive(panel) ? depth + panel->get_panelDepth() * 1000 : depth;
}

void KitWidget::set_drawFraction(Vector4 value)
{
    if (value == drawFraction)
        return;
    drawFraction = value;
    if (fitCollider)
        FitColliderNow();
    NoteChange(false);
}

void KitWidget::SetCorners(bool world)
{
    const Vector2 offset = PivotFraction();
    const float x0 = -offset.x * static_cast<float>(width);
    const float y0 = -offset.y * static_cast<float>(height);
    const float x1 = x0 + static_cast<float>(width);
    const float y1 = y0 + static_cast<float>(height);
    const Vector3 corners[4] = {{x0, y0, 0.0f}, {x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f}};
    KestrumEngine::Transform* transform = world ? get_transformCache() : nullptr;
    for (int i = 0; i < 4; ++i)
        (*cornerScratch)[i] = world ? transform->TransformPoint(corners[i]) : corners[i];
}

corvane::Array<Vector3>* KitWidget::LocalCornerPoints()
{
    SetCorners(false);
    return cornerScratch;
}

corvane::Array<Vector3>* KitWidget::WorldCornerPoints()
{
    SetCorners(true);
    return cornerScratch;
}

Vector2 KitWidget::LocalSpan()
{
    corvane::Array<Vector3>* corners = LocalCornerPoints();
    const Vector3 span = (*corners)[2] - (*corners)[0];
    return Vector2(span.x, span.y);
}

Vector3 KitWidget::LocalMidpoint()
{
    corvane::Array<Vector3>* corners = LocalCornerPoints();
    return ((*corners)[0] + (*corners)[2]) * 0.5f;
}

Vector3 KitWidget::WorldMidpoint()
{
    return get_transformCache()->TransformPoint(LocalMidpoint());
}

Vector4 KitWidget::DrawRect()
{
    const Vector2 offset = PivotFraction();
    const float x0 = -offset.x * static_cast<float>(width);
    const float y0 = -offset.y * static_cast<float>(height);
    const float x1 = x0 + static_cast<float>(width);
    const float y1 = y0 + static_cast<float>(height);
    // Full fractions give the exact edges, not an interpolation of them.
    return {drawFraction.x == 0.0f ? x0 : Mathf::Lerp(x0, x1, drawFraction.x),
            drawFraction.y == 0.0f ? y0 : Mathf::Lerp(y0, y1, drawFraction.y),
            drawFraction.z == 1.0f ? x1 : Mathf::Lerp(x0, x1, drawFraction.z),
            drawFraction.w == 1.0f ? y1 : Mathf::Lerp(y0, y1, drawFraction.w)};
}

void KitWidget::NoteChange(bool)
{
    if (!IsLive())
        return;
    isChanged = true;
    // Outside play mode a change may be a new depth or material: the widget is placed again.
    if (KitAlive(panel) && !KestrumEngine::Application::get_isPlaying())
    {
        panel->DropWidget(this);
        panel->InsertWidget(this);
    }
}

void KitWidget::PlaceRect(float x, float y, float rectWidth, float rectHeight)
{
    const Vector2 pivotAt = PivotFraction();
    const float fx = Mathf::Lerp(x, x + rectWidth, pivotAt.x);
    const float fy = Mathf::Lerp(y, y + rectHeight, pivotAt.y);
    int32_t newWidth = KitMath::RoundHalfUp(rectWidth);
    int32_t newHeight = KitMath::RoundHalfUp(rectHeight);
    // A centred axis keeps an even size, so its edges stay on whole pixels.
    if (pivotAt.x == 0.5f)
        newWidth &= ~1;
    if (pivotAt.y == 0.5f)
        newHeight &= ~1;
    newWidth = newWidth < get_minimumWidth() ? get_minimumWidth() : newWidth;
    newHeight = newHeight < get_minimumHeight() ? get_minimumHeight() : newHeight;
    KestrumEngine::Transform* transform = get_transformCache();
    transform->set_localPosition(Vector3(static_cast<float>(KitMath::RoundHalfUp(fx)),
                                         static_cast<float>(KitMath::RoundHalfUp(fy)),
                                         transform->get_localPosition().z));
    set_width(newWidth);
    set_height(newHeight);
    SnapAnchorsTo(x, y, rectWidth, rectHeight);
}

void KitWidget::UpgradeFromScale()
{
    const Vector3 scale = get_transformCache()->get_localScale();
    width = Mathf::Abs(Mathf::RoundToInt(scale.x));
    height = Mathf::Abs(Mathf::RoundToInt(scale.y));
    ZindleTools::FitWidgetCollider(get_gameObject(), true);
}

bool KitWidget::HasBoxShape()
{
    if (auto* collider = GetComponent<KestrumEngine::Collider>(); KitAlive(collider))
        return dynamic_cast<KestrumEngine::BoxCollider*>(collider) != nullptr;
    return KitAlive(GetComponent<KestrumEngine::BoxCollider2D>());
}

void KitWidget::FitColliderNow()
{
    if (get_enabled() && get_gameObject()->get_activeInHierarchy())
        ZindleTools::FitWidgetCollider(get_gameObject(), false);
}

void KitWidget::SnapToPixels()
{
    KestrumEngine::Transform* transform = get_transformCache();
    const Vector3 position = transform->get_localPosition();
    transform->set_localPosition(Vector3(static_cast<float>(KitMath::RoundHalfEven(position.x)),
                                         static_cast<float>(KitMath::RoundHalfEven(position.y)),
                                         static_cast<float>(KitMath::RoundHalfEven(position.z))));
    const Vector3 scale = transform->get_localScale();
    transform->set_localScale(Vector3(Mathf::Sign(scale.x), Mathf::Sign(scale.y), 1.0f));
}

namespace
{
[[noreturn]] void RaiseNoOwnDrawing(KitWidget* widget, const char* what)
{
    const std::string message =
        std::string(widget->GetClass().GetFullName()) + " does not take a " + what + " of its own.";
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "NotImplementedException", message.c_str());
}
}

void KitWidget::set_material(KestrumEngine::Material*)
{
    RaiseNoOwnDrawing(this, "material");
}

void KitWidget::set_mainTexture(KestrumEngine::Texture*)
{
    RaiseNoOwnDrawing(this, "texture");
}

void KitWidget::set_shader(KestrumEngine::Shader*)
{
    RaiseNoOwnDrawing(this, "shader");
}

void KitWidget::RunAfterFill(int32_t firstIndex, KitGrowableList<KestrumEngine::Vector3>* positions,
                             KitGrowableList<KestrumEngine::Vector2>* uvs,
                             KitGrowableList<KestrumEngine::Color32>* colours)
{
    if (afterFill != nullptr)
        afterFill->Invoke(this, firstIndex, positions, uvs, colours);
}

CORVANE_DEFINE_CLASS(
    KitWidget, WidgetKitAssembly, "", "KitWidget", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/UI/Zindle Widget")),
    CORVANE_FIELD(color, corvane::kFieldPublic), CORVANE_FIELD(pivot, corvane::kFieldPublic),
    CORVANE_FIELD(width, corvane::kFieldPublic), CORVANE_FIELD(height, corvane::kFieldPublic),
    CORVANE_FIELD(depth, corvane::kFieldPublic), CORVANE_FIELD(fitCollider, corvane::kFieldPublic),
    CORVANE_FIELD(aspectLock, corvane::kFieldPublic), CORVANE_FIELD(aspect, corvane::kFieldPublic),
    CORVANE_FIELD(vertexData, corvane::kFieldPublic), CORVANE_FIELD(drawFraction, corvane::kFieldPublic),
    CORVANE_FIELD(panel, corvane::kFieldPrivate), CORVANE_FIELD(drawCall, corvane::kFieldPrivate),
    CORVANE_FIELD(renderHook, corvane::kFieldPublic), CORVANE_FIELD(hideWhenOffScreen, corvane::kFieldPublic),
    CORVANE_FIELD(changeHook, corvane::kFieldPublic), CORVANE_FIELD(hitTest, corvane::kFieldPublic),
    CORVANE_FIELD(afterFill, corvane::kFieldPublic), CORVANE_METHOD(OnDisable, corvane::kMethodPrivate),
    CORVANE_METHOD(get_width), CORVANE_METHOD(set_width), CORVANE_METHOD(get_height), CORVANE_METHOD(set_height),
    CORVANE_METHOD(get_depth), CORVANE_METHOD(set_depth), CORVANE_METHOD(PickDepth), CORVANE_METHOD(ApplySize),
    CORVANE_METHOD(AttachToPanel), CORVANE_METHOD(BoundsIn), CORVANE_METHOD(ChainAlpha),
    CORVANE_METHOD(CompareForPanel), CORVANE_METHOD(ComputeEffectiveAlpha), CORVANE_METHOD(DetachFromPanel),
    CORVANE_METHOD(DrawRect), CORVANE_METHOD(EdgeMidpoints), CORVANE_METHOD(FillGeometry),
    CORVANE_METHOD(FitColliderNow), CORVANE_METHOD(FlagChanged), CORVANE_METHOD(HasBoxShape),
    CORVANE_METHOD(HasGeometry), CORVANE_METHOD(HitDepth), CORVANE_METHOD(IsShown), CORVANE_METHOD(LocalCornerPoints),
    CORVANE_METHOD(NoteChange), CORVANE_METHOD(OnAnchorsChanged), CORVANE_METHOD(OnSetup), CORVANE_METHOD(PlaceRect),
    CORVANE_METHOD(RefreshGeometry), CORVANE_METHOD(RefreshTransform), CORVANE_METHOD(SetShownFlags),
    CORVANE_METHOD(SidesRelativeTo), CORVANE_METHOD(SnapToPixels), CORVANE_METHOD(UpgradeFromScale),
    CORVANE_METHOD(WorldCornerPoints), CORVANE_METHOD(LocalSpan), CORVANE_METHOD(LocalMidpoint),
    CORVANE_METHOD(WorldMidpoint), CORVANE_METHOD(CompareForDrawOrder), CORVANE_METHOD(WriteGeometryTo),
    CORVANE_METHOD(get_borderInsets), CORVANE_METHOD(get_cornersWorld), CORVANE_METHOD(get_drawingBounds),
    CORVANE_METHOD(get_mainTexture), CORVANE_METHOD(get_minimumHeight), CORVANE_METHOD(get_minimumWidth),
    CORVANE_METHOD(set_alpha), CORVANE_METHOD(set_mainTexture))
