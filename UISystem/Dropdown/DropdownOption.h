#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Events/ScriptEvent.h"

namespace corvane
{
class String;
}
namespace KestrumEngine
{
class Sprite;
}

// One choice of a dropdown: a text, an image, both or neither.
class DropdownOption : public corvane::Object
{
    CORVANE_CLASS(DropdownOption, corvane::Object)
    static DropdownOption* New(corvane::String* text = nullptr, KestrumEngine::Sprite* image = nullptr);

    corvane::String* get_text() { return m_Text; }
    void set_text(corvane::String* value) { m_Text = value; }
    KestrumEngine::Sprite* get_image() { return m_Image; }
    void set_image(KestrumEngine::Sprite* value) { m_Image = value; }

    corvane::String* m_Text = nullptr;
    KestrumEngine::Sprite* m_Image = nullptr;
};

// The stored choices of a dropdown.
class DropdownOptionList : public corvane::Object
{
    CORVANE_CLASS(DropdownOptionList, corvane::Object)
    using Options = System::Collections::Generic::List<DropdownOption*>;
    static DropdownOptionList* New();

    Options* get_options() { return m_Options; }
    void set_options(Options* value) { m_Options = value; }

    Options* m_Options = nullptr;
};

// The listeners of a dropdown's chosen index.
class DropdownValueEvent : public KestrumEngine::ScriptEvent<int32_t>
{
    CORVANE_CLASS(DropdownValueEvent, KestrumEngine::ScriptEvent<int32_t>)
    static DropdownValueEvent* New();
};
