/*
 * Makes a graphic obey the masks above it in two independent ways. For stencil masks it counts the
 * masks above and swaps its material for a variant that tests their bits; for a clip mask it
 * registers as a target and is then clipped or culled by rectangle. Changes only mark the stencil
 * depth as stale, and ModifyMaterial recounts when a material is next asked for. Enabling,
 * disabling, reparenting and canvas changes all refresh both sides.
 */
#include "UISystem/Images/MaskedGraphic.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Masking/Mask.h"
#include "UISystem/Masking/MaskQueries.h"
#include "UISystem/Masking/RectClipMask.h"
#include "UISystem/Masking/StencilMaterialCache.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Material;
using KestrumEngine::Rect;
using KestrumEngine::Vector3;
using ui_graphics::Exists;

namespace
{
constexpr int32_t kKeep = 0;
constexpr int32_t kEqual = 3;
constexpr int32_t kAllColours = 15;
}

CullStateChangedEvent* CullStateChangedEvent::New()
{
    // The runtime allocates the object from its class first; Construct then runs on it before the
    // pointer is handed out.
    auto* made = static_cast<CullStateChangedEvent*>(corvane::NewObject(corvane::ClassOf<CullStateChangedEvent>()));
    made->Construct();
    return made;
}

MaskedGraphic::MaskedGraphic()
{
    // SetCulled invokes this event without a null test, so it has to exist from the start. The
    // corner array is reused by every get_rootCanvasRect call, which saves an allocation per cull
    // test.
    m_OnCullStateChanged = CullStateChangedEvent::New();
    m_Corners = corvane::Array<Vector3>::New(4);
}

void MaskedGraphic::set_takesMasking(bool value)
{
    if (m_TakesMasking == value)
        return;
    m_TakesMasking = value;
    m_ShouldRecalculateStencil = true;
    SetMaterialDirty();
}

Material* MaskedGraphic::ModifyMaterial(Material* baseMaterial)
{
    if (m_ShouldRecalculateStencil)
    {
        // With masking off the depth is 0, which makes the code below return the base material.
        KestrumEngine::Transform* own = get_transform();
        m_StencilValue = m_TakesMasking ? MaskQueries::CountMasksAbove(own, MaskQueries::FindSortingRoot(own)) : 0;
        m_ShouldRecalculateStencil = false;
    }
    // A graphic that no longer tests gives its variant back at once, so that none outlives its masks.
    Material* variant = nullptr;
    // A graphic that carries a mask itself gets no testing variant here, whatever its depth.
    if (m_StencilValue > 0 && !CarriesMask())
    {
        // One bit for each mask above: depth 1 gives 1, depth 2 gives 3, depth 3 gives 7.
        const int32_t bits = (1 << m_StencilValue) - 1;
        variant = StencilMaterialCache::Add(baseMaterial, bits, kKeep, kEqual, kAllColours, bits, 0);
    }
    // The new variant is requested before the old one is released, so the old one is still held
    // during Add even if both are the same. On the first call old is null.
    Material* old = m_MaskMaterial;
    m_MaskMaterial = variant;
    StencilMaterialCache::Release(old);
    return variant != nullptr ? variant : baseMaterial;
}

void MaskedGraphic::CullAgainst(Rect clipRect, bool valid)
{
    // A graphic that has not moved keeps the cull state it had.
    if (!get_canvasRenderer()->get_hasMoved())
        return;
    // An invalid clip rect hides the graphic altogether, whereas ApplyClipRect answers one by
    // turning clipping off.
    SetCulled(!valid || !clipRect.Overlaps(get_rootCanvasRect(), true));
}

void MaskedGraphic::ApplyClipRect(Rect rect, bool valid)
{
    if (valid)
        get_canvasRenderer()->EnableRectClipping(rect);
    else
        get_canvasRenderer()->DisableRectClipping();
}

void MaskedGraphic::RefreshStencil()
{
    m_ShouldRecalculateStencil = true;
    SetMaterialDirty();
}

void MaskedGraphic::SetCulled(bool culled)
{
    KestrumEngine::CanvasRenderer* renderer = get_canvasRenderer();
    // The old state has to be read before it is overwritten. Listeners run only on a real change,
    // and by then the renderer already holds the new state.
    const bool changed = renderer->get_cull() != culled;
    renderer->set_cull(culled);
    if (!changed)
        return;
    m_OnCullStateChanged->Invoke(culled);
    SetVerticesDirty();
}

