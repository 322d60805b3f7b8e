// The fallback store asking through its dialog: the texts and outcomes it offers, what each answer
// reports to the purchasing layer, one question at a time, and a dialog that is gone or cannot be
// built never leaving the asking operation without an end.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Purchasing/Core/ProductDefinition.h"
#include "Game/Model/Purchasing/Core/StoreRecords.h"
#include "Game/Views/Purchasing/Stores/FallbackStoreDialog.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Dropdown/Dropdown.h"
#include "UISystem/Dropdown/DropdownOption.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace fallback_dialog_tests
{
// What the store tells the purchasing layer, one line each.
class DialogStoreEvents : public corvane::Object, public IStoreEvents
{
    // Registers the recorder as a runtime class under its base; New below makes the object from
    // that registration, and the matching definition macro stands outside the namespace.
    CORVANE_CLASS(DialogStoreEvents, corvane::Object)

public:
    static DialogStoreEvents* New()
    {
        return static_cast<DialogStoreEvents*>(corvane::NewObject(corvane::ClassOf<DialogStoreEvents>()));
    }
    // There is no catalogue behind these events, so code reached from these tests has to manage
    // with null here.
    ProductCatalog* get_Catalog() override { return nullptr; }
    void OnStoreSetupFailed(SetupFailureKind kind) override
    {
        // The kind is written as its number, which lets a test compare it with a position in the
        // dropdown: option 2 gives "setup failed 1".
        s_Lines.push_back("setup failed " + std::to_string(static_cast<int>(kind)));
    }
    void OnProductsRetrieved(StoreProductList* records) override
    {
        s_Lines.push_back("retrieved " + std::to_string(records->get_Count()));
    }
    void OnPurchaseSucceeded(corvane::String* id, corvane::String*, corvane::String* transactionId) override
    {
        // Writes the id the store reports, which for the second product is "store.noads" and not
        // "noads". The unnamed middle argument is not noted, so no test here can see it.
        s_Lines.push_back("bought " + id->ToUtf8() + " " + transactionId->ToUtf8());
    }
    void OnPurchaseFailed(PurchaseFailureRecord* record) override
    {
        s_Lines.push_back("failed " + record->get_productId()->ToUtf8() + " " +
                          std::to_string(static_cast<int>(record->get_kind())));
    }
    // Static because the fixture makes the recorder inside Store() and keeps no pointer to it. The
    // lines therefore outlive a test and have to be cleared between tests.
    static inline std::vector<std::string> s_Lines;
};
}

CORVANE_DEFINE_CLASS(fallback_dialog_tests::DialogStoreEvents, GameAssembly, "Tests", "DialogStoreEvents",
                     corvane::kClassPublic)

