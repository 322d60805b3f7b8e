// The camera offset: the off-centre frustum it sets, when it sets it again, the wide offset, the
// screen's width class, and the parallax follower.

#include "Game/Model/Screens/Locations/ViewportMode.h"
#include "Game/Views/Scenes/Views/OffsetProjection.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Settings/ScreenManager.h"
#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace offset_projection_tests
{
using KestrumEngine::Matrix4x4;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

// The frustum edges on the near plane that a perspective matrix describes.
struct NearPlaneEdges
{
    float left, right, bottom, top;
};

// Solves the perspective matrix for its edges. With m00 = 2n / (right - left) and m02 = (right +
// left) / (right - left), the left edge is n * (m02 - 1) / m00 and the right one has + 1; bottom
// and top use m11 and m12 alike. For n = 0.5, m00 = 2 and m02 = 0.5 this gives -0.125 and 0.375. n
// must be the near plane the matrix was made with.
NearPlaneEdges EdgesOf(const Matrix4x4& m, float n)
{
    return {n * (m.m02 - 1.0f) / m.m00, n * (m.m02 + 1.0f) / m.m00, n * (m.m12 - 1.0f) / m.m11,
            n * (m.m12 + 1.0f) / m.m11};
}

// A perspective camera (60 degrees, near 0.5, far 200) with an offset component on its object,
// on a 640 x 960 screen.
class OffsetProjectionTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_PreviousScreen = GetScreenManager();
        // The screen is in place before the camera is made, so the default projection has the
        // aspect of 640 x 960. The manager is given a pointer into m_Screen.
        m_Screen.emplace(640, 960);
        SetScreenManager(&*m_Screen);
        m_Host = KestrumEngine::GameObject::New(corvane::String::New("Game Camera"));
        m_Camera = m_Host->AddComponent<KestrumEngine::Camera>();
        m_Camera->set_fieldOfView(60.0f);
        m_Camera->set_nearClipPlane(0.5f);
        m_Camera->set_farClipPlane(200.0f);
        m_Camera->ResetProjectionMatrix();
        // Kept from before the offset component exists, as the untouched projection to compare
        // with.
        m_Default = m_Camera->get_projectionMatrix();
        m_Offset = m_Host->AddComponent<OffsetProjection>();
        m_Offset->targetCamera = m_Camera;
        ViewportMode::UseAlternate = false;
    }
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Host);
        ViewportMode::UseAlternate = false;
        // The previous manager goes back before m_Screen is emptied, so the global pointer never
        // refers to a screen that is gone.
        SetScreenManager(m_PreviousScreen);
        m_Screen.reset();
        GameFixture::TearDown();
    }
    // 0.5 is the near plane set in SetUp; the two have to change together.
    NearPlaneEdges Edges() { return EdgesOf(m_Camera->get_projectionMatrix(), 0.5f); }

    ScreenManager* m_PreviousScreen = nullptr;
    std::optional<kestrum::test::FixedScreen> m_Screen;
    KestrumEngine::GameObject* m_Host = nullptr;
    KestrumEngine::Camera* m_Camera = nullptr;
    OffsetProjection* m_Offset = nullptr;
    Matrix4x4 m_Default{};
};

TEST_F(OffsetProjectionTest, AZeroOffsetReproducesTheDefaultProjection)
{
    OffsetProjection::SetOffsetProjection(m_Camera, false, Vector2{0.0f, 0.0f});
    const Matrix4x4 p = m_Camera->get_projectionMatrix();
    for (int i = 0; i < 16; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(p.get_Item(i), m_Default.get_Item(i), 1e-5f);
    }
}

TEST_F(OffsetProjectionTest, AShiftMovesTheFrustumAndKeepTopGrowsItDownwardKeepingTheTopAndAspect)
{
    const NearPlaneEdges before = EdgesOf(m_Default, 0.5f);
    const float height = before.top - before.bottom;
    const float width = before.right - before.left;

    // The offset is subtracted from the edges, so a positive one moves the frustum left and down
    // without changing its size.
    OffsetProjection::SetOffsetProjection(m_Camera, false, Vector2{0.25f, 0.1f});
    NearPlaneEdges shifted = Edges();
    EXPECT_NEAR(shifted.left, before.left - 0.25f, 1e-4f);
    EXPECT_NEAR(shifted.right, before.right - 0.25f, 1e-4f);
    EXPECT_NEAR(shifted.bottom, before.bottom - 0.1f, 1e-4f);
    EXPECT_NEAR(shifted.top, before.top - 0.1f, 1e-4f);

    // With the top kept, the offset of 1 only lowers the bottom edge. The height grows from about
    // 0.577 to 1.577, a factor of about 2.73, and the width grows by the same factor from about
    // 0.385 to 1.05. With no x offset it stays centred, so left and right add up to 0.
    OffsetProjection::SetOffsetProjection(m_Camera, true, Vector2{0.0f, 1.0f});
    NearPlaneEdges grown = Edges();
    EXPECT_NEAR(grown.top, before.top, 1e-4f) << "the top edge stays";
    EXPECT_NEAR(grown.bottom, before.bottom - 1.0f, 1e-4f);
    EXPECT_NEAR(grown.right - grown.left, width * (height + 1.0f) / height, 1e-4f) << "the width grows alike";
    EXPECT_NEAR(grown.left + grown.right, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m_Camera->get_projectionMatrix().m32, -1.0f);
}

