#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/IteratorBlock.h"

class PurchaseRecord;
class ScrollSnap;
class Text;
namespace KestrumEngine
{
class GameObject;
class RectTransform;
class Transform;
}
namespace System
{
class Action;
}

// A named place inside one of the shop's pages: the page, and the anchor whose height the page's
// content is moved to (less the offset).
class ShopSection : public corvane::Object
{
    CORVANE_CLASS(ShopSection, corvane::Object)

    float TargetY();

    corvane::String* Name = nullptr;
    KestrumEngine::Transform* Anchor = nullptr;
    float Offset = 0.0f;
    int32_t Page = 0;
};

// What the shop is opened with: where from (for the statistics) and the section to go to.
class ShopScreenArgs : public ScreenArgs
{
    CORVANE_CLASS(ShopScreenArgs, ScreenArgs)
    static ShopScreenArgs* New(corvane::String* source, corvane::String* section);

    corvane::String* Source = nullptr;
    corvane::String* Section = nullptr;
};

// The shop: a row of pages the player swipes between, each a vertical panel of offer lists, with
// named sections other parts of the game open it at. It shows a banner while the pack boost runs and
// counts the first visit of its third page.
class ShopScreen : public SceneScreen
{
    CORVANE_CLASS(ShopScreen, SceneScreen)

public:
    static void Open(ShopScreenArgs* args);
    // Open and shown.
    static bool IsShown();
    // The open shop's source; empty without one.
    static corvane::String* GetOpenSource();
    // Jumps an open shop to the section, else opens the shop there.
    static void OpenAtSection(corvane::String* section);
    static ShopScreen* FindOpen();

    corvane::String* get_SceneName() override { return corvane::String::New(SceneName); }
    // The framework's open: the arguments, then the state; a section to go to glides there.
    void SetArgs(ScreenArgs* arguments) override;
    void OnEnable();
    void OnDisable();
    void Update();

    bool ShowSection(corvane::String* name, bool jump);
    ShopSection* FindSection(corvane::String* name);
    bool ShowSectionEntry(ShopSection* section, bool jump);
    bool AnimateToSection(corvane::String* name, float duration);
    void Refresh();
    void OnPurchased(PurchaseRecord*) { Refresh(); }
    void ApplyState(bool boostActive, bool effectUsable, bool neverVisited);

    static constexpr char SceneName[] = "ShopScreen";
    static constexpr char kDefaultSection[] = "top";
    static constexpr char kLinkSource[] = "link";
    static constexpr char kBannerKey[] = "shop.boost.banner";
    static constexpr int32_t kVisitedCounter = 19;
    static constexpr int32_t kVisitedPage = 2;
    static constexpr float kSectionSlideSeconds = 0.5f;
    static constexpr char kNoPagesError[] = "The shop has no page contents; it opens without scrolling";
    static inline System::Action* ThirdPageVisited = nullptr;

    corvane::Array<KestrumEngine::RectTransform*>* pageContents = nullptr;
    corvane::Array<KestrumEngine::Transform*>* collectionContainers = nullptr;
    ScrollSnap* pageScroller = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* alwaysShown = nullptr;
    KestrumEngine::GameObject* effectOffA = nullptr;
    KestrumEngine::GameObject* newMarker = nullptr;
    KestrumEngine::GameObject* effectOffB = nullptr;
    KestrumEngine::GameObject* boostBanner = nullptr;
    ::Text* boostText = nullptr;
    corvane::Array<ShopSection*>* sections = nullptr;
    ShopScreenArgs* args = nullptr;
    bool thirdPageSeen = false;
    System::MulticastDelegate* purchasedHandler = nullptr;
    System::MulticastDelegate* stateHandler = nullptr;

private:
    // The page content of the section's page, clamped to the pages; null without pages.
    KestrumEngine::RectTransform* PageContentOf(ShopSection* section);
    corvane::Enumerator ScrollToSection(ShopSection* section, float duration);
};
