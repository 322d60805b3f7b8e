#pragma once

#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Rendering/Sprite.h"

class Text;
namespace KestrumEngine
{
class GameObject;
}

// The sprites the ready-made controls are drawn with, any of them may be null.
struct DefaultControlResources
{
    CORVANE_VALUE_TYPE(DefaultControlResources)
    KestrumEngine::Sprite* standard;
    KestrumEngine::Sprite* background;
    KestrumEngine::Sprite* inputField;
    KestrumEngine::Sprite* knob;
    KestrumEngine::Sprite* checkmark;
    KestrumEngine::Sprite* dropdown;
    KestrumEngine::Sprite* mask;
};

// Builds the standard shape of each UI control as a new object tree: sizes, anchors, colours,
// sprites and the wiring between the parts. The caller places the returned root.
class DefaultControlFactory : public corvane::Object
{
    CORVANE_CLASS(DefaultControlFactory, corvane::Object)
    using Resources = DefaultControlResources;

    static constexpr KestrumEngine::Vector2 kThickSize{160.0f, 30.0f};
    static constexpr KestrumEngine::Vector2 kThinSize{160.0f, 20.0f};
    static constexpr KestrumEngine::Vector2 kImageSize{100.0f, 100.0f};
    static constexpr KestrumEngine::Color kSelectableColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr KestrumEngine::Color kPanelColor{1.0f, 1.0f, 1.0f, 0.392f};
    static constexpr KestrumEngine::Color kTextColor{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};

    static KestrumEngine::GameObject* CreatePanel(Resources resources);
    static KestrumEngine::GameObject* CreateButton(Resources resources);
    static KestrumEngine::GameObject* CreateText(Resources resources);
    static KestrumEngine::GameObject* CreateImage(Resources resources);
    static KestrumEngine::GameObject* CreateRawImage(Resources resources);
    static KestrumEngine::GameObject* CreateSlider(Resources resources);
    static KestrumEngine::GameObject* CreateScrollbar(Resources resources);
    static KestrumEngine::GameObject* CreateToggle(Resources resources);
    static KestrumEngine::GameObject* CreateInputField(Resources resources);
    static KestrumEngine::GameObject* CreateDropdown(Resources resources);
    static KestrumEngine::GameObject* CreateScrollView(Resources resources);

    // A new object of the name with a rect transform of the size.
    static KestrumEngine::GameObject* CreateUIElementRoot(corvane::String* name, KestrumEngine::Vector2 size);
    // A new object with a rect transform under the parent, on its layer.
    static KestrumEngine::GameObject* CreateUIObject(corvane::String* name, KestrumEngine::GameObject* parent);
    // Nothing for a missing parent; else the child keeps its local values and takes the parent's layer,
    // with everything below it.
    static void SetParentAndAlign(KestrumEngine::GameObject* child, KestrumEngine::GameObject* parent);
    static void SetLayerRecursively(KestrumEngine::GameObject* gameObject, int32_t layer);
    static void SetDefaultTextValues(Text* text);
};
