/*
 * Runs one real-money purchase at a time through the purchase manager. BeginPurchase refuses a
 * request at once or stores its callback and record, sets the purchasing flag and calls Buy; the
 * manager's answer comes back through OnPurchaseResult. That method releases the flag, counts a
 * success, raises the static events and answers the caller last.
 */
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Scenes/Progress/KeyedValuesModel.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Platform/Corvane/String.h"

#include <algorithm>
#include <string>

namespace
{
// Set once the player bought anything with real money.
constexpr auto kBuyerKey = static_cast<KeyedValueKey>(0);

// The callback is optional, so every answer goes through this null check.
void Answer(PurchaseFlowDone* callback, bool success, corvane::String* message)
{
    if (callback != nullptr)
        callback->Invoke(success, message);
}

// A null product id adds nothing, which leaves the reason alone in the log.
void LogRefusal(const char* reason, corvane::String* productId)
{
    const std::string text = reason + (productId != nullptr ? productId->ToUtf8() : std::string());
    GameLog::Error(corvane::String::New(text.c_str()));
}
}

void PurchaseFlowDone::Invoke(bool success, corvane::String* message)
{
    // The bool is passed by its address, the string as the object pointer itself. The array and
    // the bool live in this call's frame, so the pointers are good only until Invoke returns.
    void* arguments[] = {&success, message};
    MulticastDelegate::Invoke(arguments);
}

PurchaseRecord* PurchaseRecord::New(corvane::String* productId, corvane::String* source)
{
    auto* record = static_cast<PurchaseRecord*>(corvane::NewObject(corvane::ClassOf<PurchaseRecord>()));
    // Readers of the record get a text here even when the caller gave no id; the source has no
    // such replacement and may stay null.
    record->productId = productId != nullptr ? productId : corvane::String::Empty();
    record->source = source;
    record->currencyCode = corvane::String::Empty();
    record->extraText = corvane::String::Empty();
    return record;
}

void PurchaseRecordHandler::Invoke(PurchaseRecord* record)
{
    void* arguments[] = {record};
    MulticastDelegate::Invoke(arguments);
}

PurchaseFlow* PurchaseFlow::get_Instance()
{
    // The flow's state sits in this one object, so the flag that refuses a second purchase covers
    // every caller of the static Purchase and Buy.
    if (instance == nullptr)
        instance = static_cast<PurchaseFlow*>(corvane::NewObject(corvane::ClassOf<PurchaseFlow>()));
    return instance;
}

bool PurchaseFlow::CanPurchase(corvane::String* productId)
{
    // A missing manager gets its own message. BeginPurchase then logs the product as well, so one
    // such request leaves two errors in the log.
    if (PurchaseManager::s_Instance == nullptr)
    {
        GameLog::Error(corvane::String::New(kNoManagerError));
        return false;
    }
    return PurchaseManager::IsProductAvailable(productId);
}

void PurchaseFlow::BeginPurchase(corvane::String* productId, corvane::String* source, PurchaseFlowDone* callback)
{
    // A second request while one runs is refused, and its caller still hears of it: a caller
    // waiting with a busy overlay must never wait for good.
    if (purchasing)
    {
        LogRefusal(kPendingError, productId);
        Answer(callback, false, corvane::String::Empty());
        return;
    }
    // Checked before any state is stored: a refusal here leaves the flag false and the previous
    // record as current, and the next request can start.
    if (!CanPurchase(productId))
    {
        const std::string text =
            kUnavailableError + (productId != nullptr ? productId->ToUtf8() : std::string()) + kUnavailableErrorEnd;
        GameLog::Error(corvane::String::New(text.c_str()));
        Answer(callback, false, corvane::String::Empty());
        return;
    }
    // All state is set before Buy. An answer arriving during that call would find its callback and
    // record, and the flag it clears would not be set again afterwards.
    pendingCallback = callback;
    pendingPurchase = PurchaseRecord::New(productId, source);
    current = pendingPurchase;
    purchasing = true;
    // The handler is looked up by name and parameter count and the result is dereferenced
    // unchecked, so a rename of OnPurchaseResult must change this text and the class's
    // CORVANE_METHOD entry together.
    PurchaseManager::get_Instance()->Buy(
        productId, static_cast<PurchaseCompleted*>(System::MulticastDelegate::New(
                       corvane::ClassOf<PurchaseCompleted>(), this, *GetClass().FindMethod("OnPurchaseResult", 1))));
}

int32_t PurchaseFlow::GetPurchaseCount(PlayerProgress* progress)
{
    if (progress == nullptr || progress->get_KeyedValues() == nullptr)
        return 0;
    // A negative stored value is reported as 0: -1 gives 0, while 3 gives 3.
    return std::max(0, progress->get_KeyedValues()->GetOrDefault(kBuyerKey));
}

void PurchaseFlow::OnPurchaseResult(PurchaseResult* result)
{
    purchasing = false;
    // A null result counts as a failure; it still raises Finished and still answers the caller.
    const bool success = result != nullptr && result->m_Success;
    if (success)
    {
        // Counted before Succeeded is raised, so a handler that reads the count of this progress
        // already finds the purchase in it.
        Game::get_Progress()->get_KeyedValues()->Increment(kBuyerKey);
        if (Succeeded != nullptr)
            Succeeded->Invoke(pendingPurchase);
    }
    if (Finished != nullptr)
        Finished->Invoke(pendingPurchase);
    // A failed result may carry no product: its id is then the empty text.
    Product* product = result != nullptr ? result->m_Product : nullptr;
    // The definition is tested before get_Id is called; without a product or a definition the id
    // stays null and the answer carries the empty text.
    corvane::String* id = product != nullptr && product->get_definition() != nullptr ? product->get_Id() : nullptr;
    PurchaseFlowDone* done = pendingCallback;
    // Cleared before the answer: a callback may start the next purchase, and clearing afterwards
    // would wipe out the callback that purchase has just stored.
    pendingCallback = nullptr;
    Answer(done, success, id != nullptr ? id : corvane::String::Empty());
}

CORVANE_DEFINE_CLASS(PurchaseFlowDone, GameAssembly, "", "PurchaseFlowDone",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(bool, corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(PurchaseRecord, GameAssembly, "", "PurchaseRecord", corvane::kClassPublic,
                     CORVANE_FIELD(productId, corvane::kFieldPublic), CORVANE_FIELD(source, corvane::kFieldPublic),
                     CORVANE_FIELD(price, corvane::kFieldPublic), CORVANE_FIELD(currencyCode, corvane::kFieldPublic),
                     CORVANE_FIELD(extraText, corvane::kFieldPublic),
                     CORVANE_FIELD(isSubscription, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(PurchaseRecordHandler, GameAssembly, "", "PurchaseRecordHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(PurchaseRecord*)>("Invoke"))
CORVANE_DEFINE_CLASS(PurchaseFlow, GameAssembly, "", "PurchaseFlow", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(Succeeded, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Finished, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(current, corvane::kFieldPrivate),
                     CORVANE_FIELD(pendingCallback, corvane::kFieldPrivate),
                     CORVANE_FIELD(pendingPurchase, corvane::kFieldPrivate),
                     CORVANE_FIELD(purchasing, corvane::kFieldPrivate), CORVANE_METHOD(OnPurchaseResult))
