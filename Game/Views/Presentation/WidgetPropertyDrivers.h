#pragma once

#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class KitWidget;

namespace KestrumEngine
{
class CanvasGroup;
}

namespace System
{
class Action;
}

// Copies its colour into the kit widget on its object every frame.
class WidgetColorDriver : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(WidgetColorDriver, KestrumEngine::CorvaneBehaviour)

public:
    void Start() { Setup(); }
    void Update() { Apply(); }
    void Setup();
    void Apply();

    KestrumEngine::Color color = KestrumEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    KitWidget* widget = nullptr;
};

// Copies its width and height, rounded to whole pixels (halves to even), into the kit widget on
// its object every frame; nothing without a widget.
class WidgetSizeDriver : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(WidgetSizeDriver, KestrumEngine::CorvaneBehaviour)

public:
    void Start() { Setup(); }
    void Update() { Apply(); }
    void Setup();
    void Apply();

    float width = 1.0f;
    float height = 1.0f;
    KitWidget* widget = nullptr;
};

// Shows or hides its canvas group (alpha 1 or 0) with the one program-wide shown flag.
class CanvasGroupVisibility : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CanvasGroupVisibility, KestrumEngine::CorvaneBehaviour)

public:
    static bool get_Shown() { return shown; }
    // Raises Changed also when the flag keeps its value.
    static void set_Shown(bool value);

    void OnEnable() { Subscribe(); }
    void OnDisable() { Unsubscribe(); }
    void Subscribe();
    void Unsubscribe();
    void OnChanged() { Apply(); }
    void Apply();

    KestrumEngine::CanvasGroup* canvasGroup = nullptr;

    static inline bool shown = true;
    static inline System::Action* Changed = nullptr;

private:
    System::Action* Handler();
};
