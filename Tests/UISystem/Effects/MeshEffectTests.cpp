/*
 * Runs the shadow, outline and position effects on a builder that holds one quad and compares the
 * vertices they leave behind. The fixture first saves the quad as a flat triangle list of six
 * vertices. An effect is then called directly through ModifyMesh, and its output is read back as
 * blocks of six, matched against the saved source with an offset and a colour. Copies come before
 * the graphic's own block, so the original is expected last. The last test instead watches when a
 * changed shadow setting queues the graphic for a rebuild.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/UIVertex.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Effects/Outline.h"
#include "UISystem/Effects/PositionAsUV1.h"
#include "UISystem/Effects/Shadow.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/Graphics/VertexHelper.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using KestrumEngine::Color;
using KestrumEngine::Color32;
using KestrumEngine::UIVertex;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

class MeshEffectTest : public graphic_test::GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        // The effects are added to an object that carries a graphic, which the rebuild test needs
        // in order to see it queued.
        m_Host = NewGraphic("Graphic", m_Canvas)->get_gameObject();
        m_Builder = VertexHelper::New();
        // One quad, 10 x 20 from the origin, white with the alpha 128.
        const Color32 colour(255, 255, 255, 128);
        m_Builder->AppendVertex(Vector3(0, 0, 0), colour, Vector2(0, 0));
        m_Builder->AppendVertex(Vector3(0, 20, 0), colour, Vector2(0, 1));
        m_Builder->AppendVertex(Vector3(10, 20, 0), colour, Vector2(1, 1));
        m_Builder->AppendVertex(Vector3(10, 0, 0), colour, Vector2(1, 0));
        // The two triangles share the diagonal from corner 0 to corner 2, so four vertices are
        // used through six indices.
        m_Builder->AppendTriangle(0, 1, 2);
        m_Builder->AppendTriangle(2, 3, 0);
        // Must be taken before an effect runs, as ExpectCopy measures the output against it.
        m_Source = Triangles();
    }
    void TearDown() override
    {
        // The builder's lists go back before the base fixture is torn down.
        m_Builder->ReturnLists();
        GraphicTest::TearDown();
    }
    std::vector<UIVertex> Triangles()
    {
        auto* list = SharedListPool<UIVertex>::Get();
        m_Builder->ReadTriangleList(list);
        std::vector<UIVertex> vertices;
        // The vertices are copied out before the list is released, because a pooled list may be
        // handed to another user afterwards.
        for (int32_t i = 0; i < list->get_Count(); ++i)
            vertices.push_back(list->get_Item(i));
        SharedListPool<UIVertex>::Release(list);
        return vertices;
    }
    // Block b of the output is the source moved by the offset, in the colour.
    void ExpectCopy(const std::vector<UIVertex>& output, size_t block, Vector2 offset, Color32 colour)
    {
        SCOPED_TRACE(block);
        for (size_t i = 0; i < m_Source.size(); ++i)
        {
            // With six source vertices, vertex 2 of block 1 is output[8]. The caller has to make
            // sure the output holds that many blocks.
            const UIVertex& made = output[block * m_Source.size() + i];
            EXPECT_EQ(made.position.x, m_Source[i].position.x + offset.x);
            EXPECT_EQ(made.position.y, m_Source[i].position.y + offset.y);
            EXPECT_EQ(made.color.r, colour.r);
            EXPECT_EQ(made.color.a, colour.a);
            EXPECT_EQ(made.uv0.x, m_Source[i].uv0.x);
        }
    }

    KestrumEngine::GameObject* m_Host = nullptr;
    VertexHelper* m_Builder = nullptr;
    std::vector<UIVertex> m_Source;
};

TEST_F(MeshEffectTest, AShadowDrawsAnOffsetTintedCopyBeforeTheGraphic)
{
    auto* shadow = m_Host->AddComponent<Shadow>();
    // The alpha byte 128: the default 0.5 makes 127.
    shadow->set_shadowColor(Color(0, 0, 0, 128 / 255.0f));
    shadow->ModifyMesh(m_Builder);
    const std::vector<UIVertex> output = Triangles();
    // Six vertices for the shadow and six for the graphic. The shadow's alpha is 128 * 128 / 255 =
    // 64.25, stored as the byte 64.
    ASSERT_EQ(output.size(), 12u);
    EXPECT_EQ(m_Builder->IndexCount(), 12);
    // Half the shadow's alpha of the source's 128.
    ExpectCopy(output, 0, Vector2(1, -1), Color32(0, 0, 0, 64));
    ExpectCopy(output, 1, Vector2(0, 0), Color32(255, 255, 255, 128));
}

TEST_F(MeshEffectTest, AShadowWithoutTheGraphicsAlphaKeepsItsOwn)
{
    auto* shadow = m_Host->AddComponent<Shadow>();
    // With the multiplication on, the full alpha of 255 would come out as 128, so the 255 expected
    // below shows that it was skipped.
    shadow->set_multiplyByGraphicAlpha(false);
    shadow->set_shadowColor(Color(1, 0, 0, 1));
    shadow->set_shadowOffset(Vector2(3, 4));
    shadow->ModifyMesh(m_Builder);
    ExpectCopy(Triangles(), 0, Vector2(3, 4), Color32(255, 0, 0, 255));
}

TEST_F(MeshEffectTest, AShadowGrowsALargeListOnceToExactlyTheSizeItNeeds)
{
    // Filled one by one, the list's array has doubled to 1024 slots; doubling again while the
    // copies are appended would leave 2048.
    auto* list = Shadow::VertexList::New();
    for (int32_t i = 0; i < 1000; ++i)
        list->Add(m_Source[static_cast<size_t>(i) % m_Source.size()]);
    ASSERT_EQ(list->get_Capacity(), 1024);
    // Copies the range from 0 to 1000 and moves the copies by (1, -1). The 1000 added vertices
    // make 2000, which the capacity must match exactly.
    m_Host->AddComponent<Shadow>()->CastShadow(list, Color32(0, 0, 0, 255), 0, 1000, 1, -1);
    EXPECT_EQ(list->get_Count(), 2000);
    EXPECT_EQ(list->get_Capacity(), 2000);
    // The last slot holds the original of vertex 999, which is source vertex 999 % 6 = 3. Its x
    // lacks the shadow's offset of 1, so the originals lie behind the copies.
    EXPECT_EQ(list->get_Item(1999).position.x, m_Source[999 % m_Source.size()].position.x);
}

TEST_F(MeshEffectTest, AnOutlineDrawsFourDiagonalCopiesAndThenTheGraphic)
{
    // The default colour: black at 0.5, the alpha byte 127, times 128 / 255.
    m_Host->AddComponent<Outline>()->ModifyMesh(m_Builder);
    const std::vector<UIVertex> output = Triangles();
    // Four copies and the graphic make five blocks of six.
    ASSERT_EQ(output.size(), 30u);
    // 127 * 128 / 255 is about 63.7 and the fraction is dropped, hence 63 and not 64.
    const Color32 tint(0, 0, 0, 63);
    ExpectCopy(output, 0, Vector2(1, -1), tint);
    ExpectCopy(output, 1, Vector2(1, 1), tint);
    ExpectCopy(output, 2, Vector2(-1, -1), tint);
    ExpectCopy(output, 3, Vector2(-1, 1), tint);
    ExpectCopy(output, 4, Vector2(0, 0), Color32(255, 255, 255, 128));
}

TEST_F(MeshEffectTest, SwitchedOffShadowsLeaveTheMeshButThePositionCopyStillWritesIt)
{
    auto* outline = m_Host->AddComponent<Outline>();
    auto* shadow = m_Host->AddComponent<Shadow>();
    auto* positions = m_Host->AddComponent<PositionAsUV1>();
    outline->set_enabled(false);
    shadow->set_enabled(false);
    positions->set_enabled(false);
    outline->ModifyMesh(m_Builder);
    shadow->ModifyMesh(m_Builder);
    // Four vertices and six indices mean the quad still shares its corners. Had a disabled effect
    // written the mesh back as a flat triangle list, there would be six vertices.
    EXPECT_EQ(m_Builder->VertexCount(), 4);
    EXPECT_EQ(m_Builder->IndexCount(), 6);
    // ModifyMesh of this effect does not ask whether it is enabled, unlike the two above, so the
    // positions are written all the same.
    positions->ModifyMesh(m_Builder);
    for (int32_t i = 0; i < m_Builder->VertexCount(); ++i)
    {
        UIVertex vertex;
        m_Builder->ReadVertex(vertex, i);
        EXPECT_EQ(vertex.uv1.x, vertex.position.x);
        EXPECT_EQ(vertex.uv1.y, vertex.position.y);
    }
}

TEST_F(MeshEffectTest, AShadowOffsetStaysWithinSixHundredAndOnlyAChangeRebuilds)
{
    auto* graphic = m_Host->GetComponent<Graphic>();
    auto* shadow = m_Host->AddComponent<Shadow>();
    // Empties the rebuild queue, so that finding the graphic in it later can be put down to the
    // setter just called.
    RunPass();
    shadow->set_shadowOffset(Vector2(1000, -1000));
    EXPECT_EQ(shadow->get_shadowOffset(), Vector2(600, -600));
    EXPECT_TRUE(InGraphicQueue(graphic));
    RunPass();
    // Clamped to (600, -600), this equals the stored offset. The comparison thus has to happen
    // after clamping, or the graphic would be queued for nothing.
    shadow->set_shadowOffset(Vector2(700, -601));
    EXPECT_FALSE(InGraphicQueue(graphic));
    // The colour and the alpha flag rebuild on every store.
    shadow->set_shadowColor(shadow->get_shadowColor());
    EXPECT_TRUE(InGraphicQueue(graphic));
}
}
