#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
// What an immediate-mode control shows: a text, an image and a tooltip, each optional.
class GUIContent : public corvane::Object
{
    CORVANE_CLASS(GUIContent, corvane::Object)
    static GUIContent* New(corvane::String* text);

    corvane::String* m_Text = nullptr;
    corvane::Object* m_Image = nullptr;
    corvane::String* m_Tooltip = nullptr;
};
}
