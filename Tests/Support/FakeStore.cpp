/*
 * Plays a purchasing store whose requests are queued as answers and delivered to the event
 * receiver by Pump. Purchase puts a transaction in the open list, and FinishTransaction takes it
 * out and may move it to the owned list. Both lists and the transaction counter are saved on each
 * such change and read back by New, which is how a purchase survives a restart. Offers, scripted
 * outcomes, payloads and undelivered answers live in memory only. Initialize must come before a
 * Pump that has something to deliver.
 */
#include "Tests/Support/FakeStore.h"

#include "Assets/Plugins/iOS/StoreJson.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Core/StoreModuleBinder.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrum::test
{
namespace
{
using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
using ValueList = System::Collections::Generic::List<corvane::Object*>;

corvane::String* Text(const std::string& text)
{
    return corvane::String::New(text.data(), text.size());
}

// Numbers are boxed as double, the form that NumberOf unboxes when the state is read back.
corvane::Object* Number(double value)
{
    return corvane::Box(corvane::ClassOf<double>(), &value);
}

// A missing key leaves the result null, which the readers below take as an absent value.
corvane::Object* Member(ValueMap* members, const char* key)
{
    corvane::Object* found = nullptr;
    members->TryGetValue(Text(key), &found);
    return found;
}

// A value that is present must be a boxed double; an absent one counts as 0.
double NumberOf(corvane::Object* value)
{
    return value != nullptr ? *static_cast<double*>(corvane::Unbox(value)) : 0;
}

// The keys written here are the ones ReadInto looks up, so a change to either needs the same
// change in the other.
ValueMap* Written(FakeStoreTransaction* transaction)
{
    ValueMap* members = ValueMap::New();
    members->Add(Text("product"), transaction->productId);
    members->Add(Text("transaction"), transaction->transactionId);
    members->Add(Text("receipt"), transaction->receipt);
    members->Add(Text("kind"), Number(transaction->kind));
    return members;
}

void ReadInto(corvane::Object* list, FakeStore::TransactionList* into)
{
    // An absent or differently typed entry adds nothing, so the target list stays as it was.
    auto* items = KestrumEngine::SoftCast<ValueList>(list);
    if (items == nullptr)
        return;
    for (corvane::Object* item : *items)
    {
        auto* members = KestrumEngine::StrictCast<ValueMap>(item);
        into->Add(FakeStoreTransaction::New(KestrumEngine::StrictCast<corvane::String>(Member(members, "product")),
                                            KestrumEngine::StrictCast<corvane::String>(Member(members, "transaction")),
                                            KestrumEngine::StrictCast<corvane::String>(Member(members, "receipt")),
                                            static_cast<int32_t>(NumberOf(Member(members, "kind")))));
    }
}

std::vector<std::string> TextsOf(FakeStore::TextList* list)
{
    std::vector<std::string> texts;
    for (corvane::String* text : *list)
        texts.push_back(text != nullptr ? text->ToUtf8() : "(null)");
    return texts;
}
}

FakeStoreTransaction* FakeStoreTransaction::New(corvane::String* productId, corvane::String* transactionId,
                                                corvane::String* receipt, int32_t kind)
{
    auto* made = static_cast<FakeStoreTransaction*>(corvane::NewObject(corvane::ClassOf<FakeStoreTransaction>()));
    made->productId = productId;
    made->transactionId = transactionId;
    made->receipt = receipt;
    made->kind = kind;
    return made;
}

// The lists are created before Load, which adds the saved transactions to them.
FakeStore* FakeStore::New(const std::string& stateFile)
{
    auto* made = static_cast<FakeStore*>(corvane::NewObject(corvane::ClassOf<FakeStore>()));
    made->m_StateFile = Text(stateFile);
    made->m_Offered = MetadataMap::New();
    made->m_Open = TransactionList::New();
    made->m_Owned = TransactionList::New();
    made->m_Finished = TextList::New();
    made->m_Payloads = TextList::New();
    made->m_Outcomes = OutcomeList::New();
    made->m_Answers = AnswerList::New();
    made->Load();
    return made;
}

// The price is given as text and used twice. "1.99" with "EUR" is shown as "1.99 EUR" and also
// parsed to the decimal 1.99, so it must be text that Decimal::Parse accepts. Offering the same ID
// again replaces the earlier metadata.
void FakeStore::Offer(const char* storeSpecificId, const char* price, const char* currency)
{
    const std::string shown = std::string(price) + " " + currency;
    m_Offered->set_Item(Text(storeSpecificId),
                        ProductMetadata::New(Text(shown), Text(storeSpecificId), Text(""), Text(currency),
                                             System::Decimal::Parse(Text(price))));
}

// Outcomes are appended, so a second call extends the queue and does not replace what is still
// waiting.
void FakeStore::Script(std::initializer_list<Outcome> outcomes)
{
    for (Outcome outcome : outcomes)
        m_Outcomes->Add(static_cast<int32_t>(outcome));
}

void FakeStore::FailSetup(SetupFailureKind kind)
{
    // Kept as a number so that -1 can mean that no failure is waiting. A second call before the
    // next retrieval replaces the first.
    m_SetupFailure = static_cast<int32_t>(kind);
}

IStoreEvents& FakeStore::Events()
{
    // The receiver is stored as a plain object and cast back to its interface at each use;
    // Initialize must have set it.
    return corvane::Required(dynamic_cast<IStoreEvents*>(m_Events));
}

void FakeStore::Initialize(IStoreEvents* events)
{
    m_Events = OwnerOf(events);
}

void FakeStore::RetrieveProducts(DefinitionList* definitions)
{
    if (m_SetupFailure >= 0)
    {
        const auto kind = static_cast<SetupFailureKind>(m_SetupFailure);
        // Cleared before answering, so the failure strikes once and a repeated retrieval gets its
        // products.
        m_SetupFailure = -1;
        Answer(corvane::Box(corvane::ClassOf<SetupFailureKind>(), &kind));
        return;
    }
    StoreProductList* records = StoreProductList::New();
    for (ProductDefinition* definition : *definitions)
    {
        ProductMetadata* metadata = nullptr;
        // A product that was not offered is left out of the answer without an error. If none was
        // offered, an empty list is still answered.
        if (!m_Offered->TryGetValue(definition->get_storeSpecificId(), &metadata))
            continue;
        StoreProductRecord* record = StoreProductRecord::New(definition->get_storeSpecificId(), metadata);
        // A product's open purchase comes back with it, as a platform store reports it.
        for (FakeStoreTransaction* open : *m_Open)
        {
            // The loop runs through all open purchases, so when a product has several, the receipt
            // and ID of the latest one are reported.
            if (corvane::String::op_Equality(open->productId, definition->get_storeSpecificId()))
            {
                record->set_receipt(open->receipt);
                record->set_transactionId(open->transactionId);
            }
        }
        records->Add(record);
    }
    Answer(records);
}

// Settles the result at once but leaves its delivery to Pump. The payload is recorded and one
// scripted outcome used up before the product is looked at. With Cancel and Succeed scripted,
// buying a product that is not offered fails as unavailable and uses up Cancel, so the next
// purchase succeeds.
void FakeStore::Purchase(ProductDefinition* definition, corvane::String* developerPayload)
{
    m_Payloads->Add(developerPayload);
    Outcome outcome = Outcome::Succeed;
    if (m_Outcomes->get_Count() > 0)
    {
        outcome = static_cast<Outcome>(m_Outcomes->get_Item(0));
        m_Outcomes->RemoveAt(0);
    }
    corvane::String* productId = definition->get_storeSpecificId();
    if (!m_Offered->ContainsKey(productId))
    {
        Answer(PurchaseFailureRecord::New(productId, PurchaseFailureKind::ItemUnavailable, Text("not offered")));
        return;
    }
    switch (outcome)
    {
    case Outcome::Cancel:
        Answer(PurchaseFailureRecord::New(productId, PurchaseFailureKind::UserCancelled, Text("cancelled")));
        return;
    case Outcome::Decline:
        Answer(PurchaseFailureRecord::New(productId, PurchaseFailureKind::PaymentDeclined, Text("declined")));
        return;
    // Leaves no transaction and no answer; the recorded payload is the one trace of the request.
    case Outcome::Silence: return;
    case Outcome::Succeed:
    case Outcome::Defer: break;
    }
    // IDs run "T1", "T2" and so on. The counter moves only for purchases that are really made, so
    // a cancelled one leaves no gap.
    const std::string transactionId = "T" + std::to_string(m_NextTransaction++);
    ValueMap* receipt = ValueMap::New();
    receipt->Add(Text("product"), productId);
    receipt->Add(Text("transaction"), Text(transactionId));
    FakeStoreTransaction* made = FakeStoreTransaction::New(
        productId, Text(transactionId), StoreJson::Serialize(receipt), static_cast<int32_t>(definition->get_type()));
    m_Open->Add(made);
    // Saved before the answer is queued, so a store dropped before the next Pump still finds the
    // purchase open when it is created again.
    Save();
    // A deferred purchase is open and saved but gets no answer here; it shows up as the receipt of
    // its product in a later RetrieveProducts.
    if (outcome == Outcome::Succeed)
        Answer(made);
}

// Matches by transaction ID alone and ignores the definition. The ID is recorded even if no open
// transaction has it, so repeated or unknown finishes are visible in FinishedIds while the lists
// and the state file stay unchanged.
void FakeStore::FinishTransaction(ProductDefinition*, corvane::String* transactionId)
{
    m_Finished->Add(transactionId);
    for (int32_t i = 0; i < m_Open->get_Count(); ++i)
    {
        FakeStoreTransaction* open = m_Open->get_Item(i);
        if (!corvane::String::op_Equality(open->transactionId, transactionId))
            continue;
        m_Open->RemoveAt(i);
        // The kind was stored at purchase time, so it is right after a restart as well. A
        // consumable is forgotten here and can be bought again without a trace of this one.
        if (open->kind != static_cast<int32_t>(ProductKind::Consumable))
            m_Owned->Add(open);
        Save();
        // Leaving at once keeps the loop from going on over a list that has just lost an element.
        return;
    }
}

void FakeStore::RestoreTransactions()
{
    for (FakeStoreTransaction* owned : *m_Owned)
    {
        // The owned list holds whatever is not consumable, so other kinds are filtered out here. A
        // restored purchase keeps its original transaction ID and receipt.
        if (owned->kind == static_cast<int32_t>(ProductKind::NonConsumable))
            Answer(owned);
    }
}

void FakeStore::Pump()
{
    // The queue is swapped for a fresh one first. A receiver that starts a purchase from inside a
    // callback therefore adds to the new list and not to the one being walked.
    AnswerList* due = m_Answers;
    m_Answers = AnswerList::New();
    for (corvane::Object* answer : *due)
    {
        // The type of the queued object selects the event. What matches none of the three classes
        // is the boxed SetupFailureKind from RetrieveProducts, so a new kind of answer needs its
        // own branch before the last one.
        if (auto* records = KestrumEngine::SoftCast<StoreProductList>(answer))
            Events().OnProductsRetrieved(records);
        else if (auto* bought = KestrumEngine::SoftCast<FakeStoreTransaction>(answer))
            Events().OnPurchaseSucceeded(bought->productId, bought->receipt, bought->transactionId);
        else if (auto* failure = KestrumEngine::SoftCast<PurchaseFailureRecord>(answer))
            Events().OnPurchaseFailed(failure);
        else
            Events().OnStoreSetupFailed(*static_cast<SetupFailureKind*>(corvane::Unbox(answer)));
    }
}

int32_t FakeStore::OpenCount()
{
    return m_Open->get_Count();
}

std::vector<std::string> FakeStore::FinishedIds()
{
    return TextsOf(m_Finished);
}

std::vector<std::string> FakeStore::Payloads()
{
    return TextsOf(m_Payloads);
}

void FakeStore::Load()
{
    std::ifstream file(m_StateFile->ToUtf8());
    // No file means a first start: the lists stay empty and numbering begins at 1.
    if (!file)
        return;
    std::stringstream text;
    text << file.rdbuf();
    auto* state = KestrumEngine::SoftCast<ValueMap>(StoreJson::Deserialize(Text(text.str())));
    if (state == nullptr)
    {
        // Refused whole, never half read: a store that lost its open purchases would be a fault.
        ADD_FAILURE() << "the fake store's state file is malformed: " << m_StateFile->ToUtf8();
        return;
    }
    // Numbering goes on where the earlier store stopped, so a new purchase does not get the ID of
    // one that is still open or owned.
    m_NextTransaction = static_cast<int32_t>(NumberOf(Member(state, "next")));
    ReadInto(Member(state, "open"), m_Open);
    ReadInto(Member(state, "owned"), m_Owned);
}

// Written whole and renamed into place, readable by its owner only.
void FakeStore::Save()
{
    ValueMap* state = ValueMap::New();
    state->Add(Text("next"), Number(m_NextTransaction));
    ValueList* openList = ValueList::New();
    for (FakeStoreTransaction* transaction : *m_Open)
        openList->Add(Written(transaction));
    ValueList* ownedList = ValueList::New();
    for (FakeStoreTransaction* transaction : *m_Owned)
        ownedList->Add(Written(transaction));
    state->Add(Text("open"), openList);
    state->Add(Text("owned"), ownedList);
    const std::string text = StoreJson::Serialize(state)->ToUtf8();
    const std::string path = m_StateFile->ToUtf8();
    const std::string temporary = path + ".new";
    // The temporary file sits beside the real one, so the rename stays within one directory and
    // replaces the old state in a single step. O_TRUNC clears what an interrupted save may have
    // left behind.
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0)
        ADD_FAILURE() << "the fake store cannot write " << temporary;
    // ADD_FAILURE marks the test as failed but lets it run on, so the return is still needed.
    if (descriptor < 0)
        return;
    // A short write counts as a failure. The fsync comes before the rename so that the final name
    // does not point at data that has not reached the disk.
    const bool written =
        write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(descriptor) == 0;
    close(descriptor);
    // If writing fails, the rename is skipped and the previous state file stays in place.
    if (!written || rename(temporary.c_str(), path.c_str()) != 0)
        ADD_FAILURE() << "the fake store could not keep its state in " << path;
}

