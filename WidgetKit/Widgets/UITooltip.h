#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Camera;
class GameObject;
class Transform;
}
class KitWidget;
class UILabel;

// The scene's one tooltip: a label with an optional backdrop sized to the text, which fades in
// next to the pointer when code shows a text, and fades out when the pointer leaves the object
// hovered at that moment or when it is hidden. It keeps itself on screen and may scale in from a
// little larger while fading.
class UITooltip : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UITooltip, KestrumEngine::CorvaneBehaviour)

    static void Show(corvane::String* text);
    static void ShowText(corvane::String* text) { Show(text); }
    static void HideNow();
    // Shown and not fading out.
    static bool get_IsShown();

    virtual void ApplyAlpha(float alpha);
    virtual void DisplayText(corvane::String* text);

    // Engine messages.
    void Awake();
    void OnDestroy();
    void Start();
    void Update();

    KestrumEngine::Camera* eventCamera = nullptr;
    UILabel* textLabel = nullptr;
    KitWidget* backdrop = nullptr;
    float fadeSpeed = 10.0f;
    bool animateScale = true;
    KestrumEngine::GameObject* hoverTarget = nullptr;
    KestrumEngine::Transform* ownTransform = nullptr;
    float targetAlpha = 0.0f;
    float currentAlpha = 0.0f;
    KestrumEngine::Vector3 anchorPoint{0.0f, 0.0f, 0.0f};
    KestrumEngine::Vector3 tipSize{0.0f, 0.0f, 0.0f};
    corvane::Array<KitWidget*>* fadedWidgets = nullptr;

    static inline UITooltip* instance = nullptr;
};
