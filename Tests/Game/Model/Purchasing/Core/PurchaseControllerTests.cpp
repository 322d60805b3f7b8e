/*
 * Runs a purchase controller against a fake store and checks three things side by side: what the
 * game's listener hears, which transactions the store is told to finish, and what the transaction
 * log holds. A test buys through the controller, or calls its store callbacks directly, and pumps
 * the store before reading the answers. Taking the listener's lines empties them, so each
 * expectation covers just what happened since the previous one. Restarts are played by launching
 * again over the same folder, which the store file and the log share.
 */
#include "Game/Model/Purchasing/Core/ListenerRelay.h"
#include "Game/Model/Purchasing/Core/Product.h"
#include "Game/Model/Purchasing/Core/ProductCatalog.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/ProductMetadata.h"
#include "Game/Model/Purchasing/Core/PurchaseAnalyticsReporter.h"
#include "Game/Model/Purchasing/Core/PurchaseCatalogBuilder.h"
#include "Game/Model/Purchasing/Core/PurchaseController.h"
#include "Game/Model/Purchasing/Core/PurchaseTransactionLog.h"
#include "Game/Model/Purchasing/Core/PurchasingEntry.h"
#include "Game/Model/Purchasing/Core/StoreNames.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "Tests/Support/FakeStore.h"
#include "Tests/Support/PurchaseListenerRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace PurchaseControllerTests
{
using kestrum::test::FakeStore;
using kestrum::test::FakeStoreModule;
using kestrum::test::PurchaseListenerRecorder;
using kestrum::test::PurchaseLogRecorder;
using testing::ElementsAre;
using testing::IsEmpty;
using Outcome = FakeStore::Outcome;

corvane::String* Text(const char* text)
{
    return text != nullptr ? corvane::String::New(text) : nullptr;
}

// A visible mark for null keeps it apart from an empty text in the comparisons.
std::string TextOf(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : "(null)";
}

// One launch of the game: a store over the kept state file, a controller over the kept
// transaction log, and the game's listener, wired as the game wires them.
class PurchaseControllerTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        Launch();
    }

    // A new start: what the store and the log kept comes back; the catalogue is declared again.
    void Launch(bool start = true)
    {
        // The folder belongs to the fixture and outlives a launch, while the store object,
        // listener, logger and builder are replaced. Anything set on the old listener, such as its
        // answer, has to be set again.
        m_Store = FakeStore::New(m_Folder.Path() + "/store.json");
        m_Store->Offer("gems", "0.99", "EUR");
        m_Store->Offer("noads", "2.49", "EUR");
        m_Listener = PurchaseListenerRecorder::New();
        m_Logger = PurchaseLogRecorder::NewLogger(&m_Log);
        m_Builder = PurchaseCatalogBuilder::Create(FakeStoreModule::New(StoreNames::kAppStore, m_Store),
                                                   corvane::Array<StoreModuleBase*>::New(0));
        // The store does not offer retired, so it is declared in the catalogue but never becomes
        // purchasable.
        m_Builder->AddProduct(Text("gems"), ProductKind::Consumable)
            ->AddProduct(Text("noads"), ProductKind::NonConsumable)
            ->AddProduct(Text("retired"), ProductKind::NonConsumable);
        // Passing false leaves room to change the builder, the store or the listener's answer
        // before the controller starts.
        if (start)
            StartController();
    }

    // The controller gets m_Store, while the relay gets the builder's binder, so a test that swaps
    // the store has to set both. The pump at the end brings in the store's answers, so the set-up
    // is decided when this returns.
    void StartController()
    {
        m_TransactionLog = PurchaseTransactionLog::New(m_Logger, Text(m_Folder.Path().c_str()));
        m_Controller = PurchaseController::New(m_TransactionLog, m_Logger, m_Store, Text(StoreNames::kAppStore));
        m_Controller->Start(ListenerRelay::New(PurchaseAnalyticsReporter::New(TransactionReporter::New()), m_Listener,
                                               m_Builder->get_Binder(), m_Logger),
                            m_Builder->get_Products());
        m_Store->Pump();
    }

    Product* Find(const char* id) { return m_Controller->get_Catalog()->WithId(Text(id)); }

    void Buy(const char* id)
    {
        m_Controller->BuyProduct(Find(id));
        m_Store->Pump();
    }

    // Hand-made records let a test play a retrieval by calling OnProductsRetrieved itself, without
    // the store.
    StoreProductList* Records(std::initializer_list<StoreProductRecord*> records)
    {
        StoreProductList* list = StoreProductList::New();
        for (StoreProductRecord* record : records)
            list->Add(record);
        return list;
    }

    kestrum::test::TemporaryFolder m_Folder;
    FakeStore* m_Store = nullptr;
    PurchaseListenerRecorder* m_Listener = nullptr;
    PurchaseLogRecorder* m_Log = nullptr;
    KestrumEngine::Logger* m_Logger = nullptr;
    PurchaseCatalogBuilder* m_Builder = nullptr;
    PurchaseTransactionLog* m_TransactionLog = nullptr;
    PurchaseController* m_Controller = nullptr;
};

