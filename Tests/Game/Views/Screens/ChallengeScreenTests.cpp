/*
 * Opens a challenge screen through ScreenLoader and checks what its text and image show
 * afterwards. OpenWith hands the arguments over, builds the screen with a placeholder text and the
 * fixture's own sprite, and runs a frame; the tests then compare against those two starting
 * values. A content fills the announcement with its name and, if it has a texture, replaces the
 * picture. Without a content, or with arguments of another kind, the placeholders stay.
 */
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Content/ContentCatalog.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/ChallengeScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace challenge_screen_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Sprite;
using KestrumEngine::UI::Image;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

class ChallengeScreenTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        auto* texts = Localization::Texts::New();
        // The content's name takes the place of $1: "the Windy Ridge" gives "Reach the Windy
        // Ridge!".
        texts->Add(Str(ChallengeScreen::kAnnouncementKey), Str("Reach $1!"));
        kestrum::test::UseLocalizedTexts(texts);
        // Tests compare this pointer with the image's sprite to tell whether the picture was
        // replaced, so it is made before any screen.
        m_Own = Sprite::Create(KestrumEngine::Texture2D::New(2, 2), KestrumEngine::Rect(0, 0, 2, 2),
                               KestrumEngine::Vector2(0.0f, 0.0f));
    }
    void TearDown() override
    {
        kestrum::test::ForgetLocalization();
        ScreenFixture::TearDown();
    }

    // Builds a child of the parent with its own RectTransform and CanvasRenderer and returns the
    // wanted component, ready to be put in a field of the screen.
    template<class T>
    T* Part(const char* name, GameObject* parent)
    {
        GameObject* host = GameObject::New(Str(name));
        host->AddComponent<KestrumEngine::RectTransform>()->SetParent(parent->get_transform(), false);
        host->AddComponent<KestrumEngine::CanvasRenderer>();
        return host->AddComponent<T>();
    }
    // The screen of the challenge scene, opened with the arguments; its image shows its own sprite
    // and its text a placeholder before.
    ChallengeScreen* OpenWith(ScreenArgs* args)
    {
        ScreenLoader::Open(ChallengeScreenController::get_StaticSceneName(), args);
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Challenge")));
        auto* screen = host->AddComponent<ChallengeScreen>();
        screen->image = Part<Image>("Picture", host);
        screen->image->set_sprite(m_Own);
        screen->text = Part<Text>("Announcement", host);
        screen->text->set_text(Str("(before)"));
        // The image and text are in place by now, so the screen has both when this frame runs;
        // what the tests read is the state after it.
        Frame();
        return screen;
    }
    static std::string Shown(ChallengeScreen* screen) { return screen->text->get_text()->ToUtf8(); }

    Sprite* m_Own = nullptr;
};

TEST_F(ChallengeScreenTest, TheContentsNameFillsTheTextAndItsTextureBecomesTheCentredPicture)
{
    ChallengeContent* content = ChallengeContent::New(Str("ridge"), 60, Str("the Windy Ridge"));
    // The sides differ from each other and from the 2 by 2 of m_Own, so swapped sides or the old
    // sprite would fail the size checks.
    content->texture = KestrumEngine::Texture2D::New(8, 4);
    ChallengeScreen* screen = OpenWith(ChallengeScreenController::New(content));
    EXPECT_EQ(Shown(screen), "Reach the Windy Ridge!");
    Sprite* picture = screen->image->get_sprite();
    ASSERT_NE(picture, m_Own);
    EXPECT_EQ(picture->get_rect().get_width(), 8.0f) << "the whole texture";
    EXPECT_EQ(picture->get_rect().get_height(), 4.0f);
    EXPECT_EQ(picture->get_texture(), content->texture);
    EXPECT_EQ(content->get_Sprite(), picture) << "made once and kept by the content";
}

TEST_F(ChallengeScreenTest, WithoutAContentOrItsTextureTheScreenKeepsWhatItShows)
{
    // Text and picture change independently: a content without a texture still fills the text,
    // while a null content leaves both as they were.
    const struct
    {
        const char* name;
        bool withContent;
        const char* text;
    } cases[] = {{"no texture", true, "Reach the Old Mine!"}, {"no content", false, "(before)"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChallengeContent* content =
            c.withContent ? ChallengeContent::New(Str("mine"), 58, Str("the Old Mine")) : nullptr;
        ChallengeScreen* screen = OpenWith(ChallengeScreenController::New(content));
        EXPECT_EQ(Shown(screen), c.text);
        EXPECT_EQ(screen->image->get_sprite(), m_Own);
        // The controller is kept even when its content is null, unlike with arguments of another
        // kind, where there is no controller at all.
        EXPECT_EQ(screen->controller->content, content);
        screen->CloseNow(false);
    }
}

TEST_F(ChallengeScreenTest, ArgumentsOfAnotherKindAreNotKept)
{
    ChallengeScreen* screen = OpenWith(kestrum::test::TaggedArgs::New("foreign"));
    EXPECT_EQ(screen->controller, nullptr);
    EXPECT_EQ(Shown(screen), "(before)");
}
}
