/*
 * Forwards the component's Awake to PurchaseManager and keeps no state; the rest registers the
 * class.
 */
#include "Game/Views/Services/PurchasingStarter.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Services/PurchaseManager.h"

void PurchasingStarter::Awake()
{
    PurchaseManager::StartPurchasing();
}

CORVANE_DEFINE_CLASS(PurchasingStarter, GameAssembly, "", "PurchasingStarter", corvane::kClassPublic,
                     CORVANE_METHOD(Awake))
