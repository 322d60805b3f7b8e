/*
 * Checks when a marker component writes its tag: adding the component leaves the object's tag as
 * it was, and the first frame after that replaces "Untagged" with the marker tag.
 */
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Widgets/KitTagMarker.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// With the engine's tag manager, which knows the built-in tags.
class KitTagMarkerTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        KitSceneTest::SetUp();
        // Built after the base set-up, which is why the scope sits in an optional instead of being
        // a plain member.
        m_KitTags.emplace(kTagManagerSlot);
    }
    void TearDown() override
    {
        // The scene is torn down while the tag manager is still in its slot; the scope ends after
        // it.
        KitSceneTest::TearDown();
        m_KitTags.reset();
    }
    std::optional<kestrum::test::EngineManagerScope<TagManager>> m_KitTags;
};

TEST_F(KitTagMarkerTest, StartTagsAnUntaggedObjectAndLeavesATaggedOneAlone)
{
    KestrumEngine::GameObject* plain = NewHost("Plain");
    plain->AddComponent<KitTagMarker>();
    KestrumEngine::GameObject* tagged = NewHost("Tagged");
    tagged->set_tag(corvane::String::New(KitTagMarker::kMarkerTag));
    auto* marker = tagged->AddComponent<KitTagMarker>();
    EXPECT_EQ(plain->get_tag()->ToUtf8(), "Untagged");
    m_Loop->RunFrame();
    EXPECT_EQ(plain->get_tag()->ToUtf8(), KitTagMarker::kMarkerTag);
    EXPECT_EQ(tagged->get_tag()->ToUtf8(), KitTagMarker::kMarkerTag);
    EXPECT_EQ(marker->countSetting, 35);
    EXPECT_FLOAT_EQ(marker->lowerBound, -100.0f);
}
}