TEST_F(PurchaseControllerTest, ReadyOnceWithThePurchasableProductsAndTheOthersLogged)
{
    EXPECT_THAT(m_Listener->Take(), ElementsAre("ready"));
    // The cast turns the controller into the interface pointer that the listener was given, so
    // that both sides compare as the same type.
    EXPECT_EQ(m_Listener->Control(), static_cast<IPurchaseControl*>(m_Controller));
    EXPECT_TRUE(Find("gems")->get_purchasable());
    EXPECT_FALSE(Find("retired")->get_purchasable());
    EXPECT_EQ(TextOf(Find("gems")->get_metadata()->get_isoCurrencyCode()), "EUR");
    EXPECT_TRUE(m_Log->Holds("retired (retired)"));
    m_Controller->OnProductsRetrieved(Records({StoreProductRecord::New(Text("gems"), ProductMetadata::New())}));
    EXPECT_THAT(m_Listener->Take(), IsEmpty()) << "a later retrieval only updates the products";
    // The record's metadata replaces the old one as a whole: it is blank, so the currency code
    // goes from EUR to null.
    EXPECT_EQ(Find("gems")->get_metadata()->get_isoCurrencyCode(), nullptr);
}

TEST_F(PurchaseControllerTest, NoPurchasableProductFailsTheSetUpOnceAndReadinessStaysDecided)
{
    Launch(false);
    // This builder replaces the one filled by Launch and declares no products.
    m_Builder = PurchaseCatalogBuilder::Create(FakeStoreModule::New(StoreNames::kAppStore, m_Store),
                                               corvane::Array<StoreModuleBase*>::New(0));
    StartController();
    EXPECT_THAT(m_Listener->Take(), ElementsAre("setup failed 1")) << "an empty catalogue";
    // Ready tells that the set-up has been decided, not that it went well, so it is true after a
    // failure too.
    EXPECT_TRUE(m_Controller->get_Ready());

    Launch(false);
    m_Builder->AddProduct(Text("unsold"), ProductKind::Consumable);
    // A store over a fresh file, with no Offer call, has nothing to sell, so all four declared
    // products stay unpurchasable.
    m_Store = FakeStore::New(m_Folder.Path() + "/other.json");
    m_Builder->get_Binder()->set_Store(m_Store);
    StartController();
    EXPECT_THAT(m_Listener->Take(), ElementsAre("setup failed 1"));
    m_Controller->OnProductsRetrieved(Records({StoreProductRecord::New(Text("gems"), ProductMetadata::New())}));
    EXPECT_THAT(m_Listener->Take(), IsEmpty()) << "no OnReady after the decision";
    // The late retrieval still updates the product, although the listener hears nothing of it.
    EXPECT_TRUE(Find("gems")->get_purchasable());
    m_Controller->OnStoreSetupFailed(SetupFailureKind::AppNotKnown);
    EXPECT_THAT(m_Listener->Take(), ElementsAre("setup failed 2")) << "a store's own failure passes at any time";
}

