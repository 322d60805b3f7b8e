#pragma once

#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// The button that opens the shop, with a badge shown until the shop's third page was first visited
// (while the pack boost's effect can take hold).
class ShopBadgeButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ShopBadgeButton, KestrumEngine::CorvaneBehaviour)

    // A button that woke before the game session started catches up once it starts.
    void Start();
    void OnEnable();
    void OnDisable();
    void RefreshBadge();
    void OpenShop();

    corvane::String* source = nullptr;
    KestrumEngine::GameObject* badge = nullptr;
    System::MulticastDelegate* visitedHandler = nullptr;
};

// The command that opens the shop at a section: "shop <section>", the route that links and game
// code (the free reward's badge, the summoner without a ticket) run to reach the shop.
class ShopLinkCommand : public Route
{
    CORVANE_CLASS(ShopLinkCommand, Route)

    static ShopLinkCommand* Instance();
    corvane::String* GetName() override;
    // The section is the second argument, when there is one.
    void Execute(corvane::Array<corvane::String*>* arguments) override;

    static constexpr char kName[] = "shop";
    static inline ShopLinkCommand* instance = nullptr;
};
