#include "UISystem/Dropdown/DropdownOption.h"

#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "UISystem/UISystemAssembly.h"

DropdownOption* DropdownOption::New(corvane::String* text, KestrumEngine::Sprite* image)
{
    auto* made = static_cast<DropdownOption*>(corvane::NewObject(corvane::ClassOf<DropdownOption>()));
    made->m_Text = text;
    made->m_Image = image;
    return made;
}

DropdownOptionList* DropdownOptionList::New()
{
    auto* made = static_cast<DropdownOptionList*>(corvane::NewObject(corvane::ClassOf<DropdownOptionList>()));
    made->m_Options = Options::New();
    return made;
}

DropdownValueEvent* DropdownValueEvent::New()
{
    auto* made = static_cast<DropdownValueEvent*>(corvane::NewObject(corvane::ClassOf<DropdownValueEvent>()));
    made->Construct();
    return made;
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

CORVANE_DEFINE_CLASS(DropdownOption, UISystemAssembly, "KestrumEngine.UI", "DropdownOption",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(m_Text, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_Image, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_METHOD(get_text), CORVANE_METHOD(set_text), CORVANE_METHOD(get_image),
                     CORVANE_METHOD(set_image))
CORVANE_DEFINE_CLASS(DropdownOptionList, UISystemAssembly, "KestrumEngine.UI", "DropdownOptionList",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(m_Options, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_METHOD(get_options), CORVANE_METHOD(set_options))
CORVANE_DEFINE_CLASS(DropdownValueEvent, UISystemAssembly, "KestrumEngine.UI", "DropdownValueEvent",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_METHOD_NAMED(".ctor", &DropdownValueEvent::Construct))
