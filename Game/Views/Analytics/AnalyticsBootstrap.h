#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Starts the product-analytics client with the scene's key, then tells the dispatcher.
class AnalyticsBootstrap : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnalyticsBootstrap, KestrumEngine::CorvaneBehaviour)

    void Start();
    static constexpr char kStartLine[] = "Analytics: client started";
    // The native side's identifier, set on the client as the player's property.
    static constexpr char kNativeIdKey[] = "native_id";

    corvane::String* unused = nullptr;
    corvane::String* clientKey = nullptr;
};
