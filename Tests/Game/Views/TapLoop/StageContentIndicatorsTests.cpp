/*
 * Checks two view components that switch scene objects by the state of the running game.
 * StageContentToggle compares each entry's groups and content values with the current stage and
 * the current play, while ContentModeIndicator reads the play's flag and the class-level flag on
 * StageRun. The tests write that state straight into the progress, ActiveContent and StageRun,
 * then call Refresh or raise the play's location event, and read back which targets are active.
 * ActiveContent::instance, StagePlay::LocationAttached and the StageRun flag are static, so the
 * fixture resets them around every test.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/TapLoop/StageContentIndicators.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace stage_content_indicators_tests
{
// A current play whose flag and first value query the test chooses.
class IndicatedPlay : public StagePlay
{
    CORVANE_CLASS(IndicatedPlay, StagePlay)

public:
    // NewObject receives only the class, so the two answers are written into the fields
    // afterwards.
    static IndicatedPlay* New(bool flag, bool value)
    {
        auto* play = static_cast<IndicatedPlay*>(corvane::NewObject(corvane::ClassOf<IndicatedPlay>()));
        play->flag = flag;
        play->value = value;
        return play;
    }
    // The argument is ignored: both ways of asking get the flag chosen in New.
    bool GetValue(bool) override { return flag; }
    // Stands for the content value that entries list: false matches 0 and true matches 1.
    bool QueryA() override { return value; }

    bool flag = false;
    bool value = false;
};
}

// Registered at global scope under the qualified name, which is why the namespace closes above and
// opens again below. ClassOf in New refers to this class.
CORVANE_DEFINE_CLASS(stage_content_indicators_tests::IndicatedPlay, GameAssembly, "Tests", "IndicatedPlay",
                     corvane::kClassPublic, CORVANE_FIELD(flag, corvane::kFieldPublic),
                     CORVANE_FIELD(value, corvane::kFieldPublic), CORVANE_METHOD(GetValue), CORVANE_METHOD(QueryA))

namespace stage_content_indicators_tests
{
using KestrumEngine::GameObject;

// An empty list gives an array of length zero, not null; the entry without content values in the
// first test depends on that.
corvane::Array<int32_t>* IntsOf(std::initializer_list<int32_t> values)
{
    auto* array = corvane::Array<int32_t>::New(values.size());
    size_t i = 0;
    for (int32_t v : values)
        (*array)[i++] = v;
    return array;
}

// A running game at stage 1 of group 0 and no current play; the scene's decorations under test.
class StageContentIndicatorsTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        StagePlay::LocationAttached = nullptr;
        StageRun::set_ClassFlag(false);
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        SetStage(0, 1);
        ActiveContent::get_Instance()->play = nullptr;
    }
    void TearDown() override
    {
        // The objects go first, while the progress and ActiveContent their components read are
        // still in place.
        for (GameObject* object : m_Objects)
            KestrumEngine::Object::DestroyImmediate(object);
        StageRun::set_ClassFlag(false);
        StagePlay::LocationAttached = nullptr;
        // Unsubscribe has to come before the pointer is cleared, because afterwards nothing here
        // could reach the instance to detach it.
        if (ActiveContent::instance != nullptr)
            ActiveContent::instance->Unsubscribe();
        ActiveContent::instance = nullptr;
        // The tap model and the roster are released while m_Progress is still the running game;
        // only then is the game data taken down.
        m_Progress->get_TapModel()->Release();
        m_Progress->get_Heroes()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }

    // A plain field write that notifies nobody, so a toggle sees the new stage at its next refresh
    // and not before.
    void SetStage(int32_t group, int32_t number)
    {
        m_Progress->get_StageProgress()->currentStageRef = StageRef::New(group, number);
    }
    // Records the object in m_Objects, so whatever a test creates through here is destroyed in
    // TearDown, even when an assertion ends the test early.
    GameObject* NewObject(const char* name)
    {
        m_Objects.push_back(GameObject::New(corvane::String::New(name)));
        return m_Objects.back();
    }
    // An entry whose target starts in the opposite state of what is expected of it, so every
    // expectation sees the toggle act.
    StageContentEntry* Entry(std::initializer_list<int32_t> groups, std::initializer_list<int32_t> values)
    {
        auto* entry = static_cast<StageContentEntry*>(corvane::NewObject(corvane::ClassOf<StageContentEntry>()));
        entry->groups = IntsOf(groups);
        entry->contentValues = IntsOf(values);
        entry->target = NewObject("Decoration");
        return entry;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    std::vector<GameObject*> m_Objects;
};

TEST_F(StageContentIndicatorsTest, EachDecorationShowsExactlyForItsGroupsAndContentValues)
{
    GameObject* host = NewObject("Stage Decorations");
    // The host stays inactive until all five slots are filled, so activating it meets the complete
    // array, including the null slot that has to be skipped.
    host->SetActive(false);
    auto* toggle = host->AddComponent<StageContentToggle>();
    toggle->entries = corvane::Array<StageContentEntry*>::New(5);
    (*toggle->entries)[0] = Entry({0}, {0});
    (*toggle->entries)[1] = Entry({0}, {});
    (*toggle->entries)[2] = Entry({1}, {0, 1});
    (*toggle->entries)[3] = Entry({0, 1}, {1});
    (*toggle->entries)[4] = nullptr;
    host->SetActive(true);
    // An entry shows when its groups contain the stage's group and its values contain the content
    // value; no play counts as value 0. In "group 1, no content" the value column is true but
    // unused, so entry 2 with {0, 1} shows and entry 3 with {1} stays hidden. Entry 1 lists no
    // values and is hidden in every row.
    const struct
    {
        const char* state;
        int32_t group;
        bool hasPlay;
        bool value;
        bool shown[4];
    } cases[] = {
        {"group 0, no content", 0, false, false, {true, false, false, false}},
        {"group 0, content value 0", 0, true, false, {true, false, false, false}},
        {"group 0, content value 1", 0, true, true, {false, false, false, true}},
        {"group 1, content value 1", 1, true, true, {false, false, true, true}},
        {"group 1, no content", 1, false, true, {false, false, true, false}},
        {"group 2, content value 1", 2, true, true, {false, false, false, false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        SetStage(c.group, 3);
        ActiveContent::get_Instance()->play = c.hasPlay ? IndicatedPlay::New(false, c.value) : nullptr;
        // Presetting the opposite state makes Refresh prove both showing and hiding, and wipes out
        // what the previous row left. The loop stops at 4 because the fifth slot is null and has
        // no target.
        for (int32_t i = 0; i < 4; ++i)
            (*toggle->entries)[i]->target->SetActive(!c.shown[i]);
        toggle->Refresh();
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ((*toggle->entries)[i]->target->get_activeSelf(), c.shown[i]) << "entry " << i;
    }
}

TEST_F(StageContentIndicatorsTest, ThePlayTakingItsLocationRefreshesTheDecorationsWhileTheToggleIsEnabled)
{
    GameObject* host = NewObject("Stage Decorations");
    auto* toggle = host->AddComponent<StageContentToggle>();
    toggle->entries = corvane::Array<StageContentEntry*>::New(1);
    (*toggle->entries)[0] = Entry({1}, {0});
    GameObject* target = (*toggle->entries)[0]->target;
    // The entry was assigned after the component joined an active host, so the first pass is
    // requested by hand. The stage is in group 0 and the entry names group 1, which hides the
    // target.
    toggle->Refresh();
    ASSERT_FALSE(target->get_activeSelf());

    // This play only raises the event. It is not put into ActiveContent, so the content value
    // remains 0, the one the entry lists.
    auto* play = IndicatedPlay::New(false, false);
    SetStage(1, 2);
    play->RaiseLocationAttached();
    EXPECT_TRUE(target->get_activeSelf()) << "the special group's stage took its location";

    // Disabling comes before the move back to group 0. A toggle still listening would hide the
    // target on the next event, so a target that stays active shows that it has detached.
    host->SetActive(false);
    SetStage(0, 2);
    play->RaiseLocationAttached();
    EXPECT_TRUE(target->get_activeSelf()) << "a disabled toggle does not listen";
}

TEST_F(StageContentIndicatorsTest, TheModeIndicatorShowsPrimaryWithTheContentsFlagAndSecondaryOnlyWithTheRunsFlagToo)
{
    GameObject* host = NewObject("Mode Indicator");
    auto* indicator = host->AddComponent<ContentModeIndicator>();
    indicator->primary = NewObject("Primary");
    indicator->secondary = NewObject("Secondary");
    // In the first row both flags are up, yet nothing shows, since without a play there is no
    // content flag to ask. The third and fourth rows differ only in the runs' flag and so isolate
    // the secondary object.
    const struct
    {
        const char* state;
        bool hasPlay;
        bool flag;
        bool runsFlag;
        bool primary;
        bool secondary;
    } cases[] = {
        {"no content", false, true, true, false, false},
        {"content without its flag", true, false, true, false, false},
        {"flagged content, runs' flag down", true, true, false, true, false},
        {"flagged content, runs' flag up", true, true, true, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        ActiveContent::get_Instance()->play = c.hasPlay ? IndicatedPlay::New(c.flag, false) : nullptr;
        StageRun::set_ClassFlag(c.runsFlag);
        indicator->primary->SetActive(!c.primary);
        indicator->secondary->SetActive(!c.secondary);
        indicator->Refresh();
        EXPECT_EQ(indicator->primary->get_activeSelf(), c.primary);
        EXPECT_EQ(indicator->secondary->get_activeSelf(), c.secondary);
    }
    // The last row left both flags up, so this refresh would want to show the secondary object and
    // meets the null. The object itself is still held by m_Objects for TearDown.
    indicator->secondary = nullptr;
    indicator->Refresh();
    EXPECT_TRUE(indicator->primary->get_activeSelf()) << "a missing object is passed over";
}
}
