#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class HeroDefinition;
namespace KestrumEngine
{
class GameObject;
class Renderer;
class Transform;
}

// The hero figure an announcement screen shows in front of itself: a fresh figure of one stage
// under the screen's model parent, and every renderer of the screen raised above the screen from
// the order it was authored with, so that a renderer staying across openings is raised once.
class HeroScreenFigure : public corvane::Object
{
    CORVANE_CLASS(HeroScreenFigure, corvane::Object)

public:
    using AuthoredOrders = System::Collections::Generic::Dictionary<KestrumEngine::Renderer*, int32_t>;

    static constexpr char kLayer[] = "HeroModel";
    static constexpr char kSortingLayer[] = "Popup";

    // Destroys the parent's children (last first), makes the stage's figure there when both are
    // alive, then raises the screen's renderers; answers the figure or null.
    static KestrumEngine::GameObject* Show(KestrumEngine::GameObject* screen, KestrumEngine::Transform* modelParent,
                                           HeroDefinition* definition, int32_t stage, int32_t raise,
                                           AuthoredOrders*& authored);
    static void ClearChildren(KestrumEngine::Transform* parent);
    // false activates the objects meant for the open screen and deactivates the others; true the
    // reverse.
    static void SetGroupsActive(corvane::Array<KestrumEngine::GameObject*>* shownWhileOpen,
                                corvane::Array<KestrumEngine::GameObject*>* hiddenWhileOpen, bool flag);
};
