/*
 * Checks the raw image through the shared graphic fixture: its fallback texture, the geometry and
 * native size that follow from the texture region, and which setters queue it for a redraw. The
 * region is a part of the texture in uv units, so it decides both the size in pixels and the uvs
 * of the quad.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/UIVertex.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/Images/RawImage.h"

#include <gtest/gtest.h>

namespace
{
using KestrumEngine::Rect;
using KestrumEngine::Vector2;

class RawImageTest : public graphic_test::GraphicTest
{
protected:
    RawImage* NewRawImage(Vector2 size)
    {
        KestrumEngine::GameObject* host = NewRect("Raw", m_Canvas, size);
        host->AddComponent<KestrumEngine::CanvasRenderer>();
        return host->AddComponent<RawImage>();
    }
};

TEST_F(RawImageTest, WithoutATextureItDrawsTheWhiteTexture)
{
    RawImage* image = NewRawImage(Vector2(40, 20));
    EXPECT_EQ(image->get_mainTexture(), KestrumEngine::Texture2D::get_whiteTexture());
}

TEST_F(RawImageTest, TheRegionPicksTheTexturePartForTheQuadAndTheNativeSize)
{
    RawImage* image = NewRawImage(Vector2(40, 20));
    auto* texture = KestrumEngine::Texture2D::New(256, 128);
    image->set_displayTexture(texture);
    // The right half of 256 x 128 pixels is 128 x 128, so the quad below runs from -64 to 64 while
    // u runs from 0.5 to 1.
    image->set_textureRegion(Rect(0.5f, 0, 0.5f, 1));
    image->SizeToTexture();
    KestrumEngine::RectTransform* rect = image->get_rectTransform();
    EXPECT_EQ(rect->get_sizeDelta(), Vector2(128, 128));
    // With equal anchors the size delta is the size itself, independent of the parent.
    EXPECT_EQ(rect->get_anchorMax(), rect->get_anchorMin());

    VertexHelper* builder = VertexHelper::New();
    image->OnPopulateMesh(builder);
    ASSERT_EQ(builder->VertexCount(), 4);
    EXPECT_EQ(builder->IndexCount(), 6);
    const struct
    {
        // In builder order: lower left, upper left, upper right, lower right.
        float x, y, u, v;
    } corners[] = {{-64, -64, 0.5f, 0}, {-64, 64, 0.5f, 1}, {64, 64, 1, 1}, {64, -64, 1, 0}};
    for (int32_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        KestrumEngine::UIVertex vertex;
        builder->ReadVertex(vertex, i);
        EXPECT_EQ(vertex.position.x, corners[i].x);
        EXPECT_EQ(vertex.position.y, corners[i].y);
        EXPECT_EQ(vertex.uv0.x, corners[i].u);
        EXPECT_EQ(vertex.uv0.y, corners[i].v);
    }
    builder->ReturnLists();
}

TEST_F(RawImageTest, OnlyAnotherTextureOrRegionMarksTheImage)
{
    RawImage* image = NewRawImage(Vector2(40, 20));
    auto* texture = KestrumEngine::Texture2D::New(8, 8);
    image->set_displayTexture(texture);
    // The pass empties the queue that the first texture filled, so what is found there later comes
    // from the setters below.
    RunPass();
    image->set_displayTexture(texture);
    // This is already the default region, so setting it changes nothing.
    image->set_textureRegion(Rect(0, 0, 1, 1));
    EXPECT_FALSE(InGraphicQueue(image));
    image->set_textureRegion(Rect(0, 0, 0.5f, 1));
    EXPECT_TRUE(InGraphicQueue(image));
}
}
