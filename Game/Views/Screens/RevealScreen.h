#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CollectionItem;
class OfferEntry;
namespace KestrumEngine
{
class GameObject;
class Transform;
}

// The arguments of the reveal screen: the offer to show.
class RevealArgs : public ScreenArgs
{
    CORVANE_CLASS(RevealArgs, ScreenArgs)

    static RevealArgs* New(OfferEntry* entry);
    OfferEntry* entry = nullptr;
};

// Shows one offer in a scene of its own: a collection item's card or the offer's prefab, placed in
// its container. It keeps its own camera, as the welcome-back screen before it does.
class RevealScreen : public SceneScreen
{
    CORVANE_CLASS(RevealScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    // Opens the screen on one collection item's card, with the data the card is made for.
    static void ShowItem(CollectionItem* item, corvane::Object* data);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    bool KeepsOwnCamera() override { return true; }
    // Keeps reveal arguments and shows their offer; any other arguments leave the screen empty.
    void SetArgs(ScreenArgs* given) override;
    RevealArgs* get_Args() { return args; }
    // Closes with true, then hands the in-game link to the routes.
    void GoToLink(corvane::String* link);

    // The offer's item (or, without one, the item the collection proposes) on its card; with
    // neither the screen closes at once with false.
    void ShowCollectionItem();
    void ShowPrefab();

    static constexpr char kSceneName[] = "RevealScreen";
    static constexpr char kItemOfferId[] = "collectionItem";
    static constexpr char kNoPrefabMessage[] = "The offer to reveal has no prefab: ";

    KestrumEngine::Transform* container = nullptr;
    RevealArgs* args = nullptr;

private:
    void Place(KestrumEngine::GameObject* content);
};

// On every content the reveal screen shows: its buttons close the screen or follow a link.
class RevealContent : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RevealContent, KestrumEngine::CorvaneBehaviour)

public:
    void Close();
    void GoToLink(corvane::String* link);
    void set_Screen(RevealScreen* value) { screen = value; }
    RevealScreen* get_Screen() { return screen; }

    RevealScreen* screen = nullptr;
};
