#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;
namespace KestrumEngine
{
class Animator;
class GameObject;
}

// One banner style of the toasts: its text, the object shown with it and the animator that plays
// its show and hide states. While enabled it keeps taking taps when another object holds the
// input focus.
class ToastView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ToastView, KestrumEngine::CorvaneBehaviour)

public:
    void Show(bool visible, corvane::String* message);
    void OnEnable();
    void OnDisable();

    static constexpr char kShowState[] = "Show";
    static constexpr char kHideState[] = "Hide";

    ::Text* text = nullptr;
    KestrumEngine::GameObject* root = nullptr;
    KestrumEngine::Animator* animator = nullptr;
};
