/*
 * Compares two sets of state sprites and registers the value type with its serialized fields,
 * including the earlier names under which saved data may hold them.
 */
#include "UISystem/Controls/SpriteState.h"

#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "UISystem/UISystemAssembly.h"

bool SpriteState::Equals(const SpriteState& other) const
{
    using KestrumEngine::Object;
    // Compares through the engine's object equality rather than raw pointers, and stops at the
    // first difference. States that share the highlighted and pressed sprites but not the disabled
    // one are unequal.
    return Object::op_Equality(m_HighlightedSprite, other.m_HighlightedSprite) &&
           Object::op_Equality(m_PressedSprite, other.m_PressedSprite) &&
           Object::op_Equality(m_DisabledSprite, other.m_DisabledSprite);
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;
}

// The fields are private, so SerializeField is what gets them saved. Dropping a former name would
// lose sprites stored under it; the highlighted sprite has two such names.
CORVANE_DEFINE_VALUE_TYPE(
    SpriteState, 24, UISystemAssembly, "KestrumEngine.UI", "SpriteState",
    corvane::kClassPublic | corvane::kClassSerializable,
    CORVANE_FIELD(m_HighlightedSprite, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("highlightedSprite"),
              Attribute<FormerlySerializedAsAttribute>("m_SelectedSprite"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_PressedSprite, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("pressedSprite"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_DisabledSprite, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("disabledSprite"), Attribute<SerializeField>()),
    CORVANE_METHOD(get_highlightedSprite), CORVANE_METHOD(set_highlightedSprite), CORVANE_METHOD(get_pressedSprite),
    CORVANE_METHOD(set_pressedSprite), CORVANE_METHOD(get_disabledSprite), CORVANE_METHOD(set_disabledSprite))
