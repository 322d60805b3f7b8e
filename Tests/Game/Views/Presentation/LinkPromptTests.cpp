/*
 * Tests a popup that offers a web link. Show stores the texts and address in a static pending fill
 * and asks for the popup's scene; the popup takes that fill when it starts, and its buttons then
 * follow or dismiss the link. Following sets a flag in the settings store that makes later Show
 * calls do nothing until ResetShown. No scene supplies the popup here: tests call ShowTexts and
 * then OpenPopup, which builds the object by hand, while load requests are counted from log
 * entries.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Screens/PopupSceneLoader.h"
#include "Game/Views/Presentation/LinkPrompt.h"
#include "Platform/Corvane/String.h"
#include "Platform/Shell/UrlOpener.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/KitButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace link_prompt_tests
{
corvane::String* Words(const char* text)
{
    return corvane::String::New(text);
}

std::string Text(UILabel* label)
{
    corvane::String* text = label->get_text();
    return text != nullptr ? text->ToUtf8() : std::string();
}

class LinkPromptTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The prompt's settings go to m_LocalStore, so tests can read back the followed flag and
        // see whether it was saved.
        StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);
        LinkPrompt::pendingFill = nullptr;
        ForgetDialogs();
        shell::ClearOpenedUrls();
    }
    // These statics outlive a test, so they are cleared at both ends. TearDown does it after
    // destroying the popups, because a popup that goes away still gives back its dialog hold.
    static void ForgetDialogs()
    {
        PopupSceneLoader::s_Instance = nullptr;
        SceneDialog::tagHolds = nullptr;
        SceneDialog::rootHolds = nullptr;
        SceneDialog::openDialogs = nullptr;
        SceneDialog::pendingOpens = nullptr;
    }
    void TearDown() override
    {
        LinkPrompt::pendingFill = nullptr;
        for (KestrumEngine::GameObject* made : m_Made)
            if (KestrumEngine::Object::op_Implicit(made))
                KestrumEngine::Object::DestroyImmediate(made);
        ForgetDialogs();
        shell::ClearOpenedUrls();
        GameFixture::TearDown();
    }
    KestrumEngine::GameObject* Child(KestrumEngine::GameObject* parent, const char* name)
    {
        auto* child = KestrumEngine::GameObject::New(Words(name));
        child->get_transform()->SetParent(parent->get_transform());
        return child;
    }
    // The label sits on a child object, which is why tests reach the text through
    // GetComponentInChildren.
    KitButton* Button(KestrumEngine::GameObject* parent, const char* name)
    {
        KestrumEngine::GameObject* body = Child(parent, name);
        auto* button = body->AddComponent<KitButton>();
        Child(body, "Label")->AddComponent<UILabel>();
        return button;
    }
    // The popup as its scene holds it; starting it runs the opening.
    LinkPrompt* OpenPopup()
    {
        m_Made.push_back(KestrumEngine::GameObject::New(Words("LinkPopup")));
        KestrumEngine::GameObject* root = m_Made.back();
        // Kept inactive until the buttons and labels are wired, since the popup fills them when it
        // starts during the frame run below.
        root->SetActive(false);
        auto* popup = root->AddComponent<LinkPrompt>();
        popup->firstButton = Button(root, "Open");
        popup->secondButton = Button(root, "Later");
        popup->titleLabel = Child(root, "Title")->AddComponent<UILabel>();
        popup->messageLabel = Child(root, "Message")->AddComponent<UILabel>();
        root->SetActive(true);
        m_Loop->RunFrames(1);
        return popup;
    }
    static void ShowTexts(const char* suffix, const char* url = "https://example.org/news")
    {
        // The suffix marks all four texts, so a test can tell which Show call filled the popup:
        // "two" gives "Title two" and "Later two".
        const std::string end(suffix);
        LinkPrompt::Show(Words(url), Words("LinkPopupScene"), Words(("Title " + end).c_str()),
                         Words(("Message " + end).c_str()), Words(("Open " + end).c_str()),
                         Words(("Later " + end).c_str()));
    }
    // The count builds up over a test, so a later step has to compare it with an earlier reading.
    int LoadsAsked() const { return EntriesContaining(PopupSceneLoader::kLoadingAdditiveLine); }

    std::vector<KestrumEngine::GameObject*> m_Made;
};

TEST_F(LinkPromptTest, ASecondShowBeforeThePopupStartsReplacesTheTexts)
{
    ShowTexts("one");
    ShowTexts("two");
    m_Loop->RunFrames(1);
    // Both calls ask for a load, yet there is a single pending fill, so the popup below shows the
    // second set of texts.
    EXPECT_EQ(LoadsAsked(), 2);
    LinkPrompt* popup = OpenPopup();
    EXPECT_EQ(Text(popup->titleLabel), "Title two");
    EXPECT_EQ(Text(popup->messageLabel), "Message two");
    EXPECT_EQ(Text(popup->firstButton->GetComponentInChildren<UILabel>()), "Open two");
    EXPECT_EQ(Text(popup->secondButton->GetComponentInChildren<UILabel>()), "Later two");
    EXPECT_EQ(popup->linkUrl->ToUtf8(), "https://example.org/news");
    EXPECT_EQ(LinkPrompt::pendingFill, nullptr) << "used once";
    EXPECT_EQ(popup->firstButton->onClick->get_Count(), 1);
    EXPECT_EQ(popup->secondButton->onClick->get_Count(), 1);
}

TEST_F(LinkPromptTest, FollowingTheLinkStopsThePromptUntilResetAndDismissingDoesNot)
{
    ShowTexts("a");
    LinkPrompt* popup = OpenPopup();
    EventDelegate::CallAll(popup->secondButton->onClick); // later
    EXPECT_FALSE(m_LocalStore->Get<bool>(Words(LinkPrompt::kFollowedKey), false));
    ShowTexts("b");
    EXPECT_NE(LinkPrompt::pendingFill, nullptr) << "dismissed, so offered again";
    popup = OpenPopup();

    EventDelegate::CallAll(popup->firstButton->onClick); // follow
    EXPECT_EQ(shell::GetOpenedUrls(), std::vector<std::string>{"https://example.org/news"});
    EXPECT_TRUE(m_LocalStore->Get<bool>(Words(LinkPrompt::kFollowedKey), false));
    EXPECT_FALSE(SavesOf(m_LocalStore).empty()) << "the store is saved";

    // Taken after the shows "a" and "b" have asked for their loads: "c" must leave the number
    // unchanged, and "d", after the reset, must raise it by one.
    const int loadsBefore = LoadsAsked();
    ShowTexts("c");
    m_Loop->RunFrames(1);
    EXPECT_EQ(LinkPrompt::pendingFill, nullptr);
    EXPECT_EQ(LoadsAsked(), loadsBefore) << "followed once, never shown again";

    LinkPrompt::ResetShown();
    ShowTexts("d");
    m_Loop->RunFrames(1);
    EXPECT_NE(LinkPrompt::pendingFill, nullptr);
    EXPECT_EQ(LoadsAsked(), loadsBefore + 1);
}

TEST_F(LinkPromptTest, OnlyAPlainWebAddressIsOpenedAndARefusedOneIsNotCountedAsFollowed)
{
    // The scheme is matched without regard to case, as the HTTP row shows. An allowed scheme is
    // not enough: the space, backtick and quote rows start with https and are still refused.
    const struct
    {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.org/a?b=c", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/ ; rm -rf ~", false},
        {"https://example.org/`reboot`", false},
        {"https://example.org/\"quoted\"", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        shell::ClearOpenedUrls();
        // An accepted row sets the followed flag, and with it set the next Show would leave the
        // popup nothing to take. The reset makes the rows independent of their order.
        LinkPrompt::ResetShown();
        ShowTexts("x", c.url);
        LinkPrompt* popup = OpenPopup();
        // Earlier refused rows have already logged errors, so each row checks the difference: 0
        // when the link opens, 1 when it is refused.
        const int refusalsBefore = ErrorsContaining(LinkPrompt::kRefusedLink);
        popup->OpenLink();
        EXPECT_EQ(shell::GetOpenedUrls().size(), c.opened ? 1u : 0u);
        EXPECT_EQ(m_LocalStore->Get<bool>(Words(LinkPrompt::kFollowedKey), false), c.opened);
        EXPECT_EQ(ErrorsContaining(LinkPrompt::kRefusedLink) - refusalsBefore, c.opened ? 0 : 1);
    }
}

// The prompt is a dialog: Show queues its open request, the popup takes it when it starts (so its
// close unloads the named scene), and it gives back its hold when it goes.
TEST_F(LinkPromptTest, ThePopupTakesItsOwnOpenRequestAndClosesAsANamedDialog)
{
    ShowTexts("a");
    EXPECT_EQ(EntriesContaining(SceneDialog::kOpeningLine), 1);
    LinkPrompt* popup = OpenPopup();
    ASSERT_NE(popup->dialogId, nullptr);
    // The id is the scene name passed to Show, which ties the popup to the request it took.
    EXPECT_EQ(popup->dialogId->ToUtf8(), "LinkPopupScene");
    EXPECT_EQ(SceneDialog::pendingOpens->get_Count(), 0) << "no request is left for a later dialog";
    EXPECT_TRUE(SceneDialog::AnyDialogOpen());

    EventDelegate::CallAll(popup->secondButton->onClick); // later
    EXPECT_EQ(EntriesContaining(SceneDialog::kNamelessWarning), 0) << "its scene is unloaded, not its object";
    // Closing asks for the scene to be unloaded but does not destroy the popup itself, so the
    // object is still there and the unload is imitated by hand.
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(popup));
    popup->get_gameObject()->SetActive(false); // what the unload does to the scene's objects
    EXPECT_FALSE(SceneDialog::AnyDialogOpen());
    EXPECT_EQ(EntriesContaining(SceneDialog::kClosedLine), 1);
    // The hold was given back at the first deactivation, so switching the object on and off again
    // must not log a second close.
    popup->get_gameObject()->SetActive(true);
    popup->get_gameObject()->SetActive(false);
    EXPECT_EQ(EntriesContaining(SceneDialog::kClosedLine), 1) << "closed once";
}
}
