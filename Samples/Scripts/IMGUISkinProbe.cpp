/*
 * Adjusts the current GUI skin from script and draws a title, a button and a press count with it.
 * Each OnGUI call first makes sure the skin has the probe's font, then sets up the label style,
 * and only then draws. PressStyle builds the button's style on its first call and returns the same
 * object afterwards. The count label is drawn after the button in the same call, so it already
 * shows a press that the button has just reported.
 */
#include "Samples/Scripts/IMGUISkinProbe.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUI.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/GUIStyleState.h"
#include "ScriptAPI/IMGUI/RectOffset.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Text/Font.h"
#include "ScriptAPI/Textures/Texture2D.h"

#include <string>

namespace Showcase
{
namespace
{
using KestrumEngine::Color;
using KestrumEngine::Rect;
constexpr Rect kTitleRect(212.0f, 200.0f, 600.0f, 60.0f);
constexpr Rect kButtonRect(362.0f, 340.0f, 300.0f, 96.0f);
constexpr Rect kCountRect(212.0f, 480.0f, 600.0f, 60.0f);
constexpr int32_t kCentre = 4;
}

// Starts from a copy of the skin's button, so the colours, size and border set here stay out of
// the skin itself. Because the copy is kept in m_PressStyle, a later change of buttonImage does
// not reach a style that is already built.
KestrumEngine::GUIStyle* IMGUISkinProbe::PressStyle()
{
    if (m_PressStyle != nullptr)
        return m_PressStyle;
    m_PressStyle = KestrumEngine::GUIStyle::New(KestrumEngine::GUI::get_skin()->get_button());
    m_PressStyle->get_normal()->set_background(buttonImage);
    m_PressStyle->get_normal()->set_textColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    // Normal and active share one image, so between these two states only the text colour differs:
    // white at rest, light green while pressed.
    m_PressStyle->get_active()->set_background(buttonImage);
    m_PressStyle->get_active()->set_textColor(Color(0.6f, 0.9f, 0.6f, 1.0f));
    KestrumEngine::RectOffset* border = m_PressStyle->get_border();
    border->set_left(10);
    border->set_right(10);
    border->set_top(10);
    border->set_bottom(10);
    m_PressStyle->set_fontSize(30);
    m_PressStyle->set_alignment(kCentre);
    return m_PressStyle;
}

void IMGUISkinProbe::OnGUI()
{
    KestrumEngine::GUISkin* skin = KestrumEngine::GUI::get_skin();
    // Setting the font rebuilds the skin's style table: only when it changes.
    if (skin->get_font() != font)
        skin->set_font(font);
    KestrumEngine::GUIStyle* label = skin->GetStyle(corvane::String::New("LABEL"));
    label->get_normal()->set_textColor(Color(0.95f, 0.85f, 0.5f, 1.0f));
    label->set_fontSize(34);
    label->set_alignment(kCentre);
    KestrumEngine::GUI::Label(kTitleRect, corvane::String::New("Default skin"), label);

    if (KestrumEngine::GUI::Button(kButtonRect, corvane::String::New("Press"), PressStyle()))
    {
        ++presses;
        const bool keyLike = KestrumEngine::Event::get_current()->Equals(
            KestrumEngine::Event::KeyboardEvent(corvane::String::New("space")));
        KestrumEngine::Debug::Log(corvane::String::New(
            ("IMGUISkinProbe: pressed " + std::to_string(presses) + (keyLike ? " by key" : " by pointer")).c_str()));
    }
    KestrumEngine::GUI::Label(kCountRect, corvane::String::New(("Presses: " + std::to_string(presses)).c_str()), label);
}
}

CORVANE_DEFINE_CLASS(Showcase::IMGUISkinProbe, SamplesAssembly, "Showcase", "IMGUISkinProbe", corvane::kClassPublic,
                     CORVANE_FIELD(font, corvane::kFieldPublic), CORVANE_FIELD(buttonImage, corvane::kFieldPublic),
                     CORVANE_FIELD(presses, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_PressStyle, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(OnGUI))