TEST_F(PurchaseControllerTest, ABoughtProductIsDeliveredRecordedAndFinished)
{
    m_Listener->Take();
    Buy("gems");
    // With the listener's default answer the controller completes the purchase by itself: T1 is
    // recorded and finished without a call to ConfirmPurchase.
    EXPECT_THAT(m_Listener->Take(), ElementsAre("purchase gems T1"));
    EXPECT_THAT(m_Store->Payloads(), ElementsAre("")) << "the payload is empty, never null";
    EXPECT_THAT(m_Store->FinishedIds(), ElementsAre("T1"));
    EXPECT_TRUE(m_TransactionLog->HasRecordOf(Text("T1")));
    EXPECT_EQ(m_Store->OpenCount(), 0);
    // The receipt is a JSON envelope around the store's own receipt. That one is JSON as well, so
    // its quotes appear escaped inside Payload.
    EXPECT_EQ(TextOf(Find("gems")->get_receipt()),
              R"({"Store":"AppStore","TransactionID":"T1","Payload":"{\"product\":\"gems\",\"transaction\":\"T1\"}"})");
}

TEST_F(PurchaseControllerTest, FailuresReachTheGameOnlyForKnownProducts)
{
    m_Listener->Take();
    // The refusal arrives within the call, so no pump is needed before reading it.
    m_Controller->BuyProduct(Find("retired"));
    EXPECT_THAT(m_Listener->Take(), ElementsAre("failed retired 2"));
    EXPECT_THAT(m_Store->Payloads(), IsEmpty()) << "the store is not asked";
    // A null product is dropped quietly: the store is not asked, and the listener lines taken
    // below hold no entry for it.
    m_Controller->BuyProduct(nullptr);
    EXPECT_THAT(m_Store->Payloads(), IsEmpty());
    // Outcomes are used up in the order of the purchases: gems is cancelled and gives 3, noads is
    // declined and gives 4.
    m_Store->Script({Outcome::Cancel, Outcome::Decline});
    Buy("gems");
    m_Controller->BuyProduct(Find("noads"), Text("order-7"));
    m_Store->Pump();
    EXPECT_THAT(m_Listener->Take(), ElementsAre("failed gems 3", "failed noads 4"));
    EXPECT_THAT(m_Store->Payloads(), ElementsAre("", "order-7"));
    // No product in the catalogue has this id, so the failure ends in the log and not at the
    // listener.
    m_Controller->OnPurchaseFailed(
        PurchaseFailureRecord::New(Text("elsewhere"), PurchaseFailureKind::Unknown, nullptr));
    EXPECT_THAT(m_Listener->Take(), IsEmpty());
    EXPECT_TRUE(m_Log->Holds("elsewhere"));
}

TEST_F(PurchaseControllerTest, APendingPurchaseComesBackUntilConfirmedAndNeverAfter)
{
    // The lines of the first launch are not taken here, which is why ready comes before the
    // purchase below.
    m_Listener->m_Answer = PurchaseHandling::Pending;
    Buy("noads");
    EXPECT_THAT(m_Listener->Take(), ElementsAre("ready", "purchase noads T1"));
    EXPECT_THAT(m_Store->FinishedIds(), IsEmpty());
    // While the answer is pending nothing is recorded or finished, so the store keeps T1 open for
    // the next launch.
    EXPECT_FALSE(m_TransactionLog->HasRecordOf(Text("T1")));

    Launch(false);
    // The new listener needs its answer before the start, because T1 is delivered again during the
    // pump inside StartController.
    m_Listener->m_Answer = PurchaseHandling::Pending;
    StartController();
    EXPECT_THAT(m_Listener->Take(), ElementsAre("ready", "purchase noads T1")) << "re-delivered at the next start";
    EXPECT_THAT(m_Store->FinishedIds(), IsEmpty());
    // Confirming does what an immediate completion does: the transaction is recorded and the store
    // is told to finish it.
    m_Controller->ConfirmPurchase(m_Listener->m_LastPurchase);
    EXPECT_THAT(m_Store->FinishedIds(), ElementsAre("T1"));
    EXPECT_TRUE(m_TransactionLog->HasRecordOf(Text("T1")));

    Launch();
    EXPECT_THAT(m_Listener->Take(), ElementsAre("ready"));
    EXPECT_EQ(m_Store->OpenCount(), 0);
}