FakeStoreModule* FakeStoreModule::New(const char* storeName, corvane::Object* store)
{
    auto* made = static_cast<FakeStoreModule*>(corvane::NewObject(corvane::ClassOf<FakeStoreModule>()));
    made->m_StoreName = Text(storeName);
    made->m_Store = store;
    return made;
}

// Passes on the name and store given to New; nothing is registered until this runs.
void FakeStoreModule::Configure()
{
    RegisterStore(m_StoreName, m_Store);
}
}

// These lists name the same fields as the class declarations in the header, and the two must be
// kept in step when a field is added or renamed.
CORVANE_DEFINE_CLASS(kestrum::test::FakeStoreTransaction, GameAssembly, "Tests", "FakeStoreTransaction",
                     corvane::kClassPublic, CORVANE_FIELD(productId, corvane::kFieldPublic),
                     CORVANE_FIELD(transactionId, corvane::kFieldPublic), CORVANE_FIELD(receipt, corvane::kFieldPublic),
                     CORVANE_FIELD(kind, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(kestrum::test::FakeStore, GameAssembly, "Tests", "FakeStore", corvane::kClassPublic,
                     CORVANE_FIELD(m_Events, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_StateFile, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Offered, corvane::kFieldPrivate), CORVANE_FIELD(m_Open, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Owned, corvane::kFieldPrivate), CORVANE_FIELD(m_Finished, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Payloads, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Outcomes, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_Answers, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_NextTransaction, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_SetupFailure, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(kestrum::test::FakeStoreModule, GameAssembly, "Tests", "FakeStoreModule", corvane::kClassPublic,
                     CORVANE_FIELD(m_StoreName, corvane::kFieldPrivate), CORVANE_FIELD(m_Store, corvane::kFieldPrivate))