namespace fallback_dialog_tests
{
using KestrumEngine::GameObject;

corvane::String* DialogTestText(const char* text)
{
    return corvane::String::New(text);
}

// The transaction id is new on each purchase, so only its form is checked: lower-case hex digits
// in groups of 8, 4, 4, 4 and 12. It is used with regex_match, so nothing may stand before or
// after the id.
const std::regex kBoughtWithGuid("bought store\\.noads [0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");

// Builds a dialog prefab by hand and a store over it. The tests then play the player by calling
// the store's click and option handlers directly, without any input events.
class FallbackStoreDialogTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        DialogStoreEvents::s_Lines.clear();
        // The names and nesting built from here on have to agree with the paths the dialog looks
        // its parts up by, such as kQuestionPath and kDropdownPath. Renaming or moving a part here
        // makes those lookups fail.
        m_Prefab = Child(nullptr, "Store Dialog Prefab");
        GameObject* panel = Child(m_Prefab, "Panel");
        Child(panel, "Question")->AddComponent<Text>();
        GameObject* ok = Child(panel, "OK Button");
        ok->AddComponent<Button>();
        Child(ok, "Label")->AddComponent<Text>();
        GameObject* cancel = Child(panel, "Cancel Button");
        cancel->AddComponent<Button>();
        Child(cancel, "Label")->AddComponent<Text>();
        Child(Child(panel, "Options"), "Dropdown")->AddComponent<Dropdown>();
        m_Definitions = DefinitionList::New();
        m_Definitions->Add(ProductDefinition::New(DialogTestText("gems"), ProductKind::Consumable));
        // The one product whose store id differs from its own id. The question shows "noads" while
        // the reported lines show "store.noads", so a mix-up of the two would be seen. Tests pick
        // products by position, so the order of the three matters.
        m_Definitions->Add(
            ProductDefinition::New(DialogTestText("noads"), DialogTestText("store.noads"), ProductKind::NonConsumable));
        m_Definitions->Add(ProductDefinition::New(DialogTestText("vip"), ProductKind::Subscription));
    }
    void TearDown() override
    {
        // The store is null in a test that never called Store(), and the instance is false when no
        // dialog was built or it is already destroyed.
        if (m_Store != nullptr && KestrumEngine::Object::op_Implicit(m_Store->m_Instance))
            KestrumEngine::Object::DestroyImmediate(m_Store->m_Instance);
        KestrumEngine::Object::DestroyImmediate(m_Prefab);
        // Cleared after the dialog is destroyed, because destroying one that still waits for an
        // answer reports a failed purchase, and that line must not reach the next test.
        DialogStoreEvents::s_Lines.clear();
        GameFixture::TearDown();
    }
    static GameObject* Child(GameObject* parent, const char* name)
    {
        GameObject* child = GameObject::New(DialogTestText(name));
        // With a null parent the object stays at the root of the scene, as the prefab does.
        if (parent != nullptr)
            child->get_transform()->SetParent(parent->get_transform());
        return child;
    }
    // Passing false for withPrefab leaves the store without anything to build its dialog from,
    // which is how the build failure is brought about.
    FallbackStoreDialog* Store(FallbackStoreUiMode mode, bool withPrefab = true)
    {
        m_Store = FallbackStoreDialog::New(mode);
        m_Store->Initialize(DialogStoreEvents::New());
        if (withPrefab)
            m_Store->m_Prefab = m_Prefab;
        return m_Store;
    }
    // Reads a label from the live scene, not from the prefab pointer. "(none)" means that no
    // object is at the path and "(null)" that its text is null. The object found must carry a
    // Text, since that is not checked.
    std::string Shown(const char* path)
    {
        GameObject* part = GameObject::Find(corvane::String::Concat(m_Store->m_PathPrefix, corvane::String::New(path)));
        if (!KestrumEngine::Object::op_Implicit(part))
            return "(none)";
        corvane::String* text = part->GetComponent<Text>()->get_text();
        return text != nullptr ? text->ToUtf8() : "(null)";
    }
    std::vector<std::string> Options()
    {
        std::vector<std::string> options;
        // Unlike Shown, this does not check that the object was found, so it may only be called
        // while a dialog with its dropdown is open.
        GameObject* part = GameObject::Find(
            corvane::String::Concat(m_Store->m_PathPrefix, corvane::String::New(FallbackStoreDialog::kDropdownPath)));
        for (DropdownOption* option : *part->GetComponent<Dropdown>()->get_options())
            options.push_back(option->get_text()->ToUtf8());
        return options;
    }

    GameObject* m_Prefab = nullptr;
    DefinitionList* m_Definitions = nullptr;
    FallbackStoreDialog* m_Store = nullptr;
};

TEST_F(FallbackStoreDialogTest, ConfirmOrCancelAsksBeforeEachPurchaseAndOneQuestionIsOpenAtATime)
{
    FallbackStoreDialog* store = Store(FallbackStoreUiMode::ConfirmOrCancel);
    store->RetrieveProducts(m_Definitions);
    EXPECT_EQ(DialogStoreEvents::s_Lines, std::vector<std::string>{"retrieved 3"}) << "only mode 2 asks to retrieve";
    DialogStoreEvents::s_Lines.clear();

    store->Purchase(m_Definitions->get_Item(1), nullptr);
    ASSERT_TRUE(store->IsShowingDialog());
    EXPECT_TRUE(DialogStoreEvents::s_Lines.empty()) << "nothing until answered";
    EXPECT_EQ(Shown(FallbackStoreDialog::kQuestionPath), "Do you want to buy noads?");
    EXPECT_EQ(Shown(FallbackStoreDialog::kOkLabelPath), "Buy");
    EXPECT_EQ(Shown(FallbackStoreDialog::kCancelLabelPath), "Cancel");

    // The first question is still open here. The second purchase neither waits for it nor replaces
    // it, which the cancel below shows by ending the noads purchase and not the gems one.
    store->Purchase(m_Definitions->get_Item(0), nullptr);
    ASSERT_EQ(DialogStoreEvents::s_Lines.size(), 1u);
    EXPECT_EQ(DialogStoreEvents::s_Lines[0].rfind("bought gems ", 0), 0u) << "a second purchase goes ahead at once";

    store->OnCancelClicked();
    ASSERT_EQ(DialogStoreEvents::s_Lines.size(), 2u);
    EXPECT_EQ(DialogStoreEvents::s_Lines[1], "failed store.noads 0");
    EXPECT_FALSE(store->IsShowingDialog());
    ASSERT_EQ(store->get_PurchasedIds()->get_Count(), 1) << "the consumable is not kept";

    // The cancelled question no longer counts as open, so the same product can be asked about
    // again, and OK now completes it.
    store->Purchase(m_Definitions->get_Item(1), nullptr);
    store->OnOkClicked();
    EXPECT_TRUE(std::regex_match(DialogStoreEvents::s_Lines.back(), kBoughtWithGuid))
        << DialogStoreEvents::s_Lines.back();
}

