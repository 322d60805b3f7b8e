/*
 * Makes a graphic write its shape into the stencil buffer so that graphics below it can be limited
 * to that shape. ModifyMaterial swaps the graphic's material for one that marks the mask's bit and
 * gives the renderer a second material that takes the mark away again. Both come from a shared
 * cache and are held until they are replaced or the component is disabled. Enabling, disabling and
 * changing the drawn state mark the graphic's material dirty, and the first two also notify others
 * of the stencil change.
 */
#include "UISystem/Masking/Mask.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Masking/MaskQueries.h"
#include "UISystem/Masking/StencilMaterialCache.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Material;
using ui_graphics::Exists;

namespace
{
constexpr int32_t kKeep = 0;
constexpr int32_t kZero = 1;
constexpr int32_t kReplace = 2;
constexpr int32_t kEqual = 3;
constexpr int32_t kAlways = 8;
constexpr int32_t kAllColours = 15;
// Depth counts from 0, so 7 is the eighth level, and its bit, 1 << 7 = 128, is the highest of an
// eight-bit stencil value.
constexpr int32_t kDeepestMask = 7;
constexpr const char* kTooDeep =
    "Stencil masks nest at most eight deep: this mask draws without masking the graphics below it.";
}

KestrumEngine::RectTransform* Mask::get_cachedRect()
{
    // Looked up again whenever the held rect no longer exists, not just on the first call.
    if (!Exists(m_RectTransform))
        m_RectTransform = GetComponent<KestrumEngine::RectTransform>();
    return m_RectTransform;
}

Graphic* Mask::get_cachedGraphic()
{
    if (!Exists(m_Graphic))
        m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

void Mask::set_drawMaskGraphic(bool value)
{
    if (m_DrawMaskGraphic == value)
        return;
    m_DrawMaskGraphic = value;
    // The getter fills m_Graphic, so the field can be used directly after this check; OnEnable and
    // OnDisable rely on the same.
    if (Exists(get_cachedGraphic()))
        m_Graphic->SetMaterialDirty();
}

bool Mask::AcceptsRaycastAt(KestrumEngine::Vector2 screenPoint, KestrumEngine::Camera* eventCamera)
{
    // A mask that is not active restricts nothing, so it lets every point through.
    if (!get_isActiveAndEnabled())
        return true;
    return KestrumEngine::RectTransformUtility::RectangleContainsScreenPoint(get_cachedRect(), screenPoint,
                                                                             eventCamera);
}

// The caller's Add has already run when the old material is released. If the cache hands out the
// same material again, it is therefore taken anew before the earlier hold is given up.
void Mask::Replace(Material*& held, Material* taken)
{
    Material* old = held;
    held = taken;
    StencilMaterialCache::Release(old);
}

Material* Mask::ModifyMaterial(Material* baseMaterial)
{
    Graphic* graphic = get_cachedGraphic();
    if (!Exists(graphic) || !get_isActiveAndEnabled())
        return baseMaterial;
    KestrumEngine::Transform* own = get_transform();
    const int32_t depth = MaskQueries::CountMasksAbove(own, MaskQueries::FindSortingRoot(own));
    if (depth > kDeepestMask)
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kTooDeep), get_gameObject());
        return baseMaterial;
    }
    // Each depth has its own bit, and enclosing covers the bits of all masks above. At depth 2,
    // bit is 4 and enclosing is 3: the mask draws where the lower bits equal 3 and writes 7, and
    // the unmask material puts 3 back.
    const int32_t bit = 1 << depth;
    // With 0 no colour is written, so the graphic is invisible but still marks the stencil.
    const int32_t colours = m_DrawMaskGraphic ? kAllColours : 0;
    KestrumEngine::CanvasRenderer* renderer = graphic->get_canvasRenderer();
    if (depth == 0)
    {
        // The outermost mask has no enclosing bits to test, so it writes 1 everywhere it draws,
        // and its unmask material sets the value back to zero.
        Replace(m_MaskMaterial, StencilMaterialCache::Add(baseMaterial, 1, kReplace, kAlways, colours));
        Replace(m_UnmaskMaterial, StencilMaterialCache::Add(baseMaterial, 1, kZero, kAlways, 0));
    }
    else
    {
        const int32_t enclosing = bit - 1;
        Replace(m_MaskMaterial, StencilMaterialCache::Add(baseMaterial, bit | enclosing, kReplace, kEqual, colours,
                                                          enclosing, bit | enclosing));
        renderer->set_hasPopInstruction(true);
        Replace(m_UnmaskMaterial,
                StencilMaterialCache::Add(baseMaterial, enclosing, kReplace, kEqual, 0, enclosing, bit | enclosing));
    }
    renderer->set_popMaterialCount(1);
    // The unmask material is set after the branches because both have replaced it by now; the
    // renderer must not keep pointing to the released one.
    renderer->SetPopMaterial(m_UnmaskMaterial, 0);
    return m_MaskMaterial;
}

