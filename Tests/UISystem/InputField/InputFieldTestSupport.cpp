/*
 * Sets up the scene that the input field tests run in and records the events its fields raise.
 * Listeners built from static script methods append to one process-wide list; the fixture's reader
 * empties that list as it returns it, and set-up clears it so that nothing carries over from an
 * earlier test. The platform, the input manager and the font must be in place before a field is
 * built. Tear-down clears the composition and disposes the text generators while the scene still
 * stands, then takes the rest apart.
 */
#include "Tests/UISystem/InputField/InputFieldTestSupport.h"

#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/TextRendering/Font.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Text/Font.h"
#include "ScriptAPI/Text/TextGenerator.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "Tests/UISystem/EventSystem/UITestScripts.h"
#include "UISystem/Text/FontWatch.h"
#include "UISystem/Text/Text.h"

#include <cctype>

namespace input_field_test
{
std::vector<std::string>& TextNotes::Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

void TextNotes::OnChanged(corvane::String* text)
{
    Heard().push_back("changed " + text->ToUtf8());
}

void TextNotes::OnEndEdit(corvane::String* text)
{
    Heard().push_back("end " + text->ToUtf8());
}

// Returning 0 drops the character. Only the lower-case "x" is refused, and the bound of 128 keeps
// toupper to values it is defined for, so other characters pass unchanged.
char16_t TextNotes::ShoutAndRefuseX(corvane::String*, int32_t, char16_t addedChar)
{
    if (addedChar == u'x')
        return 0;
    return addedChar < 128 ? static_cast<char16_t>(std::toupper(addedChar)) : addedChar;
}

namespace
{
// The target is null because the listed methods are static. The lookup result is dereferenced at
// once, so the name must be one registered for TextNotes with a single parameter.
KestrumEngine::ScriptEventCallback<corvane::String*>* Listener(const char* method)
{
    return static_cast<KestrumEngine::ScriptEventCallback<corvane::String*>*>(
        System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::ScriptEventCallback<corvane::String*>>(),
                                       nullptr, *corvane::ClassOf<TextNotes>().FindMethod(method, 1)));
}
}

void InputFieldTest::SetUp()
{
    GraphicTest::SetUp();
    m_Platform = std::make_unique<RuntimePlatformOverride>(kDesktopPlatform);
    m_Input.emplace(kInputManagerSlot);
    kestrum::test::EnsureFontsStarted();
    m_NativeFont = kestrum::test::NewDejaVuFont(m_Textures, 16);
    m_Font = static_cast<KestrumEngine::Font*>(GetScriptingWrapper(m_NativeFont));
    TextNotes::Heard().clear();
}

void InputFieldTest::TearDown()
{
    // This writes to the input manager, so it has to come before m_Input is reset.
    SetComposition("");
    RunPass();
    // Generators give their engine sides back now, not at a collection that may never come.
    for (InputField* field : *KestrumEngine::Object::FindObjectsOfType<InputField>())
    {
        if (field->m_InputTextCache != nullptr)
            field->m_InputTextCache->Dispose();
        field->m_InputTextCache = nullptr;
    }
    for (Text* text : *KestrumEngine::Object::FindObjectsOfType<Text>())
    {
        // Looping over the addresses of the two pointers lets one body dispose each generator and
        // also clear the label's own pointer to it.
        for (KestrumEngine::TextGenerator** generator : {&text->m_TextCache, &text->m_TextCacheForLayout})
        {
            if (*generator != nullptr)
                (*generator)->Dispose();
            *generator = nullptr;
        }
    }
    // The labels were given this font, so the base tear-down comes before the font is destroyed.
    GraphicTest::TearDown();
    kestrum::test::DestroyFont(m_NativeFont);
    // These two are statics and would outlast the fixture, carrying this test's entries into the
    // next one.
    FontWatch::s_Tracked = nullptr;
    KestrumEngine::Font::s_TextureRebuilt = nullptr;
    m_Input.reset();
    m_Platform.reset();
}

InputField* InputFieldTest::NewField(const char* name, KestrumEngine::Vector2 labelSize)
{
    KestrumEngine::GameObject* host = NewRect(name, m_Canvas, labelSize);
    auto* field = host->AddComponent<InputField>();
    KestrumEngine::GameObject* labelHost = NewRect("Label", host, labelSize);
    labelHost->AddComponent<KestrumEngine::CanvasRenderer>();
    auto* label = labelHost->AddComponent<Text>();
    label->set_font(m_Font);
    field->set_textComponent(label);
    // The listeners go on last, so nothing from building the field is noted.
    field->get_onValueChanged()->AddListener(Listener("OnChanged"));
    field->get_onEndEdit()->AddListener(Listener("OnEndEdit"));
    return field;
}

std::vector<std::string> InputFieldTest::Heard()
{
    std::vector<std::string> heard;
    // The swap hands over the lines and leaves the shared list empty, so a test can also call this
    // just to discard what came before.
    heard.swap(TextNotes::Heard());
    return heard;
}

void InputFieldTest::SetComposition(const char* text)
{
    GetInputManager().compositionString = CoreString(text);
}
}

CORVANE_DEFINE_CLASS(input_field_test::TextNotes, ui_test::UITestsAssembly, "InputFieldTests", "TextNotes",
                     corvane::kClassPublic, CORVANE_METHOD(OnChanged), CORVANE_METHOD(OnEndEdit),
                     CORVANE_METHOD(ShoutAndRefuseX))
