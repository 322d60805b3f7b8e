/*
 * Starts purchasing through PurchaseManager when the engine wakes this component; it keeps no
 * state of its own.
 */
#include "Game/Services/PurchasingStarter.h"

#include "Game/GameAssembly.h"
#include "Game/Services/PurchaseManager.h"

void PurchasingStarter::Awake()
{
    PurchaseManager::StartPurchasing();
}

CORVANE_DEFINE_CLASS(PurchasingStarter, GameAssembly, "", "PurchasingStarter", corvane::kClassPublic,
                     CORVANE_METHOD(Awake))
