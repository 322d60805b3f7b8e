#pragma once

#include "Runtime/Player/EngineUtilities.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/InputField/InputField.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace KestrumEngine
{
class Font;
}
class Text;

namespace input_field_test
{
// Notes every text an input field reports, with the event's name.
class TextNotes : public corvane::Object
{
    CORVANE_CLASS(TextNotes, corvane::Object)
    static std::vector<std::string>& Heard();
    static void OnChanged(corvane::String* text);
    static void OnEndEdit(corvane::String* text);
    // A validator that upper-cases letters and refuses "x".
    static char16_t ShoutAndRefuseX(corvane::String* text, int32_t charIndex, char16_t addedChar);
};

// An input field on a desktop platform (edited in place) with a DejaVu label of the size, its
// events noted.
class InputFieldTest : public graphic_test::GraphicTest
{
protected:
    // A desktop platform: no system keyboard, so keys edit in place.
    static constexpr int32_t kDesktopPlatform = 2;

    void SetUp() override;
    void TearDown() override;
    InputField* NewField(const char* name, KestrumEngine::Vector2 labelSize = KestrumEngine::Vector2(200, 30));
    // What was heard since the last call.
    static std::vector<std::string> Heard();
    static std::string Utf8(corvane::String* text) { return text == nullptr ? "<null>" : text->ToUtf8(); }
    static void SetComposition(const char* text);

    std::unique_ptr<RuntimePlatformOverride> m_Platform;
    // The composition text lives in the input manager.
    std::optional<kestrum::test::EngineManagerScope<InputManager>> m_Input;
    kestrum::test::FakeFontTexture m_Textures;
    TextRenderingPrivate::Font* m_NativeFont = nullptr;
    KestrumEngine::Font* m_Font = nullptr;
};
}
