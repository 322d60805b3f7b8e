/*
 * Runs each test twice, once for LocalizedText and once for LocalizedTextMesh, through one typed
 * fixture. A test installs a small text table in Localization, makes a label on a fresh object,
 * changes its key, its case or the language, and compares what the label's text component then
 * shows. The table and the LanguageChanged event are static, so the fixture forgets them before
 * and after each test. Start runs only when the fixture's loop runs a frame, which lets a test
 * look at a label before and after it.
 */
#include "Game/Model/Presentation/Localization.h"
#include "Game/Views/Scenes/Views/LocalizedText.h"
#include "Platform/Corvane/String.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Text/TextMesh.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace localized_text_tests
{
using KestrumEngine::GameObject;

corvane::String* LabelStr(const char* text)
{
    return corvane::String::New(text);
}

// What a label's own text component shows, for the UI text and for the text mesh.
std::string LabelShown(LocalizedText* label)
{
    // The label must have its target here. "(none)" keeps a null text apart from an empty one.
    corvane::String* text = label->target->get_text();
    return text != nullptr ? text->ToUtf8() : "(none)";
}
std::string LabelShown(LocalizedTextMesh* label)
{
    // Reads the text from the native mesh behind the script component, so a text that never got
    // past the script side would not pass.
    auto* mesh = static_cast<TextRenderingPrivate::TextMesh*>(label->target->GetNativePointer());
    return std::string(mesh->GetText().c_str());
}

// Swaps the whole table but does not raise LanguageChanged, so the labels keep their old text
// until a test invokes the event or enables them again. Only "greeting" varies; "farewell" is
// "goodbye" in each table.
void InstallLabelTexts(const char* greeting)
{
    auto* texts = Localization::Texts::New();
    texts->Add(LabelStr("greeting"), LabelStr(greeting));
    texts->Add(LabelStr("farewell"), LabelStr("goodbye"));
    // The labels listening stay subscribed to the new texts' changes.
    LocalizeNotification* listening = Localization::LanguageChanged;
    kestrum::test::UseLocalizedTexts(texts);
    Localization::LanguageChanged = listening;
}

template<class Label>
class LocalizedLabelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        kestrum::test::ForgetLocalization();
        InstallLabelTexts("hello there");
    }
    void TearDown() override
    {
        // The labels go before the localization state they listen to is forgotten.
        for (GameObject* host : m_Hosts)
            KestrumEngine::Object::DestroyImmediate(host);
        kestrum::test::ForgetLocalization();
        GameFixture::TearDown();
    }
    // A label on an object with the text component it drives (or none), its key set before Start.
    Label* MakeLabel(const char* key, bool withTarget = true)
    {
        GameObject* host = GameObject::New(LabelStr("Label"));
        m_Hosts.push_back(host);
        if (withTarget)
            AddTarget(host);
        // Nothing here assigns label->target, yet tests write through it before the first frame.
        // The label finds it on being added, so the text component has to be on the object first.
        auto* label = host->AddComponent<Label>();
        label->key = LabelStr(key);
        return label;
    }
    void AddTarget(GameObject* host)
    {
        if constexpr (std::is_same_v<Label, LocalizedText>)
        {
            host->AddComponent<KestrumEngine::RectTransform>();
            host->AddComponent<KestrumEngine::CanvasRenderer>();
            host->AddComponent<::Text>();
        }
        else
            host->AddComponent<KestrumEngine::TextMesh>();
    }
    // Goes past the label straight to its component. A marker written this way shows whether the
    // label has rewritten the text since.
    void Write(Label* label, const char* text) { label->target->set_text(LabelStr(text)); }

    std::vector<GameObject*> m_Hosts;
};

using LabelKinds = ::testing::Types<LocalizedText, LocalizedTextMesh>;
TYPED_TEST_SUITE(LocalizedLabelTest, LabelKinds);

TYPED_TEST(LocalizedLabelTest, AKeySetBeforeStartIsShownAtStartAndTheSameKeyAgainLeavesTheText)
{
    TypeParam* label = this->MakeLabel("greeting");
    this->Write(label, "before");
    label->SetKey(LabelStr("farewell"));
    EXPECT_EQ(LabelShown(label), "before") << "nothing is written before Start";
    this->m_Loop->RunFrame();
    ASSERT_TRUE(label->started);
    EXPECT_EQ(LabelShown(label), "goodbye");
    this->Write(label, "mark");
    // "mark" would turn back into "goodbye" if SetKey rewrote the text for an unchanged key.
    label->SetKey(LabelStr("farewell"));
    EXPECT_EQ(LabelShown(label), "mark") << "the same key does not touch the text";
    label->SetKey(LabelStr("greeting"));
    EXPECT_EQ(LabelShown(label), "hello there");
    // A null key is stored as an empty string, so key can still be read afterwards.
    label->SetKey(nullptr);
    EXPECT_EQ(label->key->ToUtf8(), "");
}

TYPED_TEST(LocalizedLabelTest, UpperCaseAndLanguageChangesAndEnablesRewriteTheText)
{
    TypeParam* label = this->MakeLabel("greeting");
    label->upperCase = true;
    this->m_Loop->RunFrame();
    EXPECT_EQ(LabelShown(label), "HELLO THERE");
    InstallLabelTexts("good day");
    Localization::LanguageChanged->Invoke();
    EXPECT_EQ(LabelShown(label), "GOOD DAY");
    // A disabled label hears no change, and catches up when enabled again.
    label->get_gameObject()->SetActive(false);
    InstallLabelTexts("howdy");
    // The only label is inactive now and no longer subscribed, which can leave the event null.
    if (Localization::LanguageChanged != nullptr)
        Localization::LanguageChanged->Invoke();
    EXPECT_EQ(LabelShown(label), "GOOD DAY");
    label->get_gameObject()->SetActive(true);
    // The new text comes from enabling alone, since the event is not raised again after the table
    // changed to "howdy".
    EXPECT_EQ(LabelShown(label), "HOWDY");
}

TYPED_TEST(LocalizedLabelTest, ALabelWithoutItsTextComponentDoesNothing)
{
    TypeParam* label = this->MakeLabel("greeting", false);
    this->m_Loop->RunFrame();
    EXPECT_TRUE(label->started);
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(label->target));
    // The key change and the language change both reach a started label that has no target to
    // write to. GetText still resolves the newest key from the table.
    label->SetKey(LabelStr("farewell"));
    Localization::LanguageChanged->Invoke();
    EXPECT_EQ(label->GetText()->ToUtf8(), "goodbye");
}
}