TEST_F(FallbackStoreDialogTest, ChooseOutcomeReportsTheOutcomeChosenInTheList)
{
    FallbackStoreDialog* store = Store(FallbackStoreUiMode::ChooseOutcome);
    store->RetrieveProducts(m_Definitions);
    ASSERT_TRUE(store->IsShowingDialog());
    EXPECT_EQ(Shown(FallbackStoreDialog::kQuestionPath), "Make these products available: gems, noads and more?");
    EXPECT_EQ(Shown(FallbackStoreDialog::kOkLabelPath), "OK");
    EXPECT_EQ(Options(),
              (std::vector<std::string>{"Success", "PurchasingUnavailable", "NoPurchasableProducts", "AppNotKnown"}));
    // Option 0 is success, so a failure's kind is its option less one: option 2,
    // NoPurchasableProducts, is reported as kind 1.
    store->OnOptionChanged(2);
    store->OnOkClicked();
    EXPECT_EQ(DialogStoreEvents::s_Lines, std::vector<std::string>{"setup failed 1"});

    // The same shift holds for purchases: options 3, 1 and 6 give kinds 2, 0 and 5. Seven options
    // are offered, so 6 is the last. A null expectation stands for success, whose line holds a new
    // id and is matched by pattern.
    const struct
    {
        int32_t option;
        const char* expected;
    } purchases[] = {
        {3, "failed store.noads 2"}, {1, "failed store.noads 0"}, {6, "failed store.noads 5"}, {0, nullptr}};
    for (const auto& c : purchases)
    {
        SCOPED_TRACE(c.option);
        DialogStoreEvents::s_Lines.clear();
        store->Purchase(m_Definitions->get_Item(1), nullptr);
        ASSERT_TRUE(store->IsShowingDialog());
        EXPECT_EQ(Shown(FallbackStoreDialog::kOkLabelPath), "OK");
        EXPECT_EQ(Options().size(), 7u);
        store->OnOptionChanged(c.option);
        store->OnOkClicked();
        ASSERT_EQ(DialogStoreEvents::s_Lines.size(), 1u);
        if (c.expected != nullptr)
        {
            EXPECT_EQ(DialogStoreEvents::s_Lines[0], c.expected);
        }
        else
            EXPECT_TRUE(std::regex_match(DialogStoreEvents::s_Lines[0], kBoughtWithGuid))
                << DialogStoreEvents::s_Lines[0];
    }
}

TEST_F(FallbackStoreDialogTest, TheRetrievalQuestionNamesAtMostTwoProducts)
{
    DefinitionList* definitions = DefinitionList::New();
    const char* expected[] = {"Make these products available: ?", "Make these products available: gems?",
                              "Make these products available: gems, noads?",
                              "Make these products available: gems, noads and more?"};
    // The question is checked before the next product is added, so round 0 sees an empty list and
    // round 3 all three. The last round adds nothing, because the fixture has no fourth
    // definition.
    for (int32_t count = 0; count <= 3; ++count)
    {
        EXPECT_EQ(FallbackStoreDialog::RetrievalQuestion(definitions)->ToUtf8(), expected[count]);
        if (count < 3)
            definitions->Add(m_Definitions->get_Item(count));
    }
}

TEST_F(FallbackStoreDialogTest, ADialogDestroyedBeforeItsAnswerEndsThePurchaseAsRefused)
{
    FallbackStoreDialog* store = Store(FallbackStoreUiMode::ConfirmOrCancel);
    store->Purchase(m_Definitions->get_Item(1), nullptr);
    ASSERT_TRUE(store->IsShowingDialog());
    // The destruction takes effect within this call, so the report can be checked at once without
    // running a frame. It has the same kind, 0, as a click on Cancel.
    KestrumEngine::Object::DestroyImmediate(store->m_Instance);
    EXPECT_FALSE(store->IsShowingDialog());
    EXPECT_EQ(DialogStoreEvents::s_Lines, std::vector<std::string>{"failed store.noads 0"});
    store->Purchase(m_Definitions->get_Item(1), nullptr);
    EXPECT_TRUE(store->IsShowingDialog()) << "the next purchase asks again";
}

TEST_F(FallbackStoreDialogTest, ADialogThatCannotBeBuiltIsLoggedAndThePurchaseGoesAheadAtOnce)
{
    // No prefab is set, so the question cannot be shown. The purchase then succeeds instead of
    // waiting for an answer that nobody could give, and the error is logged once.
    FallbackStoreDialog* store = Store(FallbackStoreUiMode::ConfirmOrCancel, false);
    store->Purchase(m_Definitions->get_Item(1), nullptr);
    EXPECT_FALSE(store->IsShowingDialog());
    ASSERT_EQ(DialogStoreEvents::s_Lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(DialogStoreEvents::s_Lines[0], kBoughtWithGuid)) << DialogStoreEvents::s_Lines[0];
    EXPECT_EQ(ErrorsContaining(FallbackStoreDialog::kBuildFailed), 1);
}
}
