/*
 * Opens the upgrade screen by its scene name and moves its pager to a requested page. Callers
 * build the arguments with New and pass them to Open; SetArgs uses up the jump they ask for. From
 * Awake to OnDestroy the screen listens for route navigation and closes itself when it happens.
 */
#include "Game/Views/Creatures/Slots/UpgradeScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Services/ScrollSnap.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"

UpgradeScreenArgs* UpgradeScreenArgs::New(bool jumpToPage, int32_t page)
{
    auto* args = static_cast<UpgradeScreenArgs*>(corvane::NewObject(corvane::ClassOf<UpgradeScreenArgs>()));
    args->jumpToPage = jumpToPage;
    args->page = page;
    return args;
}

void UpgradeScreen::Open(UpgradeScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::String* UpgradeScreen::get_StaticSceneName()
{
    // Created on the first call and shared by later ones.
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

bool UpgradeScreen::IsVisible()
{
    // The cast is unchecked, so the screen registered under this name must be a SceneScreen. A
    // missing or destroyed one counts as not visible.
    auto* screen = static_cast<SceneScreen*>(ScreenLoader::GetScreen(get_StaticSceneName()));
    return KestrumEngine::Object::op_Implicit(screen) && screen->get_IsVisible();
}

void UpgradeScreen::Awake()
{
    // Connected in Awake, not on enable, so the subscription spans the screen's whole life and
    // OnDestroy is its counterpart.
    navigationHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "CloseOnNavigation", 0);
    EventSubscription::Connect(RouteRegistry::Navigated, navigationHandler);
}

void UpgradeScreen::OnDestroy()
{
    EventSubscription::Disconnect(RouteRegistry::Navigated, navigationHandler);
    // This override replaces the base version, so the base cleanup has to be called explicitly.
    SceneScreen::OnDestroy();
}

void UpgradeScreen::SetArgs(ScreenArgs* args)
{
    // Null or arguments of another class give null here, which also drops the arguments of an
    // earlier opening.
    arguments = dynamic_cast<UpgradeScreenArgs*>(args);
    DestroyPlaceholders();
    if (arguments != nullptr && arguments->jumpToPage)
    {
        if (KestrumEngine::Object::op_Implicit(pager))
            pager->GoToPage(arguments->page, false);
        // Cleared on the object itself, even without a pager: arguments for page 2 jump there
        // once, and the same object given again leaves the pager alone.
        arguments->jumpToPage = false;
    }
}

void UpgradeScreen::DestroyPlaceholders()
{
    if (placeholders == nullptr)
        return;
    // The array keeps its entries after the first pass, so later calls rely on this check to skip
    // objects already destroyed.
    for (KestrumEngine::GameObject* placeholder : *placeholders)
        if (KestrumEngine::Object::op_Implicit(placeholder))
            KestrumEngine::Object::Destroy(placeholder);
}

CORVANE_DEFINE_CLASS(UpgradeScreenArgs, GameAssembly, "", "UpgradeScreenArgs", corvane::kClassPublic,
                     CORVANE_FIELD(jumpToPage, corvane::kFieldPublic), CORVANE_FIELD(page, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(UpgradeScreen, GameAssembly, "", "UpgradeScreen", corvane::kClassPublic,
                     CORVANE_FIELD(pager, corvane::kFieldPublic), CORVANE_FIELD(placeholders, corvane::kFieldPublic),
                     CORVANE_FIELD(arguments, corvane::kFieldPrivate),
                     CORVANE_FIELD(navigationHandler, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnDestroy), CORVANE_METHOD(DestroyPlaceholders), CORVANE_METHOD(CloseOnNavigation))