// Update compares the offset and the field of view with the pair it applied last, and sets the
// projection only when one of them differs.
TEST_F(OffsetProjectionTest, UpdateAppliesOnlyWhenTheOffsetOrFieldOfViewChangedAndDisableResets)
{
    m_Offset->offset = Vector2{0.0f, 0.2f};
    m_Offset->Update();
    EXPECT_NEAR(Edges().bottom, EdgesOf(m_Default, 0.5f).bottom - 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(m_Offset->appliedFieldOfView, 60.0f);

    // A projection set from elsewhere stays while nothing changed.
    m_Camera->set_projectionMatrix(m_Default);
    m_Offset->Update();
    EXPECT_NEAR(Edges().bottom, EdgesOf(m_Default, 0.5f).bottom, 1e-4f);

    // A new field of view applies the offset again, over the new default.
    m_Camera->set_fieldOfView(40.0f);
    m_Offset->Update();
    EXPECT_FLOAT_EQ(m_Offset->appliedFieldOfView, 40.0f);
    // Gives the default projection at 40 degrees as the new base for comparison, which also
    // removes the offset from the camera.
    m_Camera->ResetProjectionMatrix();
    const NearPlaneEdges narrow = EdgesOf(m_Camera->get_projectionMatrix(), 0.5f);
    // The field of view has not changed since the last Update, so without clearing the remembered
    // value the next one would do nothing.
    m_Offset->appliedFieldOfView = 0.0f;
    m_Offset->Update();
    EXPECT_NEAR(Edges().bottom, narrow.bottom - 0.2f, 1e-4f);

    // The wide game view takes the wide offset when it is used.
    m_Offset->useWideOffset = true;
    m_Offset->wideOffset = Vector2{0.0f, -0.3f};
    // The wide offset needs both useWideOffset and the wide view. The change from 0.2 to -0.3 is
    // enough for Update to apply it, and the negative value raises the bottom edge by 0.3.
    ViewportMode::SetWide(true);
    m_Offset->Update();
    EXPECT_EQ(m_Offset->appliedOffset, (Vector2{0.0f, -0.3f}));
    EXPECT_NEAR(Edges().bottom, narrow.bottom + 0.3f, 1e-4f);

    // Besides restoring the projection, this clears the remembered pair. A field of view of 0
    // matches no real camera setting, so the next Update applies the offset afresh.
    m_Offset->OnDisable();
    EXPECT_EQ(m_Offset->appliedOffset, (Vector2{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(m_Offset->appliedFieldOfView, 0.0f);
    EXPECT_NEAR(Edges().bottom, narrow.bottom, 1e-4f) << "the default projection is back";
}

TEST_F(OffsetProjectionTest, AScreenIsWideFromAnAspectOfPointSixOneFive)
{
    struct Case
    {
        int32_t width;
        int32_t height;
        bool wide;
    };
    // The limit itself counts as wide: 615 / 1000 is 0.615 and wide, 614 / 1000 just misses it.
    // 640 x 1136 is about 0.563 and 768 x 1024 is 0.75.
    const Case cases[] = {{640, 1136, false}, {768, 1024, true}, {615, 1000, true}, {614, 1000, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // emplace builds the new screen in the same storage, so the pointer given to the screen
        // manager in SetUp still leads to it.
        m_Screen.emplace(c.width, c.height);
        EXPECT_EQ(ViewportMode::IsWideAspect(), c.wide);
        // Carries the width class over to GameViewLayout, which is read separately from the check
        // of the aspect.
        ViewportMode::ApplyScreenLayout();
        EXPECT_EQ(GameViewLayout::get_IsWide(), c.wide);
    }
}

TEST_F(OffsetProjectionTest, AParallaxLayerFollowsTheScaledMovementSinceItsStart)
{
    auto* followed = KestrumEngine::GameObject::New(corvane::String::New("Followed"))->get_transform();
    followed->set_localPosition(Vector3{1.0f, 2.0f, 3.0f});
    auto* layer = m_Host->AddComponent<ParallaxFollow>();
    m_Host->get_transform()->set_localPosition(Vector3{10.0f, 10.0f, 10.0f});
    layer->followed = followed;
    layer->factor = Vector3{0.5f, 0.0f, 1.0f};
    // Start takes both current positions as the origin, so they must be set before it.
    layer->Start();

    followed->set_localPosition(Vector3{5.0f, 8.0f, 1.0f});
    layer->LateUpdate();
    // The followed object moved by (4, 6, -2). Times the factor that is (2, 0, -2), added to the
    // layer's own start of (10, 10, 10); a factor of 0 holds that axis still.
    EXPECT_EQ(m_Host->get_transform()->get_localPosition(), (Vector3{12.0f, 10.0f, 8.0f}));
    // This object is not part of m_Host, so TearDown would not remove it.
    KestrumEngine::Object::DestroyImmediate(followed->get_gameObject());
}
}
