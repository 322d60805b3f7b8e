#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasRenderer.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "Tests/Support/FakePhysicsQueries.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/Graphics/GraphicRaycaster.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace
{
using graphic_test::PlainGraphic;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

class GraphicRaycasterTest : public graphic_test::GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        m_Queries = std::make_unique<kestrum::test::FakePhysicsQueries>();
        // The overlay canvas covers the screen from its lower-left corner.
        m_Canvas->get_transform()->set_position(Vector3(512, 384, 0));
        m_Raycaster = m_Canvas->AddComponent<GraphicRaycaster>();
    }
    void TearDown() override
    {
        m_Queries.reset();
        SetScreenManager(m_PreviousScreen);
        GraphicTest::TearDown();
    }

    // A graphic the canvas has drawn at the depth.
    PlainGraphic* DrawnGraphic(const char* name, Vector2 size, int32_t depth,
                               KestrumEngine::GameObject* parent = nullptr)
    {
        PlainGraphic* graphic = NewGraphic(name, parent != nullptr ? parent : m_Canvas, size);
        static_cast<UI::CanvasRenderer*>(graphic->get_canvasRenderer()->GetNativePointer())->GetMainHandle().drawOrder =
            depth;
        return graphic;
    }
    RaycastResultList* Hits(Vector2 pointer, RaycastResultList* list = nullptr)
    {
        if (list == nullptr)
            list = RaycastResultList::New();
        auto* record = static_cast<PointerEventRecord*>(corvane::NewObject(corvane::ClassOf<PointerEventRecord>()));
        record->set_position(pointer);
        m_Raycaster->Raycast(record, list);
        return list;
    }
    // A world-space canvas 10 units in front of a camera at the origin looking along +z.
    KestrumEngine::Camera* MakeWorldCanvas()
    {
        auto* camera =
            KestrumEngine::GameObject::New(corvane::String::New("Camera"))->AddComponent<KestrumEngine::Camera>();
        camera->set_nearClipPlane(1.0f);
        camera->set_farClipPlane(101.0f);
        auto* canvas = m_Canvas->GetComponent<KestrumEngine::Canvas>();
        static_cast<UI::Canvas*>(canvas->GetNativePointer())->SetStoredRenderMode(UI::kWorldSpace);
        canvas->set_worldCamera(camera);
        m_Canvas->get_transform()->set_position(Vector3(0, 0, 10));
        return camera;
    }

    kestrum::test::FixedScreen m_Screen{1024, 768};
    ScreenManager* m_PreviousScreen = nullptr;
    std::unique_ptr<kestrum::test::FakePhysicsQueries> m_Queries;
    GraphicRaycaster* m_Raycaster = nullptr;
};

TEST_F(GraphicRaycasterTest, TheViewportBorderIsInsideAndJustOutsideHitsNothing)
{
    DrawnGraphic("Screen", Vector2(1100, 800), 0);
    struct Case
    {
        Vector2 pointer;
        int32_t hits;
    };
    const Case cases[] = {{Vector2(0, 0), 1},
                          {Vector2(1024, 768), 1},
                          {Vector2(512, 384), 1},
                          {Vector2(-0.5f, 10), 0},
                          {Vector2(10, 768.5f), 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pointer.x << ", " << c.pointer.y);
        EXPECT_EQ(c.hits, Hits(c.pointer)->get_Count());
    }
}

