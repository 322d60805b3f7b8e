/*
 * Gives boost offer tests a game with fixed data, scripted random draws and a record of what the
 * offer announces. SetUp clears the shared static state, hooks static handlers to the model's
 * class-level events, installs the game data and only then builds the progress that hands out the
 * offer model. While a test ticks the model, draws come from a queue and the handlers count or
 * store the events for the test to compare. TearDown unhooks the events and restores the previous
 * random source, since both live at class level and would reach the next test.
 */
#pragma once

#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/BoostOffer/BoostOfferModel.h"
#include "Game/Model/Screens/BoostOffer/BoostOfferStateMachine.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <deque>
#include <memory>
#include <vector>

namespace boost_offer_tests
{
// The random values the draws take next, in order; 0 once they run out.
inline std::deque<float> s_BoostDraws;
inline float NextBoostDraw()
{
    if (s_BoostDraws.empty())
        return 0.0f;
    const float value = s_BoostDraws.front();
    s_BoostDraws.pop_front();
    return value;
}

// Notes what the offer's events and callbacks announce (plain values: nothing here keeps a script
// object alive).
class BoostNotes : public corvane::Object
{
    CORVANE_CLASS(BoostNotes, corvane::Object)

public:
    static void OnReady() { ++s_Ready; }
    static void OnEnded() { ++s_Ended; }
    static void OnRestarted() { ++s_Restarted; }
    static void OnScreenClosed(bool result) { s_Closed.push_back(result); }
    static void OnChosen(BoostChosenArgs* args)
    {
        s_Chosen.push_back({args->chosenId, args->activeDoubled, args->doubledByAd});
    }
    static void Clear()
    {
        s_Ready = s_Ended = s_Restarted = 0;
        s_Chosen.clear();
        s_Closed.clear();
    }
    // Looks the static method up by name and argument count in the class metadata and binds it to
    // a delegate of the asked type with a null target, as a static method has no instance. The
    // pair must match a listed method, because the lookup's result is dereferenced at once.
    template<class Event>
    static Event* Handler(const char* method, int arguments)
    {
        return static_cast<Event*>(System::MulticastDelegate::New(
            corvane::ClassOf<Event>(), nullptr, *corvane::ClassOf<BoostNotes>().FindMethod(method, arguments)));
    }
    struct Chosen
    {
        int32_t id;
        bool activeDoubled;
        bool doubledByAd;
        // Compares all three members, so a test can match a whole list of choices in one
        // expectation.
        bool operator==(const Chosen&) const = default;
    };
    static inline int s_Ready = 0;
    static inline int s_Ended = 0;
    static inline int s_Restarted = 0;
    static inline std::vector<Chosen> s_Chosen;
    static inline std::vector<bool> s_Closed;
};

// One row as a test writes it; SetRows stores value as the row's amount, duration as its group and
// styleFlags as its displayFlags. Only styleFlags has a default, so the short lists in SetUp can
// leave it out.
struct BoostRowSpec
{
    int32_t id;
    int32_t statId;
    int32_t kind;
    double value;
    int32_t duration;
    float weight;
    int16_t styleFlags = 0;
};

// A running game whose value table gives a first cooldown of 30 s and a regular one of 100 s, with
// the boost rows a test lays down and a progress whose highest stage is 12 (past the requirement).
class BoostOfferFixture : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The queue outlives a single test, so draws an earlier one left over would shift the
        // values this one sets.
        s_BoostDraws.clear();
        BoostNotes::Clear();
        BoostOfferModel::OfferReady = BoostNotes::Handler<System::Action>("OnReady", 0);
        BoostOfferModel::BoostEnded = BoostNotes::Handler<System::Action>("OnEnded", 0);
        BoostOfferModel::OfferRestarted = BoostNotes::Handler<System::Action>("OnRestarted", 0);
        BoostOfferModel::BoostChosen = BoostNotes::Handler<BoostChosenHandler>("OnChosen", 1);
        // A static flag keeps its value from test to test, so it is put back to false here.
        BoostOfferStateMachine::s_MissingRowLogged = false;
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(20, 2);
        (*m_Installed->values->rows)[static_cast<size_t>(GameValueName::FirstBoostCooldown)]->value = 30.0;
        (*m_Installed->values->rows)[static_cast<size_t>(GameValueName::BoostCooldown)]->value = 100.0;
        // Id 0 stands for "none"; 1 and 2 boost stat 2, 3 boosts stat 40, 4 stat 8.
        SetRows({{0, 0, 0, 0.0, 0, 0.0f},
                 {1, 2, 0, 2.0, 60, 1.0f},
                 {2, 2, 0, 3.0, 60, 1.0f},
                 {3, 40, 0, 1.5, 120, 1.0f},
                 {4, 8, 0, 2.0, -5, 1.0f}});
        // Swapped in before the progress is built, so that draws made during its construction come
        // from the queue as well; the source it replaces is kept for TearDown.
        m_PreviousSource = GameDataLookup::SetRandomValueSource(&NextBoostDraw);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Progress->get_StageProgress()->highestStage = 12;
        m_Model = m_Progress->get_BoostOffer();
    }
    void TearDown() override
    {
        BoostOfferModel::BoostChosen = nullptr;
        BoostOfferModel::BoostEnded = nullptr;
        BoostOfferModel::OfferReady = nullptr;
        BoostOfferModel::OfferRestarted = nullptr;
        GameDataLookup::SetRandomValueSource(m_PreviousSource);
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Progress = nullptr;
        m_Model = nullptr;
        m_Installed.reset();
        ScreenFixture::TearDown();
    }

    // Replaces the whole table, so a test can call it again with other rows. A row's index is its
    // place in the list, not its id, and its weight goes both to the row and to the weights array
    // at the same index, which keeps the two in step.
    void SetRows(const std::vector<BoostRowSpec>& specs)
    {
        auto* table = static_cast<RandomPickTable*>(corvane::NewObject(corvane::ClassOf<RandomPickTable>()));
        table->rows = corvane::Array<RandomPickRow*>::New(static_cast<int64_t>(specs.size()));
        table->weights = corvane::Array<float>::New(static_cast<int64_t>(specs.size()));
        for (size_t i = 0; i < specs.size(); ++i)
        {
            auto* row = static_cast<RandomPickRow*>(corvane::NewObject(corvane::ClassOf<RandomPickRow>()));
            row->id = specs[i].id;
            row->statId = specs[i].statId;
            row->kind = specs[i].kind;
            row->amount = specs[i].value;
            row->group = specs[i].duration;
            row->pickValue = specs[i].weight;
            row->displayFlags = specs[i].styleFlags;
            row->nameKey = corvane::String::New("boost.description");
            row->icon = corvane::String::New("icon_boost");
            (*table->rows)[i] = row;
            (*table->weights)[i] = specs[i].weight;
        }
        m_Installed->data->randomPickTable = table;
    }
    // Ticks the model until the cooldown is over.
    void ReachReady() { m_Model->Tick(m_Model->get_Machine()->get_CooldownRemaining()); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    GameDataLookup::RandomValueSource m_PreviousSource = nullptr;
    PlayerProgress* m_Progress = nullptr;
    BoostOfferModel* m_Model = nullptr;
};
}
