// The sticker packs unlocked by the world of the highest stage and by the count milestone, over
// the sticker catalogue read from a test folder, and the toast that shows new stickers.

#include "Assets/Plugins/iOS/StickersNative.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/PlatformServices/StickerCatalog.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/StageRangeTable.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/StickerRewards.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Views/Screens/Social/StickerToast.h"
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/AppGroupContainer.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Images/ImageFileEncoding.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"
#include "UISystem/Images/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sticker_rewards_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;

corvane::String* StickerWord(const char* text)
{
    return corvane::String::New(text);
}

// Makes a PNG of one flat colour in memory. Four bytes per pixel make 96 bytes for a 6 by 4 image,
// and each row is width times 4 bytes long.
std::string StickerRewardPng(int32_t width, int32_t height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 0x80);
    std::vector<uint8_t> png;
    EncodePNG(pixels.data(), width, height, width * 4, kTexFormatRGBA32, png, &AppendEncodedBytes);
    // The string serves as a byte buffer. Building it from iterators keeps zero bytes, which a C
    // string would be cut off at.
    return std::string(png.begin(), png.end());
}

// Worlds of five stages from stage 1; a catalogue in the test folder's streaming assets whose
// packs are the first three worlds' and the count pack, one image each.
class StickerRewardsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // With a null buffer getcwd allocates the result itself, so it is copied and then freed.
        // If the call fails, m_Previous stays empty and TearDown skips the way back.
        char* here = ::getcwd(nullptr, 0);
        m_Previous = here != nullptr ? here : "";
        std::free(here);
        // The "Raw" paths below are relative, so the working directory must change before the
        // folder and its files are made.
        ASSERT_EQ(::chdir(m_Folder.Path().c_str()), 0);
        ::mkdir("Raw", 0700);
        m_Root = std::make_unique<kestrum::test::ScopedEnvironment>(services::kAppDataRootVariable,
                                                                    (m_Folder.Path() + "/data").c_str());
        // The catalogue works in two steps: a pack names a file id, and the file id names an
        // image. "world2Stickers" leads to "b" and from there to "b.png".
        std::ofstream("Raw/stickers.json")
            << R"({"stickerFiles": {"a": "a.png", "b": "b.png", "c": "c.png", "n": "n.png"},
                  "stickerPacks": {"world1Stickers": "a", "world2Stickers": "b", "world3Stickers": "c",
                                   "countStickers": "n"}})";
        for (const char* name : {"a", "b", "c", "n"})
            std::ofstream(std::string("Raw/") + name + ".png", std::ios::binary) << StickerRewardPng(6, 4);
        // A catalogue cached by an earlier test would hide the files just written. This call also
        // resets the system version, so the version has to be set after it.
        ForgetStickers();
        SetStickersSystemVersion("10.0");

        m_GameData = std::make_unique<kestrum::test::InstalledGameData>(20);
        auto* table = KestrumEngine::ScriptableObject::CreateInstance<StageRangeTable>();
        table->rows = corvane::Array<StageRange*>::New(4);
        for (int32_t i = 0; i < 4; ++i)
        {
            auto* world = static_cast<StageRange*>(corvane::NewObject(corvane::ClassOf<StageRange>()));
            world->index = i;
            // The worlds follow each other without a gap: index 0 covers stages 1 to 5, index 1
            // covers 6 to 10, index 2 covers 11 to 15 and index 3 covers 16 to 20.
            world->firstStage = 1 + 5 * i;
            world->stageCount = 5;
            table->rows->UncheckedAt(i) = world;
        }
        m_GameData->data->stageRangeTable = table;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);

        // The class connects its encounter handler once per run; each test starts with it on the
        // event, and leaves the event as it found it.
        corvane::EnsureClassInitialized(corvane::ClassOf<StickerRewards>());
        // ForgetStickers set the group to null above. Class initialization runs only once, so it
        // cannot be relied on to set the group for later tests.
        StickerCatalog::SetGroupId(StickerWord(StickerRewards::kStickerGroup));
        // Removing before adding leaves the handler attached once, whether or not the class
        // initialization has just connected it. Removing a handler that is not there changes
        // nothing.
        Encounter::Defeated = static_cast<EncounterEvent*>(
            System::MulticastDelegate::Remove(Encounter::Defeated, StickerRewards::encounterHandler));
        Encounter::Defeated = static_cast<EncounterEvent*>(
            System::MulticastDelegate::Combine(Encounter::Defeated, StickerRewards::encounterHandler));
        // No listener is left over from earlier; the toast fixture attaches its own after this.
        StickerRewards::NewStickers = nullptr;
    }
    void TearDown() override
    {
        Encounter::Defeated = static_cast<EncounterEvent*>(
            System::MulticastDelegate::Remove(Encounter::Defeated, StickerRewards::encounterHandler));
        StickerRewards::NewStickers = nullptr;
        // The run drops the progress first and the models are released after that, so the current
        // run never refers to released ones.
        kestrum::test::InstalledGameData::Run(nullptr);
        kestrum::test::ReleaseModels(m_Progress);
        m_GameData.reset();
        ForgetStickers();
        m_Root.reset();
        if (!m_Previous.empty())
        {
            // The process has to leave the test folder before m_Folder is destroyed, which happens
            // after TearDown.
            EXPECT_EQ(::chdir(m_Previous.c_str()), 0);
        }
        GameFixture::TearDown();
    }
    static void ForgetStickers()
    {
        StickerCatalog::instance = nullptr;
        StickerCatalog::groupId = nullptr;
        SetStickersSystemVersion(nullptr);
        StickersBegin();
    }

    // The result follows the fixed order of this list, worlds first and the count pack last, and
    // the expected lists must use the same order. The fourth world is asked for although the
    // catalogue has no pack for it, so a wrong unlock would show.
    std::vector<std::string> UnlockedPacks()
    {
        std::vector<std::string> unlocked;
        for (const char* pack :
             {"world1Stickers", "world2Stickers", "world3Stickers", "world4Stickers", "countStickers"})
            if (m_Progress->get_IdFlags()->GetNamedFlag(StickerWord(pack)))
                unlocked.push_back(pack);
        return unlocked;
    }
    // Writes the field directly, so no stage counts as completed and nothing is unlocked until a
    // test triggers it.
    void SetHighest(int32_t stage) { m_Progress->get_StageProgress()->highestStage = stage; }
    // The count can only be raised, one step at a time. Going from 499 to 500 takes a single step,
    // and asking for less than the current count changes nothing.
    void SetCount(int32_t count)
    {
        for (KeyedCountsModel* counts = m_Progress->get_KeyedCounts();
             counts->GetOrDefault(StickerRewards::kCountKey) < count;)
            counts->CountUp(StickerRewards::kCountKey);
    }

    kestrum::test::TemporaryFolder m_Folder;
    std::string m_Previous;
    std::unique_ptr<kestrum::test::ScopedEnvironment> m_Root;
    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
};

