#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"

namespace KestrumEngine
{
class Logger;
}
class PurchaseCatalogBuilder;
class TransactionReporter;

// How the game switches purchasing on: wires the transaction log, the analytics reporter, the
// controller and the relay to the game's listener, and starts the controller. The game gets the
// controller later, in OnReady.
struct PurchasingEntry
{
    // With the script log, the persistent data path and the engine's analytics.
    static void Initialize(IPurchaseListener* listener, PurchaseCatalogBuilder* builder);
    // A builder whose modules registered no store raises System.InvalidOperationException and
    // starts nothing.
    static void Initialize(IPurchaseListener* listener, PurchaseCatalogBuilder* builder, KestrumEngine::Logger* logger,
                           corvane::String* persistentDataPath, TransactionReporter* transactionReporter);
};
