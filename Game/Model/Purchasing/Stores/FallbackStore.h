#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"
#include "Game/Model/Purchasing/Core/StoreModuleBase.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"

// How the fallback store asks the person at the device: 0 never, 1 confirm or cancel each
// purchase, 2 choose each outcome (and whether products are delivered) from a list.
enum class FallbackStoreUiMode : int32_t
{
    None = 0,
    ConfirmOrCancel = 1,
    ChooseOutcome = 2,
};
CORVANE_DECLARE_ENUM(FallbackStoreUiMode)

// Takes (whether the answer is yes, the index of the failure reason chosen).
class FallbackDialogAnswered : public System::MulticastDelegate
{
    CORVANE_CLASS(FallbackDialogAnswered, System::MulticastDelegate)
    void Invoke(bool yes, int32_t reasonIndex);
};

class FallbackStore;

// What a retrieval or a purchase of the fallback store does once it is answered: products
// delivered or setup failed, purchase succeeded or failed.
class FallbackStoreAnswer : public corvane::Object
{
    CORVANE_CLASS(FallbackStoreAnswer, corvane::Object)

    void OnRetrievalAnswered(bool yes, int32_t reasonIndex);
    void OnPurchaseAnswered(bool yes, int32_t reasonIndex);

    FallbackStore* m_Store = nullptr;
    StoreProductList* m_Products = nullptr;
    ProductDefinition* m_Definition = nullptr;
};

// A store where the platform has none: products are invented from the catalogue (0.01 each) and
// every purchase succeeds at once, with a fresh GUID as transaction id, unless a dialog asks. The module names it in
// the log at start-up, as it grants everything.
class FallbackStore : public StoreBase, public IPurchaseStore
{
    CORVANE_CLASS(FallbackStore, StoreBase)

    using TextList = System::Collections::Generic::List<corvane::String*>;

    static constexpr char kPriceText[] = "$0.01";
    static constexpr char kTitlePrefix[] = "Fake title for ";
    static constexpr char kDescription[] = "Fake description";
    static constexpr char kCurrencyCode[] = "USD";
    static constexpr char kReceipt[] = "ThisIsFakeReceiptData";

    static FallbackStore* New();

    void Initialize(IStoreEvents* events) override;
    void RetrieveProducts(DefinitionList* definitions) override;
    void Purchase(ProductDefinition* definition, corvane::String* developerPayload) override;
    // Nothing to finish: the store keeps nothing open.
    void FinishTransaction(ProductDefinition* definition, corvane::String* transactionId) override;

    static constexpr int32_t kPurchaseDialog = 0;
    static constexpr int32_t kRetrievalDialog = 1;
    static constexpr char kFailureMessage[] = "The purchase was refused in the fallback store's dialog";
    // Asks about the model (a definition, or the definitions to retrieve) and answers through the
    // completion once asked; false when nothing is asked, and the caller goes ahead at once.
    virtual bool AskThroughDialog(corvane::Object* model, int32_t dialogKind, FallbackDialogAnswered* completion);

    // A catalogue id that retrieval leaves out; null for none.
    corvane::String* get_unavailableProductId() { return m_UnavailableProductId; }
    void set_unavailableProductId(corvane::String* id) { m_UnavailableProductId = id; }
    // Store-specific ids of the non-consumables bought.
    TextList* get_PurchasedIds() { return m_PurchasedIds; }

    IStoreEvents* Events();

    corvane::Object* m_Events = nullptr;
    TextList* m_PurchasedIds = nullptr;
    bool m_PurchaseStarted = false;
    corvane::String* m_UnavailableProductId = nullptr;
    FallbackStoreUiMode m_UiMode = FallbackStoreUiMode::None;
};
