#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasGroup.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
using graphic_test::DirtyNotes;
using graphic_test::NotingFilter;
using graphic_test::PlainGraphic;
using KestrumEngine::Color;
using KestrumEngine::Vector2;
using Lines = std::vector<std::string>;

class GraphicBehaviourTest : public graphic_test::GraphicTest
{
};

TEST_F(GraphicBehaviourTest, TheSameColourQueuesNothingAndOneFloatStepMoreQueuesAVertexRebuild)
{
    PlainGraphic* graphic = NewGraphic("Quad", m_Canvas);
    RunPass();
    graphic->set_color(Color(1, 1, 1, 1));
    EXPECT_FALSE(InGraphicQueue(graphic));
    graphic->set_color(Color(1, 1, std::nextafter(1.0f, 0.0f), 1));
    EXPECT_TRUE(InGraphicQueue(graphic));
    EXPECT_TRUE(graphic->m_VertsDirty);
    EXPECT_FALSE(graphic->m_MaterialDirty);
}

TEST_F(GraphicBehaviourTest, AGraphicDisabledInTheFrameItBecameDirtyLeavesBothQueuesAndClearsItsRenderer)
{
    PlainGraphic* graphic = NewGraphic("Quad", m_Canvas);
    RunPass();
    ASSERT_EQ(1, graphic->get_canvasRenderer()->get_materialCount());
    graphic->set_color(Color(1, 0, 0, 1));
    graphic->set_enabled(false);
    EXPECT_FALSE(InGraphicQueue(graphic));
    EXPECT_FALSE(InLayoutQueue(graphic));
    EXPECT_EQ(0, graphic->get_canvasRenderer()->get_materialCount());
}

TEST_F(GraphicBehaviourTest, AGraphicWithoutACanvasRendererIsSkippedByTheRebuildAndNeverDrawn)
{
    KestrumEngine::GameObject* bare = NewRect("Bare", m_Canvas, Vector2(100, 50));
    auto* lone = bare->AddComponent<PlainGraphic>();
    PlainGraphic* drawn = NewGraphic("Drawn", m_Canvas);
    ASSERT_TRUE(InGraphicQueue(lone));
    RunPass();
    EXPECT_FALSE(InGraphicQueue(lone));
    EXPECT_EQ(-1, lone->get_depth());
    EXPECT_EQ(1, drawn->get_canvasRenderer()->get_materialCount());
}

TEST_F(GraphicBehaviourTest, ASizeChangeDuringTheLayoutStagesMarksOnlyTheVertices)
{
    PlainGraphic* graphic = NewGraphic("Quad", m_Canvas);
    RunPass();
    graphic->RegisterDirtyLayoutCallback(DirtyNotes::Listener("OnLayout"));
    graphic->RegisterDirtyVerticesCallback(DirtyNotes::Listener("OnVertices"));
    CanvasRebuildRegistry::get_instance()->m_LayoutPassRunning = true;
    graphic->OnRectTransformDimensionsChange();
    CanvasRebuildRegistry::get_instance()->m_LayoutPassRunning = false;
    EXPECT_EQ(Lines{"vertices"}, DirtyNotes::Calls());
    DirtyNotes::Calls().clear();
    graphic->OnRectTransformDimensionsChange();
    EXPECT_EQ((Lines{"vertices", "layout"}), DirtyNotes::Calls());
}

