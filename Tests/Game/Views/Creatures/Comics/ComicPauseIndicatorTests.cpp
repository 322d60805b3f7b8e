/*
 * Checks that a pause indicator passes its comic's paused state to an animator parameter, both
 * when it is enabled and on later changes. The pause and resume events belong to the ComicPlayer
 * class and are shared by all comics, so a second comic is there to show that the indicator
 * filters by player. A fake native stands in for the animator's SetBoolID and notes each call, and
 * ReadyValues reduces the notes to the one parameter of interest.
 */
#include "Game/Views/Creatures/Comics/ComicPauseIndicator.h"
#include "Game/Views/Creatures/Comics/ComicPlayer.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace comic_pause_indicator_tests
{
using KestrumEngine::GameObject;

// The bool parameters the indicator's animator is given, as (hash, value).
std::vector<std::pair<int32_t, bool>> s_IndicatorBools;

// Two comics (their animators' speed calls are the engine's) and, on an object of its own, an
// indicator of the first over an animator whose bools are noted; the indicator starts disabled.
class ComicPauseIndicatorTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The events are static, so a listener left from another test would still be called; they
        // are cleared here and again in TearDown.
        ComicPlayer::Paused = ComicPlayer::Resumed = nullptr;
        m_Fakes = std::make_unique<kestrum::test::FakeNatives>();
        // The fake is found by the native's full name, so this text must match the engine call
        // exactly. It is in place before any animator is created.
        m_Fakes->Add<void(KestrumEngine::Animator*, int32_t, bool)>(
            "KestrumEngine.Animator::SetBoolID",
            [](KestrumEngine::Animator*, int32_t id, bool value) { s_IndicatorBools.emplace_back(id, value); });
        s_IndicatorBools.clear();
        m_First = NewComic("First Comic");
        m_Second = NewComic("Second Comic");
        m_IndicatorHost = GameObject::New(corvane::String::New("Tap Hint"));
        // Inactive before the component is added, so enabling happens only when a test asks for
        // it, after the animator and player are assigned.
        m_IndicatorHost->SetActive(false);
        m_Indicator = m_IndicatorHost->AddComponent<ComicPauseIndicator>();
        m_Indicator->indicatorAnimator = m_IndicatorHost->AddComponent<KestrumEngine::Animator>();
        m_Indicator->player = m_First;
    }
    void TearDown() override
    {
        // The objects go before the fakes, so an animator call made during destruction would still
        // reach the fake.
        for (GameObject* host : {m_IndicatorHost, m_First->get_gameObject(), m_Second->get_gameObject()})
            KestrumEngine::Object::DestroyImmediate(host);
        ComicPlayer::Paused = ComicPlayer::Resumed = nullptr;
        m_Fakes.reset();
        GameFixture::TearDown();
    }
    static ComicPlayer* NewComic(const char* name)
    {
        GameObject* host = GameObject::New(corvane::String::New(name));
        host->SetActive(false);
        host->AddComponent<KestrumEngine::Animator>();
        ComicPlayer* comic = host->AddComponent<ComicPlayer>();
        // The mode is set while the host is inactive. It has to be one that allows pausing,
        // because in the mode where taps only speed up PausePanel has no effect.
        comic->tapMode = ComicPlayer::kTapsContinue;
        host->SetActive(true);
        return comic;
    }
    // Hashes the default parameter name the same way the engine does, so the noted identifiers can
    // be compared with it.
    static int32_t ReadyHash()
    {
        return KestrumEngine::Animator::StringToHash(corvane::String::New(ComicPauseIndicator::kDefaultParameter));
    }
    // The noted values of the indicator's parameter.
    static std::vector<bool> ReadyValues()
    {
        std::vector<bool> values;
        for (const auto& [id, value] : s_IndicatorBools)
        {
            // Other parameters set on the animator are skipped, so they can't disturb the expected
            // sequences.
            if (id == ReadyHash())
                values.push_back(value);
        }
        return values;
    }

    std::unique_ptr<kestrum::test::FakeNatives> m_Fakes;
    ComicPlayer* m_First = nullptr;
    ComicPlayer* m_Second = nullptr;
    GameObject* m_IndicatorHost = nullptr;
    ComicPauseIndicator* m_Indicator = nullptr;
};

TEST_F(ComicPauseIndicatorTest, EnablingMirrorsThePlayersStateAndThenFollowsOnlyItsOwnPlayer)
{
    // Paused before the indicator is enabled, so the event has already passed and the indicator
    // can learn the state only by asking its player.
    m_First->PausePanel();
    ASSERT_TRUE(m_First->get_Paused());
    m_IndicatorHost->SetActive(true);
    EXPECT_EQ(ReadyValues(), std::vector<bool>{true}) << "the paused state at enabling";

    m_Second->PausePanel();
    m_Second->Resume();
    EXPECT_EQ(ReadyValues(), std::vector<bool>{true}) << "another comic's pause is not this indicator's";

    // Each change adds one value: false for the resume, true for the pause, after the true noted
    // at enabling.
    m_First->Resume();
    m_First->PausePanel();
    EXPECT_EQ(ReadyValues(), (std::vector<bool>{true, false, true}));

    // Disabling adds no value of its own, and the resume that follows adds none either.
    m_IndicatorHost->SetActive(false);
    m_First->Resume();
    EXPECT_EQ(ReadyValues(), (std::vector<bool>{true, false, true})) << "a disabled indicator does not listen";
}

TEST_F(ComicPauseIndicatorTest, WithoutAnAnimatorOrAPlayerNothingIsSetAndNothingFails)
{
    m_Indicator->indicatorAnimator = nullptr;
    m_IndicatorHost->SetActive(true);
    m_First->PausePanel();
    EXPECT_TRUE(ReadyValues().empty());
    // Disabled before the fields change, so that the next activation runs the enabling step again,
    // this time with an animator but no player.
    m_IndicatorHost->SetActive(false);

    m_Indicator->indicatorAnimator = m_IndicatorHost->GetComponent<KestrumEngine::Animator>();
    m_Indicator->player = nullptr;
    m_IndicatorHost->SetActive(true);
    // The first comic is still paused from above, so this is a real resume whose event the
    // indicator could have heard.
    m_First->Resume();
    EXPECT_TRUE(ReadyValues().empty()) << "no player: neither the state at enabling nor any comic's";
}
}
