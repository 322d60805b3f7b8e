/*
 * Draws a form in an immediate-mode GUI window, with a button and its counter, a text field and a
 * scrolling list, and logs what is done to them. OnGUI styles the current skin, then hands
 * DrawForm to the window as a delegate. Both run for each GUI event, not once per frame, so the
 * controls are declared anew on each pass, in the same order, and the text, scroll position and
 * press count have to live in fields.
 */
#include "Samples/Scripts/IMGUIFormProbe.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUI.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUILayout.h"
#include "ScriptAPI/IMGUI/GUISkin.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/GUIStyleState.h"
#include "ScriptAPI/IMGUI/GUIUtility.h"
#include "ScriptAPI/IMGUI/RectOffset.h"
#include "ScriptAPI/IMGUI/TextEditState.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Text/Font.h"
#include "ScriptAPI/Textures/Texture2D.h"

#include <cmath>
#include <string>

namespace Showcase
{
namespace
{
using KestrumEngine::Color;
using KestrumEngine::GUILayout;
using KestrumEngine::GUILayoutOptions;
using KestrumEngine::GUIStyle;
using KestrumEngine::Rect;
constexpr Rect kFormRect(212.0f, 60.0f, 600.0f, 640.0f);
// Windows are told apart by this number, so a second one would need its own.
constexpr int32_t kFormWindowID = 1;
constexpr int32_t kFormRowCount = 8;
// These alignments count row by row through a grid of three columns: 1 is the top row's middle, 3
// the middle row's left, 4 its centre.
constexpr int32_t kFormUpperCentre = 1;
constexpr int32_t kFormMiddleLeft = 3;
constexpr int32_t kFormCentre = 4;

void SetFormOffset(KestrumEngine::RectOffset* offset, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    offset->set_left(left);
    offset->set_right(right);
    offset->set_top(top);
    offset->set_bottom(bottom);
}

void SetFormLook(KestrumEngine::GUIStyleState* state, KestrumEngine::Texture2D* image, Color text)
{
    state->set_background(image);
    state->set_textColor(text);
}

GUILayoutOptions* FormHeight(float height)
{
    // The one option fixes the height and leaves the width to the layout.
    GUILayoutOptions* options = GUILayoutOptions::New(1);
    (*options)[0] = GUILayout::Height(height);
    return options;
}
}

void IMGUIFormProbe::DressSkin()
{
    KestrumEngine::GUISkin* skin = KestrumEngine::GUI::get_skin();
    // Compared on each pass, ahead of the one-time guard below, so a font assigned later still
    // reaches the skin.
    if (skin->get_font() != font)
        skin->set_font(font);
    if (m_Dressed)
        return;
    // The styles belong to the skin and keep their values, so one pass is enough. The flag is not
    // serialized, so a newly loaded probe styles the skin again.
    m_Dressed = true;
    const Color light(0.95f, 0.95f, 0.98f, 1.0f);
    GUIStyle* window = skin->get_window();
    SetFormLook(window->get_normal(), panelImage, Color(0.8f, 0.85f, 0.95f, 1.0f));
    SetFormLook(window->get_onNormal(), panelImage, light);
    // The border keeps the outer 8 units of the image from stretching when it is drawn at the
    // window's size.
    SetFormOffset(window->get_border(), 8, 8, 8, 8);
    // The order is left, right, top, bottom. In the 600 by 640 window this leaves the form 560 by
    // 564.
    SetFormOffset(window->get_padding(), 20, 20, 56, 20);
    window->set_fontSize(28);
    window->set_alignment(kFormUpperCentre);
    // The title sits in the band the padding keeps free above the form.
    window->set_contentOffset(KestrumEngine::Vector2(0.0f, -42.0f));

    GUIStyle* button = skin->get_button();
    SetFormLook(button->get_normal(), buttonImage, light);
    // Hover looks the same as normal, so only a press changes the button.
    SetFormLook(button->get_hover(), buttonImage, light);
    SetFormLook(button->get_active(), pressedImage, Color(0.75f, 0.9f, 0.75f, 1.0f));
    SetFormOffset(button->get_border(), 10, 10, 10, 10);
    SetFormOffset(button->get_margin(), 6, 6, 6, 6);
    button->set_fontSize(30);
    button->set_alignment(kFormCentre);

    GUIStyle* label = skin->get_label();
    label->get_normal()->set_textColor(Color(0.95f, 0.85f, 0.5f, 1.0f));
    SetFormOffset(label->get_margin(), 8, 8, 4, 4);
    label->set_fontSize(26);

    GUIStyle* field = skin->get_textField();
    SetFormLook(field->get_normal(), panelImage, light);
    // The pressed image marks the field that has the keyboard.
    SetFormLook(field->get_focused(), pressedImage, light);
    SetFormOffset(field->get_border(), 8, 8, 8, 8);
    SetFormOffset(field->get_padding(), 12, 12, 8, 8);
    SetFormOffset(field->get_margin(), 6, 6, 6, 6);
    field->set_fontSize(28);
    field->set_alignment(kFormMiddleLeft);

    GUIStyle* bar = skin->get_verticalScrollbar();
    SetFormLook(bar->get_normal(), panelImage, light);
    SetFormOffset(bar->get_border(), 6, 6, 6, 6);
    SetFormOffset(bar->get_margin(), 6, 0, 0, 0);
    bar->set_fixedWidth(28.0f);
    GUIStyle* thumb = skin->get_verticalScrollbarThumb();
    SetFormLook(thumb->get_normal(), buttonImage, light);
    SetFormLook(thumb->get_active(), pressedImage, light);
    SetFormOffset(thumb->get_border(), 8, 8, 8, 8);
    SetFormOffset(thumb->get_padding(), 0, 0, 8, 8);
    // Same width as the bar, so the thumb fills it from side to side.
    thumb->set_fixedWidth(28.0f);
}

void IMGUIFormProbe::OnGUI()
{
    DressSkin();
    // Only null is replaced, so an empty string is kept as the field's text.
    if (m_Text == nullptr)
        m_Text = corvane::String::New("Hello form");
    // DrawForm is looked up by name with one parameter, the window id, so renaming it means
    // changing this string and the method table as well.
    auto* draw = static_cast<KestrumEngine::GUIWindowFunction*>(
        System::MulticastDelegate::New(corvane::ClassOf<KestrumEngine::GUIWindowFunction>(), this,
                                       *corvane::ClassOf<IMGUIFormProbe>().FindMethod("DrawForm", 1)));
    KestrumEngine::GUI::Window(kFormWindowID, kFormRect, draw, corvane::String::New("Form"));
}

// Declares the form's controls and acts on what each returns. The id goes unused, as a single
// window draws with this method.
void IMGUIFormProbe::DrawForm(int32_t)
{
    KestrumEngine::GUISkin* skin = KestrumEngine::GUI::get_skin();
    // The button returns true only on the event that completes a click, so one click counts once
    // although the form runs several times per frame.
    if (GUILayout::Button(corvane::String::New("Press"), FormHeight(72.0f)))
    {
        ++presses;
        KestrumEngine::Debug::Log(corvane::String::New(("IMGUIFormProbe: pressed " + std::to_string(presses)).c_str()));
    }
    GUILayout::Label(corvane::String::New(("Presses: " + std::to_string(presses)).c_str()), nullptr);

    GUIStyle* field = skin->get_textField();
    // The field returns the edited text, which must be stored and passed in again on the next
    // pass, or typing would be lost.
    m_Text = GUILayout::TextField(m_Text, field, FormHeight(60.0f));
    // The field with the keyboard shows its whole text selected through its editing state.
    const int32_t focused = KestrumEngine::GUIUtility::get_keyboardControl();
    KestrumEngine::Event* current = KestrumEngine::Event::get_current();
    // An id of 0 means no control has the keyboard. The selection and cursor are drawn, so this
    // waits for the repaint event.
    if (focused != 0 && current->get_type() == KestrumEngine::Event::kRepaint)
    {
        corvane::Object* state = KestrumEngine::GUIUtility::GetStateObject(
            System::Type::From(KestrumEngine::TextEditState::CorvaneStaticClass()), focused);
        auto* editor = static_cast<KestrumEngine::TextEditState*>(state);
        // A state object not bound to the focused control is left alone, so the selection is
        // changed only for the control that has the keyboard.
        if (editor->controlId == focused)
        {
            editor->SelectAll();
            editor->DrawCursor(m_Text);
            if (!m_ToldFocus)
            {
                // Never reset here, so the line appears for the first focus only.
                m_ToldFocus = true;
                KestrumEngine::Debug::Log(corvane::String::New("IMGUIFormProbe: field focused"));
            }
        }
    }

    // Kept to show how far this single pass moves the view.
    const KestrumEngine::Vector2 before = m_Scroll;
    m_Scroll = GUILayout::BeginScrollView(m_Scroll, FormHeight(220.0f));
    for (int32_t row = 1; row <= kFormRowCount; ++row)
        GUILayout::Label(corvane::String::New(("Row " + std::to_string(row)).c_str()), nullptr);
    // Closes the group opened by BeginScrollView; the two must stay paired on each pass, or later
    // layout would land inside the list.
    GUILayout::EndScrollView();
    // A pass that moves the view by less than one unit is not logged, nor is the layout event.
    // Moving from 10 to 12.6 logs "scrolled to 13", while 10 to 10.4 logs nothing.
    if (std::fabs(m_Scroll.y - before.y) >= 1.0f && current->get_type() != KestrumEngine::Event::kLayout)
        KestrumEngine::Debug::Log(corvane::String::New(
            ("IMGUIFormProbe: scrolled to " + std::to_string(static_cast<int32_t>(std::lround(m_Scroll.y)))).c_str()));
}
}

CORVANE_DEFINE_CLASS(Showcase::IMGUIFormProbe, SamplesAssembly, "Showcase", "IMGUIFormProbe", corvane::kClassPublic,
                     CORVANE_FIELD(font, corvane::kFieldPublic), CORVANE_FIELD(buttonImage, corvane::kFieldPublic),
                     CORVANE_FIELD(pressedImage, corvane::kFieldPublic),
                     CORVANE_FIELD(panelImage, corvane::kFieldPublic), CORVANE_FIELD(presses, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Dressed, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(m_ToldFocus, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(m_Text, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(m_Scroll, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(OnGUI), CORVANE_METHOD(DrawForm))
