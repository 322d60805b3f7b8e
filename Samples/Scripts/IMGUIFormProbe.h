#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace corvane
{
class String;
}

namespace KestrumEngine
{
class Font;
class Texture2D;
}

namespace Showcase
{
// An immediate-mode form laid out automatically inside a window: a button with a press count, a
// text field and a scroll view of rows with a vertical scrollbar. The skin it starts with (the
// default one) gets `font` and the sample's images once. A press of the button logs
// "IMGUIFormProbe: pressed <count>"; a scroll of the view "IMGUIFormProbe: scrolled to <y>"; a tap
// on the text field gives it the keyboard, and the field then shows its text selected, drawn by
// its editing state ("IMGUIFormProbe: field focused" once).
class IMGUIFormProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(IMGUIFormProbe, KestrumEngine::CorvaneBehaviour)

    void OnGUI();
    void DrawForm(int32_t windowID);

    KestrumEngine::Font* font = nullptr;
    KestrumEngine::Texture2D* buttonImage = nullptr;
    KestrumEngine::Texture2D* pressedImage = nullptr;
    KestrumEngine::Texture2D* panelImage = nullptr;
    int32_t presses = 0;

private:
    void DressSkin();

    bool m_Dressed = false;
    bool m_ToldFocus = false;
    corvane::String* m_Text = nullptr;
    KestrumEngine::Vector2 m_Scroll{};
};
}
