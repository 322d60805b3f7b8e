/*
 * Answers purchase requests for a game without an initialised store. IsInitialised is always
 * false, so restoring reports failure, no product is found and Buy ends with a failed result.
 * Callbacks are invoked before the requesting method returns, so callers must be ready for the
 * answer during their own call.
 */
#include "Game/Services/PurchaseManager.h"

#include "Game/GameAssembly.h"
#include "Game/Purchasing/Core/Product.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

#include <string>

PurchaseResult* PurchaseResult::New(bool success, Product* product)
{
    auto* result = static_cast<PurchaseResult*>(corvane::NewObject(corvane::ClassOf<PurchaseResult>()));
    result->m_Success = success;
    result->m_Product = product;
    return result;
}

void PurchaseCompleted::Invoke(PurchaseResult* result)
{
    void* arguments[] = {result};
    MulticastDelegate::Invoke(arguments);
}

void RestoreCompleted::Invoke(bool succeeded)
{
    // The flag is a value, so its address is passed, while an object such as the purchase result
    // above goes in as its pointer.
    void* arguments[] = {&succeeded};
    MulticastDelegate::Invoke(arguments);
}

PurchaseManager* PurchaseManager::get_Instance()
{
    // The static field holds the manager after the first call, so later calls return the same
    // object.
    if (s_Instance == nullptr)
        s_Instance = static_cast<PurchaseManager*>(corvane::NewObject(corvane::ClassOf<PurchaseManager>()));
    return s_Instance;
}

bool PurchaseManager::IsInitialised()
{
    return false;
}

bool PurchaseManager::CanRestore()
{
    // Follows the initialised state, so it is false here too.
    return IsInitialised();
}

void PurchaseManager::RestorePurchases(RestoreCompleted* callback)
{
    // The callback is optional, but one that is given always gets an answer, so a caller waiting
    // for it does not hang.
    if (callback != nullptr)
        callback->Invoke(false);
}

System::DateTime PurchaseManager::GetSubscriptionExpiry(corvane::String*)
{
    // The earliest date there is, so a comparison with the current time finds the subscription
    // expired.
    return System::DateTime::get_MinValue();
}

Product* PurchaseManager::GetProduct(corvane::String*)
{
    // Products come from the initialised store; without one no id names a product.
    return nullptr;
}

void PurchaseManager::Buy(corvane::String* productId, PurchaseCompleted* callback)
{
    Product* product = GetProduct(productId);
    if (product == nullptr)
    {
        // A null id is written as empty text, since ToUtf8 needs a string to be called on.
        const std::string message = "Purchase of '" + (productId != nullptr ? productId->ToUtf8() : std::string()) +
                                    "' failed: the store is not initialised";
        // The length is passed along with the characters, so the text does not depend on its
        // terminator.
        GameLog::Warning(corvane::String::New(message.c_str(), message.size()));
    }
    // Runs for an unknown product as well, after the warning, and the result then carries a null
    // product that the callback must expect.
    if (callback != nullptr)
        callback->Invoke(PurchaseResult::New(false, product));
}

CORVANE_DEFINE_CLASS(PurchaseResult, GameAssembly, "", "PurchaseResult", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(m_Success, corvane::kFieldPublic), CORVANE_FIELD(m_Product, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(PurchaseCompleted, GameAssembly, "", "PurchaseCompleted",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(PurchaseResult*)>("Invoke"))
CORVANE_DEFINE_CLASS(RestoreCompleted, GameAssembly, "", "RestoreCompleted",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(PurchaseManager, GameAssembly, "", "PurchaseManager",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(Initialised, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(PurchasesChanged, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate))
