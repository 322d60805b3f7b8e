/*
 * Checks which sprite StateSpriteImage puts on its Image for states with and without a sprite of
 * their own. The single test builds one host with both components, hands out the sprites, then
 * calls SetState repeatedly on the same component and compares sprite pointers.
 */
#include "Game/Views/Screens/StateSpriteImage.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/GameFixture.h"
#include "UISystem/Images/Image.h"

#include <gtest/gtest.h>

namespace state_sprite_image_tests
{
class StateSpriteImageTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Host);
        GameFixture::TearDown();
    }
    // Every call creates a new sprite, so comparing pointers is enough to tell the states apart
    // even though the sprites are made alike.
    static KestrumEngine::Sprite* NewSprite()
    {
        return KestrumEngine::Sprite::Create(KestrumEngine::Texture2D::New(4, 4), KestrumEngine::Rect(0, 0, 4, 4),
                                             KestrumEngine::Vector2(0.5f, 0.5f));
    }
    KestrumEngine::GameObject* m_Host = nullptr;
};

TEST_F(StateSpriteImageTest, EachStateShowsItsSpriteAndTheOthersTheDefault)
{
    m_Host = KestrumEngine::GameObject::New(corvane::String::New("State image"));
    auto* stateImage = m_Host->AddComponent<StateSpriteImage>();
    stateImage->image = m_Host->AddComponent<KestrumEngine::UI::Image>();
    stateImage->defaultSprite = NewSprite();
    stateImage->state0Sprite = NewSprite();
    stateImage->state1Sprite = NewSprite();
    stateImage->state3Sprite = NewSprite();
    stateImage->state4Sprite = NewSprite();
    // States 2, 7 and -1 have no sprite of their own and must show the default. 2 and 7 each
    // follow a state that has one, so an image that merely kept its previous sprite would fail.
    const struct
    {
        int32_t state;
        KestrumEngine::Sprite* shown;
    } cases[] = {
        {0, stateImage->state0Sprite},   {1, stateImage->state1Sprite}, {2, stateImage->defaultSprite},
        {3, stateImage->state3Sprite},   {4, stateImage->state4Sprite}, {7, stateImage->defaultSprite},
        {-1, stateImage->defaultSprite},
    };
    for (const auto& c : cases)
    {
        stateImage->SetState(c.state);
        EXPECT_EQ(stateImage->image->get_sprite(), c.shown) << c.state;
    }
}
}
