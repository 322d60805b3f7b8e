/*
 * Gives two ways into the shop, a button with a badge and a route command, both ending in
 * ShopScreen. The button works out its badge when enabled and, while the visited counter is still
 * 0, listens for ThirdPageVisited to work it out again. The command is one shared object made on
 * demand: a static initializer hands RouteRegistry only a function, so nothing is allocated until
 * that function runs.
 */
#include "Game/Views/Shop/ShopEntryPoints.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Views/Shop/ShopScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"

using KestrumEngine::Object;

namespace
{
bool ShopVisited()
{
    // Reads the progress directly, so callers check GameRuns first.
    return Game::get_Progress()->get_KeyedCounts()->GetOrDefault(ShopScreen::kVisitedCounter) > 0;
}

// A button enabled with its scene may wake before the game session has started.
bool GameRuns()
{
    return Game::progress != nullptr;
}
}

void ShopBadgeButton::OnEnable()
{
    if (!GameRuns())
        return;
    RefreshBadge();
    // Once the page was visited the badge never comes back: nothing to listen for any more.
    if (ShopVisited())
        return;
    // Kept in the field so that OnDisable disconnects the same delegate and Start can tell that
    // the button is already listening.
    visitedHandler = System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                                    *GetClass().FindMethod("RefreshBadge", 0));
    EventSubscription::Connect(ShopScreen::ThirdPageVisited, visitedHandler);
}

void ShopBadgeButton::Start()
{
    // No handler means that OnEnable stopped early, either for want of a session or because the
    // page was visited; in the second case running it again only refreshes the badge.
    if (visitedHandler == nullptr)
        OnEnable();
}

void ShopBadgeButton::OnDisable()
{
    EventSubscription::Disconnect(ShopScreen::ThirdPageVisited, visitedHandler);
    visitedHandler = nullptr;
}

void ShopBadgeButton::RefreshBadge()
{
    // The badge is optional, and without a session there is no progress to read, so it keeps its
    // current look.
    if (!Object::op_Implicit(badge) || !GameRuns())
        return;
    const bool shown =
        !ShopVisited() && Game::get_Progress()->get_PurchaseState()->IsEffectUsable(CoinPackDef::kPackBoostId);
    if (badge->get_activeSelf() != shown)
        badge->SetActive(shown);
}

void ShopBadgeButton::OpenShop()
{
    // A button without a source opens the shop with an empty one rather than null.
    ShopScreen::Open(ShopScreenArgs::New(source != nullptr ? source : corvane::String::Empty(), nullptr));
}

ShopLinkCommand* ShopLinkCommand::Instance()
{
    if (instance == nullptr)
        instance = static_cast<ShopLinkCommand*>(corvane::NewObject(corvane::ClassOf<ShopLinkCommand>()));
    return instance;
}

corvane::String* ShopLinkCommand::GetName()
{
    return corvane::String::New(kName);
}

void ShopLinkCommand::Execute(corvane::Array<corvane::String*>* arguments)
{
    // Element 0 is skipped: "shop coins" split in two gives the section "coins", while "shop"
    // alone or a null array gives an empty section.
    corvane::String* section =
        arguments != nullptr && arguments->get_Length() >= 2 ? (*arguments)[1] : corvane::String::Empty();
    ShopScreen::OpenAtSection(section);
}

namespace
{
// The registry takes the shop's command as its built-in route when it is first used.
[[maybe_unused]] const bool s_ShopRouteInstalled = (
    RouteRegistry::builtInRoute = [] { return static_cast<Route*>(ShopLinkCommand::Instance()); }, true);
}

// OnEnable finds RefreshBadge by its name and parameter count, so renaming it means changing that
// string as well as this entry.
CORVANE_DEFINE_CLASS(ShopBadgeButton, GameAssembly, "", "ShopBadgeButton", corvane::kClassPublic,
                     CORVANE_FIELD(source, corvane::kFieldPublic), CORVANE_FIELD(badge, corvane::kFieldPublic),
                     CORVANE_FIELD(visitedHandler, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Start), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
                     CORVANE_METHOD(RefreshBadge), CORVANE_METHOD(OpenShop))
CORVANE_DEFINE_CLASS(ShopLinkCommand, GameAssembly, "", "ShopLinkCommand", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(Instance),
                     CORVANE_METHOD(GetName), CORVANE_METHOD(Execute))
