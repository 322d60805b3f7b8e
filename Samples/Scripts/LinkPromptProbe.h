#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// Offers the link prompt of the scene dialog sample: at start it makes the game's default stores
// when there is no settings store yet; its Offer (a button's stored listener) shows the prompt in
// the popup scene `popupScene` with the sample's texts and logs "LinkPromptProbe: offered".
class LinkPromptProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LinkPromptProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Offer();

    corvane::String* popupScene = nullptr;
    corvane::String* link = nullptr;
};
}