TEST_F(PurchaseControllerTest, ARecordedTransactionIsFinishedOnEveryRetrievalWithoutDelivery)
{
    // A crash after the record was written and before the store was told to finish.
    m_Listener->m_Answer = PurchaseHandling::Pending;
    Buy("noads");
    // The pending answer left T1 open in the store; recording it by hand puts the log ahead. The
    // next launch finds T1 in the log, skips the listener and just finishes it.
    m_TransactionLog->Record(Text("T1"));

    Launch();
    EXPECT_THAT(m_Listener->Take(), ElementsAre("ready"));
    EXPECT_THAT(m_Store->FinishedIds(), ElementsAre("T1"));
    // A record that carries the same transaction id again is finished again, which gives the
    // second T1.
    m_Controller->OnProductsRetrieved(
        Records({StoreProductRecord::New(Text("noads"), ProductMetadata::New(), Text("r"), Text("T1"))}));
    EXPECT_THAT(m_Store->FinishedIds(), ElementsAre("T1", "T1"));
    EXPECT_THAT(m_Listener->Take(), IsEmpty());
    EXPECT_TRUE(m_Log->Holds("...T1")) << "the duplicate is logged by the end of its id";
}

TEST_F(PurchaseControllerTest, RestoredPurchasesAlreadyTakenAreFinishedNotDeliveredAgain)
{
    Buy("noads");
    m_Listener->Take();
    // The purchase was recorded as T1 when it was bought. The restored one has the same id, so it
    // counts as a duplicate: finished a second time, with no line for the listener.
    m_Store->RestoreTransactions();
    m_Store->Pump();
    EXPECT_THAT(m_Listener->Take(), IsEmpty());
    EXPECT_THAT(m_Store->FinishedIds(), ElementsAre("T1", "T1"));
}

