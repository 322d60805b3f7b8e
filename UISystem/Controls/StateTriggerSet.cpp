/*
 * Creates trigger sets with their four default names and registers the class with the runtime. New
 * allocates the object and then runs Construct, which is also registered as the constructor, so
 * both ways end with the same names. The setters may replace the names later.
 */
#include "UISystem/Controls/StateTriggerSet.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "UISystem/UISystemAssembly.h"

StateTriggerSet* StateTriggerSet::New()
{
    auto* made = static_cast<StateTriggerSet*>(corvane::NewObject(corvane::ClassOf<StateTriggerSet>()));
    made->Construct();
    return made;
}

// Overwrites all four names, so running it on a set already in use discards custom ones.
void StateTriggerSet::Construct()
{
    m_NormalTrigger = corvane::String::New("Normal");
    m_HighlightedTrigger = corvane::String::New("Highlighted");
    m_PressedTrigger = corvane::String::New("Pressed");
    m_DisabledTrigger = corvane::String::New("Disabled");
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;
}

// The attribute strings are earlier field names under which saved data is still accepted: a
// trigger stored as m_SelectedTrigger lands in m_HighlightedTrigger.
CORVANE_DEFINE_CLASS(
    StateTriggerSet, UISystemAssembly, "KestrumEngine.UI", "StateTriggerSet",
    corvane::kClassPublic | corvane::kClassSerializable,
    CORVANE_FIELD(m_NormalTrigger, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("normalTrigger"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_HighlightedTrigger, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("highlightedTrigger"),
              Attribute<FormerlySerializedAsAttribute>("m_SelectedTrigger"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_PressedTrigger, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("pressedTrigger"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_DisabledTrigger, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("disabledTrigger"), Attribute<SerializeField>()),
    CORVANE_METHOD_NAMED(".ctor", &StateTriggerSet::Construct), CORVANE_METHOD(get_normalTrigger),
    CORVANE_METHOD(set_normalTrigger), CORVANE_METHOD(get_highlightedTrigger), CORVANE_METHOD(set_highlightedTrigger),
    CORVANE_METHOD(get_pressedTrigger), CORVANE_METHOD(set_pressedTrigger), CORVANE_METHOD(get_disabledTrigger),
    CORVANE_METHOD(set_disabledTrigger))
