#pragma once

#include "Game/Model/Purchasing/Core/PurchaseInterfaces.h"
#include "Game/Model/Purchasing/Core/StoreModuleBase.h"
#include "Platform/Corvane/System/Decimal.h"
#include "Platform/Corvane/System/GenericDictionary.h"

#include <string>
#include <vector>

class ProductMetadata;

namespace kestrum::test
{
// One purchase the fake store made: kept until finished (unfinished ones in its state file), and
// afterwards kept as a receipt when the product is not consumable.
class FakeStoreTransaction : public corvane::Object
{
    CORVANE_CLASS(FakeStoreTransaction, corvane::Object)

    static FakeStoreTransaction* New(corvane::String* productId, corvane::String* transactionId,
                                     corvane::String* receipt, int32_t kind);

    corvane::String* productId = nullptr;
    corvane::String* transactionId = nullptr;
    corvane::String* receipt = nullptr;
    int32_t kind = 0;
};

// A store for the purchasing layer's tests that really keeps its purchases. It offers the products
// a test gives it (price, currency), answers every request on a later frame (Pump), gives each
// purchase a transaction id and a JSON receipt, keeps unfinished transactions and the receipts of
// finished non-consumables in a 0600 file, so that they come back at the next start, and replays
// the receipts on a restore. The outcome of each purchase is scripted; it never reports a
// purchase it did not make.
class FakeStore : public StoreBase, public IPurchaseStore
{
    CORVANE_CLASS(FakeStore, StoreBase)

public:
    enum class Outcome : int32_t
    {
        Succeed,
        Cancel,
        Decline,
        // Kept open in the store: reported as bought at the next start.
        Defer,
        // No answer at all.
        Silence,
    };

    // Reads what an earlier store of the same file kept.
    static FakeStore* New(const std::string& stateFile);

    void Offer(const char* storeSpecificId, const char* price, const char* currency);
    // The outcomes of the next purchases, in order; afterwards purchases succeed.
    void Script(std::initializer_list<Outcome> outcomes);
    // The next retrieval fails to set up with this kind instead.
    void FailSetup(SetupFailureKind kind);

    // One frame: delivers what was answered before it, in order. Answers made while delivering
    // wait for the next frame.
    void Pump();
    // Replays every kept receipt of a finished non-consumable as a purchase (on the next frame).
    void RestoreTransactions();

    // IPurchaseStore
    void Initialize(IStoreEvents* events) override;
    void RetrieveProducts(DefinitionList* definitions) override;
    void Purchase(ProductDefinition* definition, corvane::String* developerPayload) override;
    void FinishTransaction(ProductDefinition* definition, corvane::String* transactionId) override;

    // What the tests read.
    int32_t OpenCount();
    std::vector<std::string> FinishedIds();
    std::vector<std::string> Payloads();

    using TransactionList = System::Collections::Generic::List<FakeStoreTransaction*>;
    using MetadataMap = System::Collections::Generic::Dictionary<corvane::String*, ProductMetadata*>;
    using TextList = System::Collections::Generic::List<corvane::String*>;
    using OutcomeList = System::Collections::Generic::List<int32_t>;
    using AnswerList = System::Collections::Generic::List<corvane::Object*>;

    corvane::Object* m_Events = nullptr;
    corvane::String* m_StateFile = nullptr;
    MetadataMap* m_Offered = nullptr;
    TransactionList* m_Open = nullptr;
    TransactionList* m_Owned = nullptr;
    TextList* m_Finished = nullptr;
    TextList* m_Payloads = nullptr;
    OutcomeList* m_Outcomes = nullptr;
    AnswerList* m_Answers = nullptr;
    int32_t m_NextTransaction = 1;
    int32_t m_SetupFailure = -1;

private:
    IStoreEvents& Events();
    void Answer(corvane::Object* answer) { m_Answers->Add(answer); }
    void Load();
    void Save();
};

// A module that registers the store it is given under the name it is given.
class FakeStoreModule : public StoreModuleBase
{
    CORVANE_CLASS(FakeStoreModule, StoreModuleBase)

public:
    static FakeStoreModule* New(const char* storeName, corvane::Object* store);
    void Configure() override;

    corvane::String* m_StoreName = nullptr;
    corvane::Object* m_Store = nullptr;
};
}
