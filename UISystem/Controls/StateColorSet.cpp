/*
 * Supplies the default colours of a selectable, compares colour sets and registers the type with
 * the runtime. Native callers compare two sets directly, while a boxed object is first checked for
 * its class and then unwrapped into the same field by field comparison. A new field therefore has
 * to be added in three places here: the defaults, the comparison and the registration.
 */
#include "UISystem/Controls/StateColorSet.h"

#include "Platform/Corvane/System/EqualityComparer.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Color;
using KestrumEngine::Color32;

StateColorSet StateColorSet::get_defaultColorBlock()
{
    // The struct gives its fields no initial values, so the defaults have to cover all six.
    StateColorSet colors;
    colors.m_NormalColor = Color(Color32(255, 255, 255, 255));
    colors.m_HighlightedColor = Color(Color32(245, 245, 245, 255));
    colors.m_PressedColor = Color(Color32(200, 200, 200, 255));
    colors.m_DisabledColor = Color(Color32(200, 200, 200, 128));
    // A factor of 1 leaves the colours as they are.
    colors.m_ColorMultiplier = 1.0f;
    colors.m_FadeDuration = 0.1f;
    return colors;
}

bool StateColorSet::Equals(const StateColorSet& other) const
{
    // The two float comparisons have no tolerance, so a NaN multiplier or duration makes a set
    // unequal even to itself.
    return m_NormalColor == other.m_NormalColor && m_HighlightedColor == other.m_HighlightedColor &&
           m_PressedColor == other.m_PressedColor && m_DisabledColor == other.m_DisabledColor &&
           m_ColorMultiplier == other.m_ColorMultiplier && m_FadeDuration == other.m_FadeDuration;
}

bool StateColorSet::Equals(corvane::Object* other) const
{
    // Null is tested first because GetClass() is called through the pointer. The class must be
    // this very one, and only that makes the cast of the boxed data below valid.
    if (other == nullptr || &other->GetClass() != &corvane::ClassOf<StateColorSet>())
        return false;
    return Equals(*static_cast<const StateColorSet*>(corvane::ObjectData(other)));
}

int32_t StateColorSet::GetHashCode() const
{
    return System::Collections::Generic::HashBytes(this, sizeof(StateColorSet));
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;
}

// Values saved under the former names load into the present fields; the highlighted colour accepts
// two such names, highlightedColor and m_SelectedColor. Renaming a field calls for its present
// name to be added in the same way.
CORVANE_DEFINE_VALUE_TYPE(
    StateColorSet, 72, UISystemAssembly, "KestrumEngine.UI", "StateColorSet",
    corvane::kClassPublic | corvane::kClassSerializable,
    CORVANE_FIELD(m_NormalColor, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("normalColor"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_HighlightedColor, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("highlightedColor"),
              Attribute<FormerlySerializedAsAttribute>("m_SelectedColor"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_PressedColor, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("pressedColor"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_DisabledColor, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("disabledColor"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_ColorMultiplier, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_FadeDuration, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("fadeDuration"), Attribute<SerializeField>()),
    CORVANE_METHOD(get_normalColor), CORVANE_METHOD(set_normalColor), CORVANE_METHOD(get_highlightedColor),
    CORVANE_METHOD(set_highlightedColor), CORVANE_METHOD(get_pressedColor), CORVANE_METHOD(set_pressedColor),
    CORVANE_METHOD(get_disabledColor), CORVANE_METHOD(set_disabledColor), CORVANE_METHOD(get_colorMultiplier),
    CORVANE_METHOD(set_colorMultiplier), CORVANE_METHOD(get_fadeDuration), CORVANE_METHOD(set_fadeDuration),
    CORVANE_METHOD(get_defaultColorBlock))