TEST_F(PurchaseControllerTest, ADeferredPurchaseArrivesAtTheNextStartAndASilentOneNever)
{
    m_Listener->Take();
    m_Store->Script({Outcome::Defer, Outcome::Silence});
    Buy("noads");
    Buy("gems");
    EXPECT_THAT(m_Listener->Take(), IsEmpty());
    // The struct keyword is needed because stat is also the name of the function called below.
    struct stat status
    {
    };
    ASSERT_EQ(stat((m_Folder.Path() + "/store.json").c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions; 0600 lets the owner alone read
    // and write.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "the store keeps its purchases private";

    Launch();
    // Only the deferred noads comes back, as T1. The silent gems leaves neither a delivery nor an
    // open transaction behind.
    EXPECT_THAT(m_Listener->Take(), ElementsAre("ready", "purchase noads T1"));
    EXPECT_THAT(m_Store->FinishedIds(), ElementsAre("T1"));
    EXPECT_EQ(m_Store->OpenCount(), 0);
}

TEST_F(PurchaseControllerTest, ARetrievalWithoutAReceiptKeepsTheOldOneButTakesTheTransactionId)
{
    m_Listener->m_Answer = PurchaseHandling::Pending;
    Buy("gems");
    corvane::String* kept = Find("gems")->get_receipt();
    // The first record has an empty receipt but a new transaction id; the second names a product
    // that the catalogue lacks, which is logged and does not stop the call.
    m_Controller->OnProductsRetrieved(
        Records({StoreProductRecord::New(Text("gems"), ProductMetadata::New(), Text(""), Text("T9")),
                 StoreProductRecord::New(Text("unknown"), ProductMetadata::New())}));
    // Compared by pointer: the old receipt object is still in place, while the transaction id has
    // moved from T1 to T9.
    EXPECT_EQ(Find("gems")->get_receipt(), kept);
    EXPECT_EQ(TextOf(Find("gems")->get_transactionId()), "T9");
    EXPECT_TRUE(m_Log->Holds("unknown"));
}

TEST_F(PurchaseControllerTest, APurchaseOfAnUnknownIdIsDeliveredOnItsOwn)
{
    m_Listener->Take();
    m_Controller->OnPurchaseSucceeded(Text("legacy"), Text("data"), Text("X1"));
    EXPECT_THAT(m_Listener->Take(), ElementsAre("purchase legacy X1"));
    // The delivered product was made for this purchase: its id doubles as store id and its kind is
    // NonConsumable.
    ProductDefinition* definition = m_Listener->m_LastPurchase->get_definition();
    EXPECT_EQ(TextOf(definition->get_storeSpecificId()), "legacy");
    EXPECT_EQ(definition->get_type(), ProductKind::NonConsumable);
    // The stand-alone product does not join the catalogue, which keeps its three declared entries,
    // yet its transaction is finished like any other.
    EXPECT_EQ(m_Controller->get_Catalog()->WithId(Text("legacy")), nullptr);
    EXPECT_EQ(m_Controller->get_Catalog()->get_all()->GetLength(), 3u);
    EXPECT_THAT(m_Store->FinishedIds(), ElementsAre("X1"));
}

TEST_F(PurchaseControllerTest, NullReceiptAndIdGiveAnEnvelopeOfEmptyTextsAndAreDelivered)
{
    m_Listener->Take();
    m_Controller->OnPurchaseSucceeded(Text("gems"), nullptr, nullptr);
    // The product's own transaction id stays null, as this line shows, while the envelope below
    // has empty texts in place of both nulls.
    EXPECT_THAT(m_Listener->Take(), ElementsAre("purchase gems (null)"));
    EXPECT_EQ(TextOf(Find("gems")->get_receipt()), R"({"Store":"AppStore","TransactionID":"","Payload":""})");
}

TEST_F(PurchaseControllerTest, TheGameEntryWiresTheBinderStoreAndHandsOverTheExtensions)
{
    // This launch starts no controller, and m_Controller still points to the one from SetUp. The
    // test therefore reaches the new controller through the listener's Control.
    Launch(false);
    PurchasingEntry::Initialize(m_Listener, m_Builder, m_Logger, Text(m_Folder.Path().c_str()),
                                TransactionReporter::New());
    m_Store->Pump();
    EXPECT_THAT(m_Listener->Take(), ElementsAre("ready"));
    EXPECT_EQ(m_Listener->m_Extensions, m_Builder->get_Binder());
    ProductMetadata* extension = ProductMetadata::New();
    // Registered after the set-up and still found, because the listener holds the binder itself
    // and not a snapshot of it.
    m_Builder->get_Binder()->RegisterExtension(System::Type::From(corvane::ClassOf<ProductMetadata>()), extension);
    EXPECT_EQ(dynamic_cast<IExtensionSource*>(m_Listener->m_Extensions)->GetExtension<ProductMetadata>(), extension);
    m_Listener->Control()->BuyProduct(m_Listener->Control()->get_Catalog()->WithId(Text("gems")));
    m_Store->Pump();
    EXPECT_THAT(m_Listener->Take(), ElementsAre("purchase gems T1"));
    // A separate log over the same folder finds T1, so Initialize keeps its records under the
    // folder it was given.
    EXPECT_TRUE(PurchaseTransactionLog::New(m_Logger, Text(m_Folder.Path().c_str()))->HasRecordOf(Text("T1")));

    // A binder without a store cannot be started and makes Initialize raise.
    PurchaseCatalogBuilder* storeless = PurchaseCatalogBuilder::New(StoreModuleBinder::New());
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] {
                  PurchasingEntry::Initialize(m_Listener, storeless, m_Logger, Text(m_Folder.Path().c_str()),
                                              TransactionReporter::New());
              }),
              "InvalidOperationException");
}
}
