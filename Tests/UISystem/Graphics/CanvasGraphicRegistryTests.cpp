#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/Canvas.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Graphics/CanvasGraphicRegistry.h"

#include <gtest/gtest.h>

namespace
{
using KestrumEngine::Canvas;
using KestrumEngine::Vector2;

class CanvasGraphicRegistryTest : public graphic_test::GraphicTest
{
protected:
    Canvas* CanvasOf(KestrumEngine::GameObject* host) { return host->GetComponent<Canvas>(); }
    static bool Holds(Canvas* canvas) { return CanvasGraphicRegistry::get_instance()->m_Graphics->ContainsKey(canvas); }
};

TEST_F(CanvasGraphicRegistryTest, AGraphicIsHeldOnceAndUnknownRemovalsChangeNothing)
{
    Canvas* canvas = CanvasOf(m_Canvas);
    graphic_test::PlainGraphic* graphic = NewGraphic("Quad", m_Canvas);
    CanvasGraphicRegistry::RegisterGraphicForCanvas(canvas, graphic);
    GraphicSet* graphics = CanvasGraphicRegistry::GetGraphicsForCanvas(canvas);
    ASSERT_EQ(1, graphics->get_Count()) << "enabling registered it once; registering again adds nothing";
    EXPECT_EQ(graphic, graphics->get_Item(0));

    graphic_test::PlainGraphic* stranger = NewGraphic("Stranger", NewCanvas("Other"));
    CanvasGraphicRegistry::UnregisterGraphicForCanvas(canvas, stranger);
    CanvasGraphicRegistry::UnregisterGraphicForCanvas(CanvasOf(NewCanvas("Empty")), graphic);
    EXPECT_EQ(1, CanvasGraphicRegistry::GetGraphicsForCanvas(canvas)->get_Count());
    CanvasGraphicRegistry::RegisterGraphicForCanvas(nullptr, graphic);
}

TEST_F(CanvasGraphicRegistryTest, ALiveCanvasKeepsItsOwnEmptySetAfterItsLastGraphicLeaves)
{
    Canvas* canvas = CanvasOf(m_Canvas);
    graphic_test::PlainGraphic* graphic = NewGraphic("Quad", m_Canvas);
    GraphicSet* own = CanvasGraphicRegistry::GetGraphicsForCanvas(canvas);
    graphic->set_enabled(false);
    EXPECT_EQ(own, CanvasGraphicRegistry::GetGraphicsForCanvas(canvas));
    EXPECT_EQ(0, own->get_Count());
    EXPECT_NE(own, CanvasGraphicRegistry::GetGraphicsForCanvas(CanvasOf(NewCanvas("Never used"))))
        << "a canvas without an entry gets the shared empty set";
}

TEST_F(CanvasGraphicRegistryTest, ADestroyedCanvasIsForgottenWhenAskedForOrWhenAnotherCanvasFirstRegisters)
{
    KestrumEngine::GameObject* asked = NewCanvas("Asked");
    Canvas* askedCanvas = CanvasOf(asked);
    NewGraphic("Quad", asked);
    KestrumEngine::GameObject* swept = NewCanvas("Swept");
    Canvas* sweptCanvas = CanvasOf(swept);
    NewGraphic("Quad", swept);
    ASSERT_TRUE(Holds(askedCanvas));
    ASSERT_TRUE(Holds(sweptCanvas));

    KestrumEngine::Object::DestroyImmediate(asked);
    EXPECT_EQ(0, CanvasGraphicRegistry::GetGraphicsForCanvas(askedCanvas)->get_Count());
    EXPECT_FALSE(Holds(askedCanvas));

    NewGraphic("Quad", m_Canvas);
    KestrumEngine::Object::DestroyImmediate(swept);
    NewGraphic("Quad", NewCanvas("Dropdown list"));
    EXPECT_FALSE(Holds(sweptCanvas));
    EXPECT_TRUE(Holds(CanvasOf(m_Canvas))) << "live canvases keep their entries";
}
}
