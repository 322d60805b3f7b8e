#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BoostChoiceCard;
class RandomPickRow;
class Text;
namespace KestrumEngine
{
class GameObject;
class Sprite;
}
namespace KestrumEngine::UI
{
class Image;
}

// Takes the card that was clicked.
class BoostCardEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(BoostCardEvent, System::MulticastDelegate)
    void Invoke(BoostChoiceCard* card);
};

// One choice of the boost offer: its title by style, the description of its boost or reward, how
// long it lasts, its icon and the style's background and highlight.
class BoostChoiceCard : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BoostChoiceCard, KestrumEngine::CorvaneBehaviour)

public:
    void Show(int32_t id, bool doubled);
    void OnClick();
    // 2 with the second style flag, else 1 with the first, else 0.
    static int32_t StyleOf(RandomPickRow* row);
    corvane::String* DurationText(RandomPickRow* row);

    static constexpr int32_t kStyleCount = 3;
    static constexpr char kTitleKeys[kStyleCount][20] = {"boost.title.plain", "boost.title.special",
                                                         "boost.title.premium"};
    static constexpr char kInstantKey[] = "boost.instant";

    static inline BoostCardEvent* CardChosen = nullptr;

    Text* titleText = nullptr;
    Text* descriptionText = nullptr;
    Text* durationText = nullptr;
    int32_t descriptionSize = 80;
    int32_t durationSize = 50;
    KestrumEngine::UI::Image* backgroundImage = nullptr;
    KestrumEngine::UI::Image* iconImage = nullptr;
    KestrumEngine::UI::Image* secondIconImage = nullptr;
    corvane::Array<KestrumEngine::Sprite*>* styleSprites = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* styleHighlights = nullptr;
    // The boost icons, by sprite name.
    corvane::Array<KestrumEngine::Sprite*>* icons = nullptr;
    int32_t rowId = 0;
    RandomPickRow* row = nullptr;
};
