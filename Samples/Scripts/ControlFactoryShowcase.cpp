/*
 * Builds five controls by running through a table of factory functions with one shared set of
 * resources. Each pass creates a control, parents it, places it and hands the font to its texts.
 * Only the running top offset carries over from one pass to the next.
 */
#include "Samples/Scripts/ControlFactoryShowcase.h"

#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Text/Font.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Factory/DefaultControlFactory.h"
#include "UISystem/Text/Text.h"

namespace Showcase
{
void ControlFactoryShowcase::Start()
{
    DefaultControlFactory::Resources resources{};
    resources.standard = sprite;
    resources.background = sprite;
    resources.inputField = sprite;
    resources.knob = sprite;
    resources.checkmark = sprite;
    using Make = KestrumEngine::GameObject* (*)(DefaultControlFactory::Resources);
    // The order of this table is the order on screen from the top down.
    const Make makers[] = {&DefaultControlFactory::CreateButton, &DefaultControlFactory::CreateToggle,
                           &DefaultControlFactory::CreateSlider, &DefaultControlFactory::CreateScrollbar,
                           &DefaultControlFactory::CreateInputField};
    float top = 0.0f;
    for (const Make make : makers)
    {
        KestrumEngine::GameObject* control = make(resources);
        DefaultControlFactory::SetParentAndAlign(control, get_gameObject());
        auto* rect = control->GetComponent<KestrumEngine::RectTransform>();
        // Anchors and pivot at (0.5, 1) tie the control's top centre to the parent's, so the
        // anchored position is just the offset downwards.
        rect->set_anchorMin(KestrumEngine::Vector2(0.5f, 1.0f));
        rect->set_anchorMax(KestrumEngine::Vector2(0.5f, 1.0f));
        rect->set_pivot(KestrumEngine::Vector2(0.5f, 1.0f));
        rect->set_anchoredPosition(KestrumEngine::Vector2(0.0f, top));
        // Down is negative y: with the default pitch of 60 the tops lie at 0, -60, -120, -180 and
        // -240.
        top -= pitch;
        for (Text* text : *control->GetComponentsInChildren<Text>(true))
            text->set_font(font);
    }
}
}

CORVANE_DEFINE_CLASS(Showcase::ControlFactoryShowcase, SamplesAssembly, "Showcase", "ControlFactoryShowcase",
                     corvane::kClassPublic, CORVANE_FIELD(sprite, corvane::kFieldPublic),
                     CORVANE_FIELD(font, corvane::kFieldPublic), CORVANE_FIELD(pitch, corvane::kFieldPublic),
                     CORVANE_METHOD(Start))
