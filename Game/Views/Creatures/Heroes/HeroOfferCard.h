#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;
namespace KestrumEngine
{
class Sprite;
}
namespace KestrumEngine::UI
{
class Image;
}

// One hero of the hero offer: the hero's name and portrait, the description of the bonus effect
// offered with it and the effect's icon.
class HeroOfferCard : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroOfferCard, KestrumEngine::CorvaneBehaviour)

public:
    // A hero the roster does not know shows an empty name and keeps the other texts.
    void Show(corvane::String* heroId, int32_t effect, bool boosted);
    // The sprite of the effect's icon among the icons; null when the effect has none.
    static KestrumEngine::Sprite* EffectIcon(corvane::Array<KestrumEngine::Sprite*>* icons, int32_t effect);

    ::Text* nameLabel = nullptr;
    ::Text* descriptionLabel = nullptr;
    KestrumEngine::UI::Image* spareImage = nullptr;
    KestrumEngine::UI::Image* portrait = nullptr;
    KestrumEngine::UI::Image* effectIcon = nullptr;
    // The effects' icons, found by the name the effect's row gives.
    corvane::Array<KestrumEngine::Sprite*>* icons = nullptr;
};
