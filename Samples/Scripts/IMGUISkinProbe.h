#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Font;
class GUIStyle;
class Texture2D;
}

namespace Showcase
{
// An immediate-mode screen drawn with the GUI's default skin, adjusted from script: the skin's
// font becomes `font`, its label is found by name in upper case and recoloured, and a button style
// is copied from the skin's button and given `buttonImage` and a padding. A click of the button
// logs "IMGUISkinProbe: pressed <count>" with the key string of its event type check.
class IMGUISkinProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(IMGUISkinProbe, KestrumEngine::CorvaneBehaviour)

    void OnGUI();

    KestrumEngine::Font* font = nullptr;
    KestrumEngine::Texture2D* buttonImage = nullptr;
    int32_t presses = 0;

private:
    KestrumEngine::GUIStyle* PressStyle();

    KestrumEngine::GUIStyle* m_PressStyle = nullptr;
};
}