TEST_F(GraphicBehaviourTest, TheQuadCoversTheRectSnapsOnPixelPerfectCanvasesAndANegativeSizeDrawsNothing)
{
    struct Case
    {
        const char* name;
        Vector2 size;
        bool pixelPerfect;
        int32_t vertices;
        float left, right;
    };
    const Case cases[] = {
        {"plain", Vector2(100.4f, 50), false, 4, -50.2f, 50.2f},
        {"pixel perfect", Vector2(100.4f, 50), true, 4, -50.0f, 50.0f},
        {"negative width", Vector2(-10, 50), false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        static_cast<UI::Canvas*>(m_Canvas->GetComponent<KestrumEngine::Canvas>()->GetNativePointer())
            ->SetPixelPerfect(c.pixelPerfect);
        PlainGraphic* graphic = NewGraphic("Quad", m_Canvas, c.size);
        RunPass();
        KestrumEngine::Mesh* mesh = Graphic::get_workerMesh();
        ASSERT_EQ(c.vertices, mesh->get_vertexCount());
        if (c.vertices == 0)
            continue;
        corvane::Array<KestrumEngine::Vector3>* positions = mesh->get_vertices();
        EXPECT_NEAR(c.left, (*positions)[0].x, 1e-4);
        EXPECT_NEAR(c.right, (*positions)[2].x, 1e-4);
        EXPECT_NEAR(25.0f, (*positions)[1].y, 1e-4);
        KestrumEngine::Object::DestroyImmediate(graphic->get_gameObject());
    }
}

TEST_F(GraphicBehaviourTest, RaycastStopsAfterAnOverrideSortingCanvasAndHonoursAGroupThatIgnoresItsParents)
{
    KestrumEngine::GameObject* outer = NewRect("outer", m_Canvas, Vector2(10, 10));
    outer->AddComponent<NotingFilter>();
    KestrumEngine::GameObject* inner = NewRect("inner", outer, Vector2(10, 10));
    auto* nested = inner->AddComponent<KestrumEngine::Canvas>();
    PlainGraphic* graphic = NewGraphic("leaf", inner);

    EXPECT_FALSE(graphic->Raycast(Vector2(0, 0), nullptr));
    EXPECT_EQ(Lines{"outer"}, NotingFilter::Asked());

    NotingFilter::Asked().clear();
    nested->set_overrideSorting(true);
    EXPECT_TRUE(graphic->Raycast(Vector2(0, 0), nullptr));
    EXPECT_TRUE(NotingFilter::Asked().empty());

    // A refusing group above a group that ignores its parents is not asked; the filter above is.
    nested->set_overrideSorting(false);
    auto* refusing = outer->AddComponent<KestrumEngine::CanvasGroup>();
    refusing->set_blocksRaycasts(false);
    outer->GetComponent<NotingFilter>()->m_Accepts = true;
    auto* ignoring = inner->AddComponent<KestrumEngine::CanvasGroup>();
    EXPECT_FALSE(graphic->Raycast(Vector2(0, 0), nullptr));
    static_cast<UI::CanvasGroup*>(ignoring->GetNativePointer())->SetIgnoreParentGroups(true);
    NotingFilter::Asked().clear();
    EXPECT_TRUE(graphic->Raycast(Vector2(0, 0), nullptr));
    EXPECT_EQ(Lines{"outer"}, NotingFilter::Asked());
}

TEST_F(GraphicBehaviourTest, CrossFadesOnAnInactiveObjectApplyAtOnceAndWithBothChannelSetsOffDoNothing)
{
    PlainGraphic* graphic = NewGraphic("Quad", m_Canvas);
    KestrumEngine::CanvasRenderer* renderer = graphic->get_canvasRenderer();
    renderer->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    graphic->CrossFadeColor(Color(1, 0, 0, 0.5f), 1.0f, true, false, false);
    EXPECT_FLOAT_EQ(0.2f, renderer->GetColor().r);

    // Deactivating clears the renderer, so its colour is set again afterwards.
    graphic->get_gameObject()->SetActive(false);
    renderer->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    graphic->CrossFadeAlpha(0.25f, 1.0f, true);
    const Color faded = renderer->GetColor();
    EXPECT_FLOAT_EQ(0.2f, faded.r) << "an alpha fade keeps the colour";
    EXPECT_FLOAT_EQ(0.6f, faded.b);
    EXPECT_FLOAT_EQ(0.25f, faded.a);
    EXPECT_FLOAT_EQ(1.0f, graphic->get_color().a) << "a fade never changes the graphic's own colour";
}

TEST_F(GraphicBehaviourTest, ScriptCallsReachTheFadesFiltersAndDirtyCallbacksThroughTheClassTable)
{
    const corvane::Class& table = corvane::ClassOf<Graphic>();
    for (const char* name :
         {"Raycast", "CrossFadeColor", "CrossFadeAlpha", "GetPixelAdjustedRect", "PixelAdjustPoint",
          "RegisterDirtyLayoutCallback", "UnregisterDirtyLayoutCallback", "RegisterDirtyVerticesCallback",
          "UnregisterDirtyVerticesCallback", "RegisterDirtyMaterialCallback", "UnregisterDirtyMaterialCallback"})
        EXPECT_NE(table.FindMethodInHierarchy(name, -1), nullptr) << name;
    EXPECT_NE(table.FindMethod("CrossFadeColor", 4), nullptr);
    EXPECT_NE(table.FindMethod("CrossFadeColor", 5), nullptr);

    PlainGraphic* graphic = NewGraphic("Quad", m_Canvas);
    graphic->get_gameObject()->SetActive(false);
    KestrumEngine::CanvasRenderer* renderer = graphic->get_canvasRenderer();
    renderer->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    float alpha = 0.25f;
    float duration = 1.0f;
    bool ignoreTimeScale = true;
    void* fade[] = {&alpha, &duration, &ignoreTimeScale};
    corvane::InvokeMethod(*table.FindMethod("CrossFadeAlpha", 3), graphic, fade, nullptr);
    EXPECT_FLOAT_EQ(0.25f, renderer->GetColor().a) << "an inactive graphic fades at once";

    Vector2 point(3.4f, 5.6f);
    void* adjust[] = {&point};
    corvane::ResultSlot slot{};
    corvane::InvokeMethod(*table.FindMethod("PixelAdjustPoint", 1), graphic, adjust, slot.bytes);
    Vector2 adjusted;
    memcpy(static_cast<void*>(&adjusted), slot.bytes, sizeof(adjusted));
    EXPECT_EQ(point, adjusted) << "a canvas that is not pixel-perfect leaves the point";
}

TEST_F(GraphicBehaviourTest, TheSupersededFillMethodsCarryTheirObsoleteTexts)
{
    const corvane::Class& graphic = corvane::ClassOf<Graphic>();
    auto obsoleteText = [&](const corvane::Method* method) -> std::string {
        if (method == nullptr)
            return "missing";
        auto* mark = static_cast<System::ObsoleteAttribute*>(
            corvane::GetCustomAttribute(method->attributes, corvane::ClassOf<System::ObsoleteAttribute>()));
        return mark != nullptr && mark->get_Message() != nullptr ? mark->get_Message()->ToUtf8() : "none";
    };
    const corvane::Class* meshParameter[] = {&corvane::ClassOf<KestrumEngine::Mesh>()};
    const corvane::Class* builderParameter[] = {&corvane::ClassOf<VertexHelper>()};
    EXPECT_EQ("Use OnPopulateMesh instead.", obsoleteText(graphic.FindMethod("OnFillVBO", 1)));
    EXPECT_EQ("Use OnPopulateMesh(VertexHelper vh) instead.",
              obsoleteText(graphic.FindMethod("OnPopulateMesh", meshParameter, 1)));
    EXPECT_EQ("none", obsoleteText(graphic.FindMethod("OnPopulateMesh", builderParameter, 1)));
}
}