TEST_F(StickerRewardsTest, StagePacksAreThoseOfEveryWorldUpToTheHighestStagesOne)
{
    // The index starts at 0 while the names start at 1.
    EXPECT_EQ(StickerRewards::GetWorldPackId(0)->ToUtf8(), "world1Stickers");
    // Stages 5 and 6 lie on either side of a world's border. Stage 12 is in the third world, 11 to
    // 15, so its row expects three packs.
    const struct
    {
        int32_t highest;
        std::vector<std::string> unlocked;
    } cases[] = {
        {1, {"world1Stickers"}},
        {5, {"world1Stickers"}},
        {6, {"world1Stickers", "world2Stickers"}},
        {12, {"world1Stickers", "world2Stickers", "world3Stickers"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.highest);
        // Flags stay set once given, so they are cleared for each row to stand alone. The map can
        // still be null while no flag has been set.
        if (IdFlagsModel* flags = m_Progress->get_IdFlags(); flags->namedFlags != nullptr)
            flags->namedFlags->Clear();
        SetHighest(c.highest);
        StickerRewards::UnlockStagePacks();
        EXPECT_EQ(UnlockedPacks(), c.unlocked);
    }
}

TEST_F(StickerRewardsTest, TheCountPackComesAtFiveHundredAndAtEveryDefeatFromThenOn)
{
    // One short of the milestone: the check returns the count it read, and neither the check nor a
    // defeat unlocks anything.
    SetCount(499);
    EXPECT_EQ(StickerRewards::CheckCountPack(), 499);
    // The handler goes by the count alone, so a null encounter is enough to trigger it.
    Encounter::Defeated->Invoke(nullptr);
    EXPECT_TRUE(UnlockedPacks().empty());

    SetCount(500);
    Encounter::Defeated->Invoke(nullptr);
    EXPECT_EQ(UnlockedPacks(), std::vector<std::string>{"countStickers"});
    EXPECT_EQ(StickerRewards::CheckCountPack(), 500) << "unlocked again at each check from then on";
    EXPECT_EQ(UnlockedPacks(), std::vector<std::string>{"countStickers"});
}

TEST_F(StickerRewardsTest, AStageCompletedInTheWavesModeUnlocksTheReachedWorldsPacks)
{
    ASSERT_NE(ActiveContent::StageCompleted, nullptr) << "the tap model hears every completed stage";
    // Dropping the old instance makes get_Instance build a new one, without a play left from
    // another test.
    ActiveContent::instance = nullptr;
    ActiveContent* content = ActiveContent::get_Instance();
    // Stage 7 belongs to the second world, stages 6 to 10, so the rows that unlock expect exactly
    // two packs.
    SetHighest(7);
    const struct
    {
        const char* name;
        bool withPlay;
        int32_t mode;
        std::vector<std::string> unlocked;
    } cases[] = {
        {"a boss fight", true, StageRun::kBossMode, {}},
        {"a repeat run", true, StageRun::kRepeatMode, {}},
        {"the waves", true, StageRun::kWavesMode, {"world1Stickers", "world2Stickers"}},
        {"no play counts as the waves", false, 0, {"world1Stickers", "world2Stickers"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (IdFlagsModel* flags = m_Progress->get_IdFlags(); flags->namedFlags != nullptr)
            flags->namedFlags->Clear();
        auto* play = static_cast<StagePlay*>(corvane::NewObject(corvane::ClassOf<StagePlay>()));
        play->Mode = c.mode;
        // In the last row the play object is made but not handed over, so its mode of 0 has no
        // effect there.
        content->play = c.withPlay ? play : nullptr;
        ActiveContent::StageCompleted->Invoke(StageRef::New(0, 6));
        EXPECT_EQ(UnlockedPacks(), c.unlocked);
    }
    content->play = nullptr;
    content->Clear();
    // The content must leave its events before the instance is dropped, or it would go on hearing
    // them in later tests.
    content->Unsubscribe();
    ActiveContent::instance = nullptr;
}

class StickerToastTest : public StickerRewardsTest
{
protected:
    void SetUp() override
    {
        // The base clears NewStickers, so it has to run before the toast is activated; the other
        // way round the toast's listener would be lost.
        StickerRewardsTest::SetUp();
        m_Host = GameObject::New(StickerWord("Sticker Toast"));
        m_Host->SetActive(false);
        m_Toast = m_Host->AddComponent<StickerToast>();
        m_Toast->animator = m_Host->AddComponent<KestrumEngine::Animator>();
        m_Toast->stickerObject = GameObject::New(StickerWord("Sticker"));
        m_Toast->stickerObject->get_transform()->SetParent(m_Host->get_transform(), false);
        m_Toast->stickerImage = m_Toast->stickerObject->AddComponent<KestrumEngine::UI::Image>();
        // Activation comes last, when the animator, the sticker object and the image are in place,
        // and it is what makes the toast start listening.
        m_Host->SetActive(true);
    }
    void TearDown() override
    {
        // The host is destroyed at once and takes the sticker object with it, since that is its
        // child. The toast is therefore gone before the base clears the event and the progress.
        Object::DestroyImmediate(m_Host);
        StickerRewardsTest::TearDown();
    }
    // Reads the trigger from the engine's own animator and then resets it, so each call tells only
    // whether the toast played since the call before. An animator without that parameter counts as
    // not triggered.
    bool ShowTriggered()
    {
        auto* native = dynamic_cast<::Animator*>(InstanceIDToObject(m_Toast->animator->GetInstanceID()));
        const AnimatorParameter* parameter =
            native->FindParameter(KestrumEngine::Animator::StringToHash(StickerWord(StickerToast::kShowTrigger)));
        const bool set = parameter != nullptr && parameter->boolValue;
        m_Toast->animator->ResetTrigger(StickerWord(StickerToast::kShowTrigger));
        return set;
    }

    GameObject* m_Host = nullptr;
    StickerToast* m_Toast = nullptr;
};

TEST_F(StickerToastTest, ANewPackShowsItsFirstImageAndNoImagesHideTheStickerButStillPlay)
{
    ASSERT_NE(StickerRewards::NewStickers, nullptr) << "the enabled toast listens";
    // Stage 1 reaches the first world only, so a single pack is announced and its image is the 6
    // by 4 one from the test folder.
    SetHighest(1);
    StickerRewards::UnlockStagePacks();
    ASSERT_TRUE(ShowTriggered());
    EXPECT_TRUE(m_Toast->stickerObject->get_activeSelf());
    KestrumEngine::Sprite* sprite = m_Toast->stickerImage->get_sprite();
    ASSERT_TRUE(Object::op_Implicit(sprite));
    EXPECT_EQ(sprite->get_rect().width, 6.0f);
    EXPECT_EQ(sprite->get_rect().height, 4.0f);

    // An empty list and a null list must behave alike: the sticker is hidden, but the animation
    // still plays.
    for (auto* images : {corvane::Array<KestrumEngine::Texture2D*>::New(0),
                         static_cast<corvane::Array<KestrumEngine::Texture2D*>*>(nullptr)})
    {
        SCOPED_TRACE(images == nullptr ? "none" : "empty");
        // The sticker is shown again before each round; otherwise the second one would pass on
        // what the first had hidden.
        m_Toast->stickerObject->SetActive(true);
        StickerRewards::NewStickers->Invoke(images);
        EXPECT_FALSE(m_Toast->stickerObject->get_activeSelf());
        EXPECT_TRUE(ShowTriggered());
    }

    // A pack already unlocked is not announced again; a disabled toast hears nothing.
    StickerRewards::UnlockStagePacks();
    // The pack's flag is still set from the first unlock, so the second one raises no event and
    // the trigger stays unset.
    EXPECT_FALSE(ShowTriggered());
    m_Host->SetActive(false);
    EXPECT_EQ(StickerRewards::NewStickers, nullptr);
}
}