TEST_F(GraphicRaycasterTest, OverlayHitsAreFrontMostFirstAtDistance0IndexedOnFromTheListAndIgnoreBlocking)
{
    PlainGraphic* back = DrawnGraphic("Back", Vector2(200, 200), 3);
    PlainGraphic* front = DrawnGraphic("Front", Vector2(200, 200), 5);
    DrawnGraphic("Undrawn", Vector2(200, 200), -1);
    DrawnGraphic("Ignored", Vector2(200, 200), 7)->set_raycastTarget(false);
    m_Raycaster->set_blockingObjects(BlockingObjects::All);
    auto* blocker =
        KestrumEngine::GameObject::New(corvane::String::New("Wall"))->AddComponent<KestrumEngine::BoxCollider>();
    m_Queries->physics.hits = {::RaycastHit{Vector3f(0, 0, 0), Vector3f(0, 0, -1), ~0u, 0.001f, Vector2f(0, 0),
                                            static_cast<::Collider*>(blocker->GetNativePointer())}};
    m_Canvas->GetComponent<KestrumEngine::Canvas>()->set_sortingOrder(7);

    RaycastResultList* list = RaycastResultList::New();
    RaycastResult earlier{};
    list->Add(earlier);
    Hits(Vector2(512, 384), list);
    ASSERT_EQ(3, list->get_Count());
    EXPECT_EQ(front->get_gameObject(), list->get_Item(1).get_gameObject());
    EXPECT_EQ(back->get_gameObject(), list->get_Item(2).get_gameObject());
    for (int32_t i = 1; i < 3; ++i)
    {
        const RaycastResult hit = list->get_Item(i);
        EXPECT_EQ(float(i), hit.index);
        EXPECT_EQ(0.0f, hit.distance);
        EXPECT_EQ(m_Raycaster, hit.module);
        EXPECT_EQ(7, hit.sortingOrder);
    }
    EXPECT_EQ(5, list->get_Item(1).depth);
    EXPECT_EQ(7, m_Raycaster->get_sortOrderPriority());
    EXPECT_EQ(0, m_Queries->physics.queries) << "overlay canvases never ask physics";
}

TEST_F(GraphicRaycasterTest, WorldCanvasesMeasureDistancesSkipReversedGraphicsAndLetTheTwoDHitDecideBlocking)
{
    KestrumEngine::Camera* camera = MakeWorldCanvas();
    PlainGraphic* graphic = DrawnGraphic("Panel", Vector2(40, 40), 0);
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), m_Raycaster->get_sortOrderPriority());
    EXPECT_EQ(camera, m_Raycaster->get_eventCamera());
    // Off the centre, so that the ray has a direction in the 2D plane too.
    const Vector2 centre(600, 384);

    RaycastResultList* hits = Hits(centre);
    ASSERT_EQ(1, hits->get_Count());
    EXPECT_NEAR(9.0f, hits->get_Item(0).distance, 0.1f) << "from the ray's start on the near plane";

    auto* wall =
        KestrumEngine::GameObject::New(corvane::String::New("Wall"))->AddComponent<KestrumEngine::BoxCollider>();
    m_Queries->physics.hits = {::RaycastHit{Vector3f(0, 0, 5), Vector3f(0, 0, -1), ~0u, 5.0f, Vector2f(0, 0),
                                            static_cast<::Collider*>(wall->GetNativePointer())}};
    m_Raycaster->set_blockingObjects(BlockingObjects::ThreeD);
    EXPECT_EQ(0, Hits(centre)->get_Count()) << "behind a nearer 3D object";

    auto* flat =
        KestrumEngine::GameObject::New(corvane::String::New("Flat"))->AddComponent<KestrumEngine::BoxCollider2D>();
    m_Queries->physics2D.hits = {::RaycastHit2D{Vector2f(0, 0), Vector2f(0, 0), Vector2f(0, 0), 50.0f, 0.5f,
                                                static_cast<::Collider2D*>(flat->GetNativePointer())}};
    m_Raycaster->set_blockingObjects(BlockingObjects::All);
    EXPECT_EQ(1, Hits(centre)->get_Count()) << "the farther 2D hit replaces the 3D distance";
    EXPECT_EQ(1, m_Queries->physics2D.queries);

    m_Raycaster->set_blockingObjects(BlockingObjects::None);
    graphic->get_transform()->set_rotation(KestrumEngine::Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(0, Hits(centre)->get_Count()) << "turned away";
    m_Raycaster->set_ignoreReversedGraphics(false);
    EXPECT_EQ(1, Hits(centre)->get_Count());
}
}
