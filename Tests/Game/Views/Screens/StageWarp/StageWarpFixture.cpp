#include "Tests/Game/Views/Screens/StageWarp/StageWarpFixture.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Screens/StageWarp/StageWarp.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

#include <algorithm>

namespace kestrum::test
{
void StageWarpNotes::Clear()
{
    s_Started.clear();
    s_Finished.clear();
    s_Counted.clear();
    s_Done = 0;
}

void ReleaseProgressModels(PlayerProgress* progress)
{
    for (FeatureModel* model : *progress->models)
    {
        if (!model->get_Initialised())
            continue;
        model->Release();
        model->set_Initialised(false);
    }
}

void StageWarpFixture::SetUp()
{
    ScreenFixture::SetUp();
    StageWarpNotes::Clear();
    StageWarp::Reset();
    m_Installed = std::make_unique<InstalledGameData>(kStages);
    m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    InstalledGameData::Run(m_Progress);
    m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
    m_Installed->SetHeroRow(0, 100.0, 1.25f, 10.0, 2.0, {});
    auto* catalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
    catalog->definitions = corvane::Array<HeroDefinition*>::New(1);
    (*catalog->definitions)[0] = NewHeroDefinition("Aldric");
    HeroCatalog::instance = catalog;
    HeroCatalog::definitionIndex = nullptr;
    m_Progress->get_Heroes()->AddHero((*catalog->definitions)[0], 1)->RecomputeStats();
    m_Damage = m_Progress->get_Heroes()->GetTotalDamage();
    ASSERT_GT(m_Damage, 0.0);
}

void StageWarpFixture::TearDown()
{
    StageWarpNotes::Clear();
    StageWarp::Reset();
    StageWarp::Started = nullptr;
    StageWarp::Finished = nullptr;
    HeroCatalog::instance = nullptr;
    HeroCatalog::definitionIndex = nullptr;
    m_Progress->get_TapModel()->Release();
    ReleaseProgressModels(m_Progress);
    InstalledGameData::Run(nullptr);
    m_Installed.reset();
    ScreenFixture::TearDown();
}

void StageWarpFixture::ReachStage(int32_t reachable)
{
    // Below the damage at the stage, above it at the next one (the level values grow by 1.25).
    m_Installed->values->levelSearchFactor = m_Damage / (Progression::GetLevelValue(reachable) * 1.1);
    ASSERT_EQ(Progression::FindLevelForAmount(1, m_Damage), reachable);
}

void StageWarpFixture::SetWarpSettings(int32_t minimumSkip, int32_t margin)
{
    m_Installed->values->warpMinimumSkip = minimumSkip;
    m_Installed->values->warpSkipMargin = margin;
}

void StageWarpFixture::SetStat(int32_t id, float value)
{
    m_Progress->get_Stats()->SetEntry(StatEntry::New(id, value, 0.0f, true));
}

void StageWarpFixture::SetMarkedStages(std::initializer_list<int32_t> stages)
{
    auto* list = corvane::Array<int32_t>::New(static_cast<int64_t>(stages.size()));
    std::copy(stages.begin(), stages.end(), list->begin());
    m_Installed->data->stageTable->thirdList = list;
}

void StageWarpFixture::ListenToWarps()
{
    StageWarp::Started = NoteHandler<StageWarpEvent>("OnStarted", 1);
    StageWarp::Finished = NoteHandler<StageWarpEvent>("OnFinished", 1);
}
}

CORVANE_DEFINE_CLASS(kestrum::test::StageWarpNotes, GameAssembly, "Tests", "StageWarpNotes", corvane::kClassPublic,
                     CORVANE_METHOD(OnStarted), CORVANE_METHOD(OnFinished), CORVANE_METHOD(OnCounted),
                     CORVANE_METHOD(OnDone))
