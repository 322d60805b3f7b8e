#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/Images/Image.h"

#include <gtest/gtest.h>

namespace
{
using graphic_test::ShiftEffect;
using KestrumEngine::Vector2;
using KestrumEngine::UI::FillMethod;
using KestrumEngine::UI::Image;
using KestrumEngine::UI::ImageType;

class BaseMeshEffectTest : public graphic_test::GraphicTest
{
protected:
    static float FirstX() { return (*Graphic::get_workerMesh()->get_vertices())[0].x; }
};

TEST_F(BaseMeshEffectTest, AnEffectChangesTheMeshOfBothGenerationPathsAndSwitchingItMarksTheGraphic)
{
    graphic_test::PlainGraphic* legacy = NewGraphic("Legacy", m_Canvas);
    legacy->get_gameObject()->AddComponent<ShiftEffect>();
    RunPass();
    EXPECT_FLOAT_EQ(-49.0f, FirstX()) << "through a builder over the whole mesh";

    Image* image = NewImage("Image", m_Canvas, Vector2(100, 50));
    auto* effect = image->get_gameObject()->AddComponent<ShiftEffect>();
    RunPass();
    EXPECT_FLOAT_EQ(-49.0f, FirstX()) << "on the graphic's own builder";

    effect->set_enabled(false);
    EXPECT_TRUE(InGraphicQueue(image));
    RunPass();
    EXPECT_FLOAT_EQ(-50.0f, FirstX());
}

TEST_F(BaseMeshEffectTest, AFailingEffectOnAMeshStillReturnsItsBuilderLists)
{
    graphic_test::PlainGraphic* graphic = NewGraphic("Quad", m_Canvas);
    auto* effect = graphic->get_gameObject()->AddComponent<ShiftEffect>();
    effect->m_Fails = true;
    KestrumEngine::Mesh* mesh = KestrumEngine::Mesh::New();
    EXPECT_THROW(effect->ModifyMesh(mesh), corvane::ScriptThrow);
    ASSERT_NE(nullptr, effect->m_LastBuilder);
    EXPECT_EQ(nullptr, effect->m_LastBuilder->m_Positions) << "disposed: its lists are back in their pools";
    EXPECT_EQ(nullptr, effect->m_LastBuilder->m_Indices);
}
}