bool Mask::MaskEnabled()
{
    // Raises every time, so no value is ever returned.
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "NotSupportedException",
                            "MaskEnabled is not supported: use Mask.enabled instead.");
}

void Mask::OnEnable()
{
    if (Exists(get_cachedGraphic()))
    {
        m_Graphic->get_canvasRenderer()->set_hasPopInstruction(true);
        // The dirty mark is what gets the material asked for again, now with the mask active.
        m_Graphic->SetMaterialDirty();
    }
    MaskQueries::NotifyStencilChanged(this);
}

void Mask::OnDisable()
{
    if (Exists(get_cachedGraphic()))
    {
        m_Graphic->SetMaterialDirty();
        KestrumEngine::CanvasRenderer* renderer = m_Graphic->get_canvasRenderer();
        renderer->set_hasPopInstruction(false);
        renderer->set_popMaterialCount(0);
    }
    // Each field is cleared after its release, so a later Replace or a second disable does not
    // release the same material again.
    StencilMaterialCache::Release(m_MaskMaterial);
    m_MaskMaterial = nullptr;
    StencilMaterialCache::Release(m_UnmaskMaterial);
    m_UnmaskMaterial = nullptr;
    MaskQueries::NotifyStencilChanged(this);
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

// The former-name attribute lets data saved under m_ShowGraphic load into m_DrawMaskGraphic. The
// true passed with MaskEnabled's obsolete attribute makes its use in scripts a compile error
// rather than a warning.
CORVANE_DEFINE_CLASS(
    Mask, UISystemAssembly, "KestrumEngine.UI", "Mask", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Mask", 13)),
    CORVANE_FIELD(m_RectTransform, corvane::kFieldPrivate),
    CORVANE_FIELD(m_DrawMaskGraphic, corvane::kFieldPrivate)
        .With(Attribute<KestrumEngine::Serialization::FormerlySerializedAsAttribute>("m_ShowGraphic"),
              Attribute<SerializeField>()),
    CORVANE_FIELD(m_Graphic, corvane::kFieldPrivate), CORVANE_FIELD(m_MaskMaterial, corvane::kFieldPrivate),
    CORVANE_FIELD(m_UnmaskMaterial, corvane::kFieldPrivate), CORVANE_METHOD(get_cachedRect),
    CORVANE_METHOD(get_cachedGraphic), CORVANE_METHOD(get_drawMaskGraphic), CORVANE_METHOD(set_drawMaskGraphic),
    CORVANE_METHOD(AcceptsRaycastAt), CORVANE_METHOD(ModifyMaterial),
    CORVANE_METHOD(MaskEnabled).With(Attribute<System::ObsoleteAttribute>("use Mask.enabled instead", true)),
    CORVANE_METHOD(OnSiblingGraphicEnabledDisabled).With(Attribute<System::ObsoleteAttribute>("Not used anymore.")),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable))