Rect MaskedGraphic::get_rootCanvasRect()
{
    // The corners arrive in world space and are converted in place to the root canvas's space;
    // without a canvas they stay in world space. Corners 0 and 2 are opposite each other, so those
    // two are enough for the rect.
    get_rectTransform()->GetCornersWorld(m_Corners);
    KestrumEngine::Canvas* canvas = get_canvas();
    if (Exists(canvas))
    {
        KestrumEngine::Transform* root = canvas->get_rootCanvas()->get_transform();
        for (int32_t i = 0; i < 4; ++i)
            (*m_Corners)[i] = root->InverseTransformPoint((*m_Corners)[i]);
    }
    const Vector3 low = (*m_Corners)[0];
    const Vector3 high = (*m_Corners)[2];
    return Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

void MaskedGraphic::RefreshClipMask()
{
    // A graphic that ignores masking or is inactive has no candidate, so the code below takes it
    // off its present mask.
    RectClipMask* candidate = m_TakesMasking && IsActive() ? MaskQueries::FindClipMaskFor(this) : nullptr;
    if (m_ParentClipMask != nullptr && m_ParentClipMask != candidate)
    {
        m_ParentClipMask->RemoveClipTarget(this);
        // The mask it leaves no longer updates it, so a graphic culled at that moment would
        // otherwise stay hidden.
        SetCulled(false);
    }
    // Runs even when the mask is unchanged, so AddClipTarget can be called repeatedly for the same
    // graphic.
    if (candidate != nullptr)
        candidate->AddClipTarget(this);
    m_ParentClipMask = candidate;
}

bool MaskedGraphic::CarriesMask()
{
    return Exists(GetComponent<Mask>());
}

void MaskedGraphic::NotifyOwnMask()
{
    if (Mask* mask = GetComponent<Mask>(); Exists(mask))
        MaskQueries::NotifyStencilChanged(mask);
}

void MaskedGraphic::OnEnable()
{
    Graphic::OnEnable();
    m_ShouldRecalculateStencil = true;
    RefreshClipMask();
    SetMaterialDirty();
    NotifyOwnMask();
}

void MaskedGraphic::OnDisable()
{
    Graphic::OnDisable();
    m_ShouldRecalculateStencil = true;
    SetMaterialDirty();
    // Comes after the base class's OnDisable; the clip mask is left only if IsActive is false by
    // now.
    RefreshClipMask();
    StencilMaterialCache::Release(m_MaskMaterial);
    // Cleared so that a later ModifyMaterial or OnDisable does not release the same variant twice.
    m_MaskMaterial = nullptr;
    NotifyOwnMask();
}

void MaskedGraphic::RefreshMasking()
{
    // A disabled graphic can skip this because OnEnable does the same work.
    if (!get_isActiveAndEnabled())
        return;
    m_ShouldRecalculateStencil = true;
    RefreshClipMask();
    SetMaterialDirty();
}

void MaskedGraphic::OnTransformParentChanged()
{
    // A new parent can change both the number of masks above and the clip mask that applies.
    Graphic::OnTransformParentChanged();
    RefreshMasking();
}

void MaskedGraphic::OnCanvasHierarchyChanged()
{
    Graphic::OnCanvasHierarchyChanged();
    RefreshMasking();
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

// Describes both classes to the script runtime. Of the fields, only the masking switch and the
// cull event are marked SerializeField; the stencil depth, the variant and the clip mask are
// working state that the code above rebuilds.
CORVANE_DEFINE_CLASS(CullStateChangedEvent, UISystemAssembly, "KestrumEngine.UI", "CullStateChangedEvent",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_METHOD_NAMED(".ctor", &CullStateChangedEvent::Construct))
CORVANE_DEFINE_CLASS(
    MaskedGraphic, UISystemAssembly, "KestrumEngine.UI", "MaskedGraphic",
    corvane::kClassPublic | corvane::kClassAbstract, CORVANE_FIELD(m_ShouldRecalculateStencil, corvane::kFieldPrivate),
    CORVANE_FIELD(m_MaskMaterial, corvane::kFieldPrivate), CORVANE_FIELD(m_ParentClipMask, corvane::kFieldPrivate),
    CORVANE_FIELD(m_TakesMasking, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_OnCullStateChanged, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_StencilValue, corvane::kFieldPrivate), CORVANE_FIELD(m_Corners, corvane::kFieldPrivate),
    CORVANE_METHOD(get_cullChanged), CORVANE_METHOD(set_cullChanged), CORVANE_METHOD(get_takesMasking),
    CORVANE_METHOD(set_takesMasking), CORVANE_METHOD(ModifyMaterial), CORVANE_METHOD(CullAgainst),
    CORVANE_METHOD(ApplyClipRect), CORVANE_METHOD(RefreshStencil), CORVANE_METHOD(SetCulled),
    CORVANE_METHOD(get_rootCanvasRect), CORVANE_METHOD(RefreshClipMask),
    CORVANE_METHOD(ParentMaskStateChanged).With(Attribute<System::ObsoleteAttribute>("Not used anymore.")),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnTransformParentChanged),
    CORVANE_METHOD(OnCanvasHierarchyChanged), CORVANE_METHOD(get_stencilValue), CORVANE_METHOD(get_parentClipMask))
