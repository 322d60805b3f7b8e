/*
 * Makes the default navigation value, compares two values member by member, and registers the enum
 * and the struct with their serialized fields.
 */
#include "UISystem/Controls/Navigation.h"

#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/UISystemAssembly.h"

Navigation Navigation::get_defaultNavigation()
{
    // The members have no initialisers of their own, so the empty braces are what make the four
    // neighbours null.
    Navigation navigation{};
    // Automatic is 3, the Horizontal bit 1 and the Vertical bit 2 together, so it covers both
    // axes.
    navigation.m_Mode = NavigationMode::Automatic;
    return navigation;
}

bool Navigation::Equals(const Navigation& other) const
{
    using KestrumEngine::Object;
    // The mode is compared first, so the engine comparisons run only when it matches. Neighbours
    // count even in modes that do not follow them: two Automatic values with different
    // m_SelectOnUp are unequal.
    return m_Mode == other.m_Mode && Object::op_Equality(m_SelectOnUp, other.m_SelectOnUp) &&
           Object::op_Equality(m_SelectOnDown, other.m_SelectOnDown) &&
           Object::op_Equality(m_SelectOnLeft, other.m_SelectOnLeft) &&
           Object::op_Equality(m_SelectOnRight, other.m_SelectOnRight);
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;
}

// The former names let data saved under keys such as selectOnUp load into the m_ fields, so they
// must stay for that data to be read.
CORVANE_DEFINE_ENUM(NavigationMode, UISystemAssembly, "KestrumEngine.UI", "NavigationMode", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(None), CORVANE_ENUM_VALUE(Horizontal), CORVANE_ENUM_VALUE(Vertical),
                    CORVANE_ENUM_VALUE(Automatic), CORVANE_ENUM_VALUE(Explicit))

CORVANE_DEFINE_VALUE_TYPE(
    Navigation, 40, UISystemAssembly, "KestrumEngine.UI", "Navigation",
    corvane::kClassPublic | corvane::kClassSerializable,
    CORVANE_FIELD(m_Mode, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_SelectOnUp, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("selectOnUp"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_SelectOnDown, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("selectOnDown"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_SelectOnLeft, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("selectOnLeft"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_SelectOnRight, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("selectOnRight"), Attribute<SerializeField>()),
    CORVANE_METHOD(get_mode), CORVANE_METHOD(set_mode), CORVANE_METHOD(get_selectOnUp), CORVANE_METHOD(set_selectOnUp),
    CORVANE_METHOD(get_selectOnDown), CORVANE_METHOD(set_selectOnDown), CORVANE_METHOD(get_selectOnLeft),
    CORVANE_METHOD(set_selectOnLeft), CORVANE_METHOD(get_selectOnRight), CORVANE_METHOD(set_selectOnRight),
    CORVANE_METHOD(get_defaultNavigation))
