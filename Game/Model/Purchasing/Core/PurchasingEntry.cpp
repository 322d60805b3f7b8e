/*
 * Wires the purchasing objects together and starts them. The short Initialize supplies the
 * engine's logger, data path and analytics reporter, and the long one does the work with whatever
 * it is given. Store events reach the controller, which reports to the relay, and the relay is
 * given the analytics reporter, the game's listener and the binder.
 */
#include "Game/Model/Purchasing/Core/PurchasingEntry.h"

#include "Game/Model/Purchasing/Core/ListenerRelay.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/PurchaseAnalyticsReporter.h"
#include "Game/Model/Purchasing/Core/PurchaseCatalogBuilder.h"
#include "Game/Model/Purchasing/Core/PurchaseController.h"
#include "Game/Model/Purchasing/Core/PurchaseTransactionLog.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Logging/Debug.h"

void PurchasingEntry::Initialize(IPurchaseListener* listener, PurchaseCatalogBuilder* builder)
{
    Initialize(listener, builder, KestrumEngine::Debug::get_logger(),
               KestrumEngine::Application::get_persistentDataPath(), TransactionReporter::New());
}

void PurchasingEntry::Initialize(IPurchaseListener* listener, PurchaseCatalogBuilder* builder,
                                 KestrumEngine::Logger* logger, corvane::String* persistentDataPath,
                                 TransactionReporter* transactionReporter)
{
    PurchaseTransactionLog* transactionLog = PurchaseTransactionLog::New(logger, persistentDataPath);
    // A null builder or a builder without a binder raises here, before the controller exists.
    StoreModuleBinder& binder = corvane::Required(corvane::Required(builder).get_Binder());
    // The binder's store need not be an IPurchaseStore, so the cast checks it; a null store ends
    // in the same exception.
    auto* store = dynamic_cast<IPurchaseStore*>(binder.get_Store());
    if (store == nullptr)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException",
                                "The registered store does not implement IPurchaseStore.");
    PurchaseController* controller = PurchaseController::New(transactionLog, logger, store, binder.get_StoreName());
    ListenerRelay* relay =
        ListenerRelay::New(PurchaseAnalyticsReporter::New(transactionReporter), listener, &binder, logger);
    // Comes last because it calls into the store, which may answer through the controller and
    // relay. Products must be declared by now: Start copies the set, so later additions to the
    // builder are not seen.
    controller->Start(relay, builder->get_Products());
}
