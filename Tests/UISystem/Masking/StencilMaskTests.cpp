/*
 * Checks the stencil settings that nested masks and the graphics below them draw with, and the
 * cache that shares those material variants. The fixture builds chains of masked images, runs a
 * rebuild pass and reads the settings back from the engine material. The cache and the test log
 * are shared state, emptied before each test so that entry counts and messages belong to that test
 * alone. The last tests use the cache directly, where each Add needs a matching Release.
 */
#include "Runtime/Rendering/Material.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/EngineShaders.h"
#include "Runtime/Shaders/ErrorShaderSource.h"
#include "Runtime/Shaders/Shader.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/UISystem/EventSystem/UITestLog.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Masking/Mask.h"
#include "UISystem/Masking/StencilMaterialCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using KestrumEngine::UI::Image;
using ScriptMaterial = KestrumEngine::Material;

// The stencil settings a material draws with.
struct StencilSettings
{
    // The case tables fill these by position, so the order of the fields matters. The defaulted
    // comparison covers all six.
    int reference, operation, comparison, readMask, writeMask, colorMask;
    bool operator==(const StencilSettings&) const = default;
};

// Lets a failed comparison print named values.
std::ostream& operator<<(std::ostream& out, const StencilSettings& s)
{
    return out << "{ref " << s.reference << ", op " << s.operation << ", comp " << s.comparison << ", read "
               << s.readMask << ", write " << s.writeMask << ", colour " << s.colorMask << "}";
}

// Reads from the engine's material behind the script object, which is what gets drawn. The
// material must not be null, hence the fatal null checks ahead of some calls.
float PropertyOf(ScriptMaterial* material, const char* name)
{
    auto* engine = static_cast<::Material*>(material->GetNativePointer());
    return engine->GetFloat(FastPropertyName(KestrumEngine::Shader::PropertyToID(corvane::String::New(name))));
}

StencilSettings SettingsOf(ScriptMaterial* material)
{
    // The properties are stored as floats but hold whole numbers, so the casts lose nothing.
    return {int(PropertyOf(material, "_Stencil")),          int(PropertyOf(material, "_StencilOp")),
            int(PropertyOf(material, "_StencilComp")),      int(PropertyOf(material, "_StencilReadMask")),
            int(PropertyOf(material, "_StencilWriteMask")), int(PropertyOf(material, "_ColorMask"))};
}

class StencilMaskTest : public graphic_test::GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        // Entries counts the whole cache, so variants left from elsewhere would upset the exact
        // counts.
        StencilMaterialCache::DropAll();
        ui_test::UITestLog::Take();
    }
    void TearDown() override
    {
        StencilMaterialCache::DropAll();
        GraphicTest::TearDown();
    }
    // count images nested under the parent, each carrying a mask.
    std::vector<Mask*> MaskChain(GameObject* parent, int count)
    {
        std::vector<Mask*> masks;
        for (int i = 0; i < count; ++i)
        {
            Image* image = NewImage("Mask", parent, Vector2(100, 100));
            masks.push_back(image->get_gameObject()->AddComponent<Mask>());
            // The next image goes below this one, so the front of the list is the outermost mask
            // and the back the deepest. A mask at depth n needs a chain of n + 1.
            parent = image->get_gameObject();
        }
        return masks;
    }
    static Image* ImageOf(Mask* mask) { return mask->get_gameObject()->GetComponent<Image>(); }
    static int Entries() { return StencilMaterialCache::Entries()->get_Count(); }
};

