/*
 * Stores layout overrides and asks for a new layout pass when one of them really changes. The
 * setters go through a compare-and-store helper and then SetDirty, which the enable, disable,
 * reparenting and animation callbacks in the header share. Nothing is calculated here: the stored
 * numbers are read back through the ILayoutElement getters.
 */
#include "UISystem/Layout/LayoutElement.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Graphics/SetIfChanged.h"
#include "UISystem/Layout/LayoutRebuildPass.h"
#include "UISystem/UISystemAssembly.h"

void LayoutElement::set_ignoreLayout(bool value)
{
    if (SetIfChanged::SetStruct(m_IgnoreLayout, value))
        SetDirty();
}

// Shared by the six size setters, which pass their own field by reference. Moving m_MinWidth from
// -1 to 50 requests a layout, and setting 50 again does not. No range is enforced here, and
// LayoutQuery skips a negative result as no opinion.
void LayoutElement::SetSize(float& size, float value)
{
    if (SetIfChanged::SetStruct(size, value))
        SetDirty();
}

void LayoutElement::SetDirty()
{
    // A value set while inactive is still stored; OnEnable calls SetDirty again, so the layout
    // catches up then.
    if (!IsActive())
        return;
    LayoutRebuildPass::RequestLayout(KestrumEngine::SoftCast<KestrumEngine::RectTransform>(get_transform()));
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

// Both sets of property names are registered, but only the seven m_ fields are serialized, since
// the second set forwards to the same storage.
CORVANE_DEFINE_CLASS(
    LayoutElement, UISystemAssembly, "KestrumEngine.UI", "LayoutElement", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Layout/Layout Element")),
    CORVANE_FIELD(m_IgnoreLayout, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_MinWidth, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_MinHeight, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_PreferredWidth, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_PreferredHeight, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_FlexibleWidth, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_FlexibleHeight, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_METHOD(get_ignoreLayout), CORVANE_METHOD(set_ignoreLayout), CORVANE_METHOD(get_minWidth),
    CORVANE_METHOD(set_minWidth), CORVANE_METHOD(get_minHeight), CORVANE_METHOD(set_minHeight),
    CORVANE_METHOD(get_preferredWidth), CORVANE_METHOD(set_preferredWidth), CORVANE_METHOD(get_preferredHeight),
    CORVANE_METHOD(set_preferredHeight), CORVANE_METHOD(get_flexibleWidth), CORVANE_METHOD(set_flexibleWidth),
    CORVANE_METHOD(get_flexibleHeight), CORVANE_METHOD(set_flexibleHeight), CORVANE_METHOD(get_layoutPriority),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnTransformParentChanged),
    CORVANE_METHOD(OnBeforeTransformParentChanged), CORVANE_METHOD(OnDidApplyAnimationProperties),
    CORVANE_METHOD(get_excludeFromLayout), CORVANE_METHOD(set_excludeFromLayout), CORVANE_METHOD(get_minimumWidth),
    CORVANE_METHOD(set_minimumWidth), CORVANE_METHOD(get_minimumHeight), CORVANE_METHOD(set_minimumHeight),
    CORVANE_METHOD(get_idealWidth), CORVANE_METHOD(set_idealWidth), CORVANE_METHOD(get_idealHeight),
    CORVANE_METHOD(set_idealHeight), CORVANE_METHOD(get_stretchWidth), CORVANE_METHOD(set_stretchWidth),
    CORVANE_METHOD(get_stretchHeight), CORVANE_METHOD(set_stretchHeight), CORVANE_METHOD(get_sourcePriority))
