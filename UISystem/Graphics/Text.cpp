/*
 * Setters for a UI text that drop a value equal to the stored one, so assigning the same value
 * again costs no rebuild. A real change is stored first and then marks both vertices and layout,
 * since each setting can alter the glyphs and the space they need. The text generator stands
 * apart: no setter touches it, and it lives from its first request until OnDestroy.
 */
#include "UISystem/Graphics/Text.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/Text/TextGenerator.h"
#include "UISystem/UISystemAssembly.h"

namespace KestrumEngine::UI
{
void Text::set_text(corvane::String* value)
{
    // Null and empty count as the same text: going from one to the other keeps the stored value
    // and marks nothing.
    if (corvane::String::IsNullOrEmpty(value) && corvane::String::IsNullOrEmpty(m_Text))
        return;
    if (m_Text != nullptr && value != nullptr && m_Text->Equals(value))
        return;
    m_Text = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::set_fontSize(int32_t value)
{
    if (m_FontSize == value)
        return;
    m_FontSize = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::set_resizeTextForBestFit(bool value)
{
    if (m_BestFit == value)
        return;
    m_BestFit = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

TextGenerator* Text::get_cachedTextGenerator()
{
    if (m_TextCache == nullptr)
        m_TextCache = TextGenerator::New();
    return m_TextCache;
}

void Text::OnDestroy()
{
    // A text never asked for its generator has none to dispose. Clearing the field afterwards
    // keeps a disposed generator from being handed out again.
    if (m_TextCache != nullptr)
        m_TextCache->Dispose();
    m_TextCache = nullptr;
    MaskedGraphic::OnDestroy();
}
}

using corvane::Attribute;
using KestrumEngine::SerializeField;

CORVANE_DEFINE_CLASS(KestrumEngine::UI::Text, UISystemAssembly, "KestrumEngine.UI", "Text", corvane::kClassPublic,
                     CORVANE_FIELD(m_Text, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_FontSize, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_BestFit, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_TextCache, corvane::kFieldPrivate), CORVANE_METHOD(get_text),
                     CORVANE_METHOD(set_text), CORVANE_METHOD(get_fontSize), CORVANE_METHOD(set_fontSize),
                     CORVANE_METHOD(get_resizeTextForBestFit), CORVANE_METHOD(set_resizeTextForBestFit),
                     CORVANE_METHOD(get_cachedTextGenerator), CORVANE_METHOD(OnDestroy))