TEST_F(StencilMaskTest, EachNestingDepthWritesItsBitUnderTheBitsOfTheMasksAboveAndPopsItAgain)
{
    struct Case
    {
        int depth;
        bool drawMaskGraphic;
        StencilSettings mask, unmask;
    };
    // Below the top level, a mask at depth d refers to its own bit plus the bits above it, reads
    // the bits above and writes both. At depth 2 the own bit is 4 and those above are 3, so
    // reference 7, read 3, write 7, and the pop refers to 3. Depth 0 has nothing above it and uses
    // full masks. The last field is 15 when the mask's graphic is drawn and 0 when it is not; the
    // pop always has 0.
    const Case cases[] = {
        {0, true, {1, 2, 8, 255, 255, 15}, {1, 1, 8, 255, 255, 0}},
        {0, false, {1, 2, 8, 255, 255, 0}, {1, 1, 8, 255, 255, 0}},
        {1, true, {3, 2, 3, 1, 3, 15}, {1, 2, 3, 1, 3, 0}},
        {2, false, {7, 2, 3, 3, 7, 0}, {3, 2, 3, 3, 7, 0}},
        {7, true, {255, 2, 3, 127, 255, 15}, {127, 2, 3, 127, 255, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.depth);
        std::vector<Mask*> masks = MaskChain(m_Canvas, c.depth + 1);
        Mask* deepest = masks.back();
        deepest->set_drawMaskGraphic(c.drawMaskGraphic);
        RunPass();
        // Fatal, since the settings are read through this pointer next.
        ASSERT_NE(deepest->m_MaskMaterial, nullptr);
        EXPECT_EQ(SettingsOf(deepest->m_MaskMaterial), c.mask);
        EXPECT_EQ(SettingsOf(deepest->m_UnmaskMaterial), c.unmask);
        // The shape writes only where it is visible; the pop material's write is its own.
        EXPECT_EQ(PropertyOf(deepest->m_MaskMaterial, "_UseUIAlphaClip"), 1.0f);
        // A graphic carrying a mask draws with the mask's material, not a testing variant.
        EXPECT_EQ(ImageOf(deepest)->get_materialForRendering(), deepest->m_MaskMaterial);
        EXPECT_TRUE(ui_test::UITestLog::Take().empty());
        // Destroying the outermost image takes the whole chain along. The pass after it works off
        // what that left queued before the next chain is built.
        KestrumEngine::Object::DestroyImmediate(masks.front()->get_gameObject());
        RunPass();
    }
}

// Eight masks use up the eight stencil bits: depth 7 already refers to 255, and a ninth would need
// bit 256. It gets no mask material and its image falls back to the base one.
TEST_F(StencilMaskTest, ANinthNestedMaskReportsOncePerRebuildAndDrawsWithTheBaseMaterial)
{
    std::vector<Mask*> masks = MaskChain(m_Canvas, 9);
    Mask* ninth = masks.back();
    RunPass();
    EXPECT_EQ(ninth->m_MaskMaterial, nullptr);
    EXPECT_EQ(ImageOf(ninth)->get_materialForRendering(), ImageOf(ninth)->get_material());
    // Discards what the first pass reported, so that the checks below see new messages alone.
    ui_test::UITestLog::Take();
    // Passes that rebuild nothing of it say nothing more.
    RunPass();
    RunPass();
    EXPECT_TRUE(ui_test::UITestLog::Take().empty());
    // Queues exactly one more material rebuild, which brings exactly one more message.
    ImageOf(ninth)->SetMaterialDirty();
    RunPass();
    const std::vector<std::string> log = ui_test::UITestLog::Take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Error: Stencil masks nest at most eight deep"), std::string::npos) << log[0];
}

TEST_F(StencilMaskTest, GraphicsBelowMasksTestTheBitsOfEveryActiveMaskAboveThem)
{
    std::vector<Mask*> masks = MaskChain(m_Canvas, 2);
    Image* leaf = NewImage("Leaf", masks.back()->get_gameObject(), Vector2(10, 10));
    RunPass();
    // Two masks above give the value 2, and the leaf tests the bits (1 << 2) - 1 = 3. Its write
    // mask is 0, so it leaves the stencil as the masks set it.
    EXPECT_EQ(leaf->get_stencilValue(), 2);
    ASSERT_NE(leaf->m_MaskMaterial, nullptr);
    EXPECT_EQ(SettingsOf(leaf->m_MaskMaterial), (StencilSettings{3, 0, 3, 3, 0, 15}));
    EXPECT_EQ(PropertyOf(leaf->m_MaskMaterial, "_UseUIAlphaClip"), 0.0f);

    struct Change
    {
        const char* name;
        std::function<void(bool)> apply;
        int depthWhileOff;
    };
    // Each change is undone before the next. Losing one of the two masks, or the graphic that
    // carries it, leaves a depth of 1; a leaf that takes no masking counts none.
    const Change changes[] = {
        {"mask disabled", [&](bool on) { masks[0]->set_enabled(on); }, 1},
        {"mask's graphic disabled", [&](bool on) { ImageOf(masks[1])->set_enabled(on); }, 1},
        {"graphic takes no masking", [&](bool on) { leaf->set_takesMasking(on); }, 0},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        change.apply(false);
        RunPass();
        EXPECT_EQ(leaf->get_stencilValue(), change.depthWhileOff);
        change.apply(true);
        RunPass();
        EXPECT_EQ(leaf->get_stencilValue(), 2);
        EXPECT_EQ(SettingsOf(leaf->get_materialForRendering()), (StencilSettings{3, 0, 3, 3, 0, 15}));
    }
}

// Masks above a canvas with its own sorting do not count for what lies below that canvas. The
// image directly under it has depth 0 and keeps its base material, and the mask inside it gets the
// settings of a top-level mask.
TEST_F(StencilMaskTest, ACanvasThatSortsOnItsOwnRestartsTheCount)
{
    std::vector<Mask*> outer = MaskChain(m_Canvas, 1);
    GameObject* nested = NewRect("Nested", outer[0]->get_gameObject(), Vector2(100, 100));
    nested->AddComponent<KestrumEngine::Canvas>()->set_overrideSorting(true);
    Image* direct = NewImage("Direct", nested, Vector2(10, 10));
    std::vector<Mask*> inner = MaskChain(nested, 1);
    Image* underInner = NewImage("UnderInner", inner[0]->get_gameObject(), Vector2(10, 10));
    RunPass();
    EXPECT_EQ(direct->get_stencilValue(), 0);
    EXPECT_EQ(direct->get_materialForRendering(), direct->get_material());
    EXPECT_EQ(underInner->get_stencilValue(), 1);
    EXPECT_EQ(SettingsOf(inner[0]->m_MaskMaterial), (StencilSettings{1, 2, 8, 255, 255, 15}));
}

TEST_F(StencilMaskTest, ADisabledMaskAcceptsRaycastsEverywhereAndAnEnabledOneInsideItsRect)
{
    Mask* mask = MaskChain(m_Canvas, 1)[0];
    // The mask is 100 by 100, so a point 500 further along both axes is well outside it.
    const KestrumEngine::Vector3 centre = mask->get_transform()->get_position();
    const Vector2 inside(centre.x, centre.y);
    const Vector2 outside(centre.x + 500, centre.y + 500);
    EXPECT_TRUE(mask->AcceptsRaycastAt(inside, nullptr));
    EXPECT_FALSE(mask->AcceptsRaycastAt(outside, nullptr));
    mask->set_enabled(false);
    // The same outside point is now accepted, as a disabled mask filters nothing.
    EXPECT_TRUE(mask->AcceptsRaycastAt(outside, nullptr));
}

TEST_F(StencilMaskTest, DisablingAMaskGivesItsMaterialsBackAndTakesThePopFromItsRenderer)
{
    Mask* mask = MaskChain(m_Canvas, 1)[0];
    Image* leaf = NewImage("Leaf", mask->get_gameObject(), Vector2(10, 10));
    RunPass();
    // The mask, its pop and the leaf's test.
    EXPECT_EQ(Entries(), 3);
    mask->set_enabled(false);
    // The mask drops its own two materials, and the leaf, now with no mask above it, gives up its
    // testing variant in this rebuild. That empties the cache.
    RunPass();
    EXPECT_EQ(mask->m_MaskMaterial, nullptr);
    EXPECT_EQ(mask->m_UnmaskMaterial, nullptr);
    EXPECT_EQ(leaf->m_MaskMaterial, nullptr);
    EXPECT_EQ(Entries(), 0);
}

TEST_F(StencilMaskTest, VariantsAreSharedByTheirSettingsAndGoWithTheirLastHolder)
{
    ScriptMaterial* base = Graphic::get_defaultGraphicMaterial();
    // Equal settings return the same material and count one more holder. The third call differs in
    // the colour mask alone, which is enough for a separate entry.
    ScriptMaterial* first = StencilMaterialCache::Add(base, 1, 2, 8, 15);
    ScriptMaterial* second = StencilMaterialCache::Add(base, 1, 2, 8, 15);
    ScriptMaterial* other = StencilMaterialCache::Add(base, 1, 2, 8, 0);
    EXPECT_NE(first, base);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_EQ(Entries(), 2);
    EXPECT_NE(first->get_name()->ToUtf8().find("Stencil Id:1, Op:2, Comp:8"), std::string::npos);
    EXPECT_EQ(first->get_hideFlags(), KestrumEngine::HideFlags::HideAndDontSave);

    // The first release leaves one holder, so the entry stays; the second removes it.
    StencilMaterialCache::Release(first);
    EXPECT_EQ(Entries(), 2);
    StencilMaterialCache::Release(first);
    EXPECT_EQ(Entries(), 1);
    // Unknown or missing materials change nothing.
    StencilMaterialCache::Release(first);
    StencilMaterialCache::Release(base);
    StencilMaterialCache::Release(nullptr);
    EXPECT_EQ(Entries(), 1);
    // A released variant is not necessarily gone at once, so up to three frames are allowed for
    // its destruction.
    EXPECT_TRUE(RunFramesUntil([&] { return !ui_graphics::Exists(first); }, 3));
    EXPECT_TRUE(ui_graphics::Exists(other));

    // Clears entries that still have holders too: the other variant was never released.
    StencilMaterialCache::DropAll();
    EXPECT_EQ(Entries(), 0);
    EXPECT_TRUE(RunFramesUntil([&] { return !ui_graphics::Exists(other); }, 3));
}

TEST_F(StencilMaskTest, MaterialsThatNeedOrCannotTakeNoVariantComeBackAsTheyAre)
{
    ScriptMaterial* base = Graphic::get_defaultGraphicMaterial();
    // These settings ask for no change from the base material, so it comes back without an entry
    // in the cache.
    EXPECT_EQ(StencilMaterialCache::Add(base, 0, 0, 8, 15), base);
    EXPECT_EQ(StencilMaterialCache::Add(nullptr, 1, 2, 8, 15), nullptr);
    // With a reference alone, the remaining defaults lead to null even though the base material is
    // valid.
    EXPECT_EQ(StencilMaterialCache::Add(base, 1), nullptr);
    EXPECT_TRUE(ui_test::UITestLog::Take().empty());

    // The engine's error shader has no stencil block.
    auto* errorShader = static_cast<KestrumEngine::Shader*>(GetScriptingWrapper(GetEngineShader(kErrorShaderSource)));
    ScriptMaterial* bare = ScriptMaterial::New(errorShader);
    bare->set_name(corvane::String::New("Bare"));
    // A material that cannot be masked is returned unchanged with a warning that names it, and
    // nothing is cached.
    EXPECT_EQ(StencilMaterialCache::Add(bare, 1, 2, 8, 15), bare);
    const std::vector<std::string> log = ui_test::UITestLog::Take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Warning: Material Bare cannot be used for masking: it has no '_Stencil' property");
    EXPECT_EQ(Entries(), 0);
}
}
