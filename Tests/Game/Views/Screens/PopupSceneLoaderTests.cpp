/*
 * Tests how scenes are loaded as popups or alone, and how the input block taken for a load is
 * given back. NotingSceneLoader takes the place of the engine's scene loading: it records each
 * request with the blocks held and the frame, then marks the scene loaded at once. The fixture
 * supplies the overlay that counts the blocks and a frame counter that the loader reads through a
 * pointer. PopupSceneLoader, BusyOverlay and UICamera keep static state, so it is reset before and
 * after each test.
 */
#include "Game/Model/Screens/PopupSceneLoader.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Game/Views/Screens/LevelStreamWait.h"
#include "Game/Views/Screens/SceneDialog.h"
#include "Game/Views/Screens/SceneLoadTrigger.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/SceneManagerTestSupport.h"
#include "WidgetKit/Input/UICamera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace popup_scene_loader_tests
{
using KestrumEngine::GameObject;

corvane::String* SceneText(const char* text)
{
    return corvane::String::New(text);
}

// A load that is done as soon as it is queued.
class FinishedSceneLoad : public AsyncOperation
{
public:
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }
};

// Notes each load the engine is asked for, with the input blocks held at that moment and the
// frame it came in; the scene is loaded at once.
class NotingSceneLoader : public kestrum::test::InstalledSceneLoader
{
public:
    // blocksHeld and frame are -1 when there is no overlay or no frame counter, which no expected
    // count can equal.
    struct Load
    {
        std::string name;
        bool additive;
        int32_t blocksHeld;
        int frame;
    };
    ~NotingSceneLoader() override
    {
        for (FinishedSceneLoad* load : m_Operations)
            load->Release();
    }
    AsyncOperation* QueueSceneLoad(Scene& scene, const char*, SceneLoadMode mode, bool) override
    {
        // Read at the moment of the request, because a block released a little later would look
        // the same once LoadScene has returned.
        BusyOverlay* overlay = BusyOverlay::get_Instance();
        m_Loads.push_back({scene.GetName().c_str(), mode == kSceneLoadAdditive,
                           overlay != nullptr ? overlay->inputBlockCount : -1, m_Frame != nullptr ? *m_Frame : -1});
        scene.SetLoadState(SceneLoadState::kLoaded);
        auto* load = new FinishedSceneLoad;
        // The loader's own reference keeps the operation alive until the destructor gives it back,
        // so m_Operations holds no dangling pointers.
        load->Retain();
        m_Operations.push_back(load);
        return load;
    }
    // Nothing can be pending, as each load is done when it is queued.
    void WaitForAllAsyncOperationsToComplete() override {}

    std::vector<Load> m_Loads;
    std::vector<FinishedSceneLoad*> m_Operations;
    const int* m_Frame = nullptr;
};

class PopupSceneLoaderTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        BusyOverlay::instance = nullptr;
        PopupSceneLoader::s_Instance = nullptr;
        UICamera::set_NotificationsBlocked(false);
        GameObject* host = GameObject::New(SceneText("Busy"));
        m_Overlay = host->AddComponent<BusyOverlay>();
        m_Loader.m_Frame = &m_FrameNumber;
    }
    void TearDown() override
    {
        BusyOverlay::instance = nullptr;
        PopupSceneLoader::s_Instance = nullptr;
        UICamera::set_NotificationsBlocked(false);
        GameFixture::TearDown();
    }
    // The counter goes up after the frame, so a load during the first frame is noted as frame 0,
    // the same as one made before it.
    void RunOneFrame()
    {
        m_Loop->RunFrame();
        ++m_FrameNumber;
    }

    // Built top to bottom and destroyed in reverse, so the loader goes before the build list and
    // the scene manager.
    kestrum::test::ScopedEmptySceneManager m_Scenes;
    kestrum::test::TestSceneBuildList m_Build{
        {"Assets/Scenes/Shop.scene", "Assets/Scenes/Map.scene", "Assets/Scenes/Language.scene"}};
    NotingSceneLoader m_Loader;
    BusyOverlay* m_Overlay = nullptr;
    int m_FrameNumber = 0;
};

TEST_F(PopupSceneLoaderTest, LoadsReleaseTheirInputBlockBeforeTheEngineLoadsAndLeaveTheCountAsFound)
{
    // The round with one block already held shows that a load gives back its own block and not one
    // that belongs to somebody else.
    for (const int32_t heldBefore : {0, 1})
    {
        SCOPED_TRACE(heldBefore);
        m_Loader.m_Loads.clear();
        for (int32_t i = 0; i < heldBefore; ++i)
            BusyOverlay::Push(BusyKind::BlockInput);
        PopupSceneLoader::get_Instance()->LoadScene(SceneText("Map"));
        PopupSceneLoader::get_Instance()->LoadSceneAdditive(SceneText("Shop"));
        ASSERT_EQ(m_Loader.m_Loads.size(), 2u);
        EXPECT_EQ(m_Loader.m_Loads[0].name, "Map");
        EXPECT_FALSE(m_Loader.m_Loads[0].additive);
        EXPECT_EQ(m_Loader.m_Loads[1].name, "Shop");
        EXPECT_TRUE(m_Loader.m_Loads[1].additive);
        for (const auto& load : m_Loader.m_Loads)
            EXPECT_EQ(load.blocksHeld, heldBefore) << "the load's own block is gone when the engine loads";
        EXPECT_EQ(m_Overlay->inputBlockCount, heldBefore);
        EXPECT_EQ(UICamera::get_NotificationsBlocked(), heldBefore > 0);
        EXPECT_EQ(BusyOverlay::get_Count(), heldBefore);
        for (int32_t i = 0; i < heldBefore; ++i)
            BusyOverlay::Pop(BusyKind::BlockInput);
    }
    // One line per round, and there are two rounds.
    EXPECT_EQ(EntriesContaining("Loading scene 'Map'"), 2);
    EXPECT_EQ(EntriesContaining("Loading scene additively 'Shop'"), 2);
    EXPECT_EQ(EntriesContaining(BusyOverlay::kUnderflowWarning), 0) << "every push met its pop";
}

TEST_F(PopupSceneLoaderTest, TheLoaderIsMadeOnceOnFirstUse)
{
    PopupSceneLoader* first = PopupSceneLoader::get_Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PopupSceneLoader::get_Instance(), first);
    // Clears only the static pointer; the loader object lives on and is found again.
    PopupSceneLoader::s_Instance = nullptr;
    EXPECT_EQ(PopupSceneLoader::get_Instance(), first) << "a loaded one is found before another is made";
}

TEST_F(PopupSceneLoaderTest, TriggersLoadAtStartOrAfterTheFirstFrameEndsAndTheirDelay)
{
    // Frames of the loop are a quarter of a second: a 2 s delay is eight frames.
    const struct
    {
        const char* name;
        bool defer;
        // A negative delay adds no wait.
        float delay;
        bool asPopup;
        bool additive;
        // Counter value at the load. With a delay of 2 the wait starts when frame 0 ends, and 2 /
        // 0.25 = 8 gives frame 8.
        int loadFrame;
        bool wantAdditive;
    } cases[] = {
        {"at once", false, -1.0f, false, false, 0, false},
        {"after the first frame", true, -1.0f, false, true, 0, true},
        {"after the first frame and 2 s", true, 2.0f, false, true, 8, true},
        {"as popup wins over alone", false, -1.0f, true, false, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Loader.m_Loads.clear();
        m_FrameNumber = 0;
        // Log lines pile up over the cases, so each case compares the difference.
        const int popupLinesBefore = EntriesContaining(SceneDialog::kOpeningLine);
        GameObject* host = GameObject::New(SceneText("Trigger"));
        // Kept inactive until the fields are set; an active object could start the trigger with
        // its default values.
        host->SetActive(false);
        auto* trigger = host->AddComponent<SceneLoadTrigger>();
        trigger->scene = SceneText("Shop");
        trigger->defer = c.defer;
        trigger->delay = c.delay;
        trigger->asPopup = c.asPopup;
        trigger->additive = c.additive;
        host->SetActive(true);
        // Stops at the first load. The limit of 12 lies above the latest expected frame, 8, and
        // turns a missing load into a failed check instead of an endless loop.
        for (int frame = 0; frame < 12 && m_Loader.m_Loads.empty(); ++frame)
            RunOneFrame();
        ASSERT_EQ(m_Loader.m_Loads.size(), 1u);
        EXPECT_EQ(m_Loader.m_Loads[0].frame, c.loadFrame);
        EXPECT_EQ(m_Loader.m_Loads[0].additive, c.wantAdditive);
        EXPECT_EQ(EntriesContaining(SceneDialog::kOpeningLine) - popupLinesBefore, c.asPopup ? 1 : 0);
        RunOneFrame();
        // The pointer itself is still non-null here; op_Implicit tells whether the engine object
        // behind it lives.
        EXPECT_FALSE(KestrumEngine::Object::op_Implicit(host)) << "the trigger's object is destroyed";
        EXPECT_EQ(m_Overlay->inputBlockCount, 0);
    }
}

TEST_F(PopupSceneLoaderTest, ATriggerKeepingItsObjectDestroysOnlyItself)
{
    GameObject* host = GameObject::New(SceneText("Kept"));
    host->SetActive(false);
    auto* trigger = host->AddComponent<SceneLoadTrigger>();
    trigger->scene = SceneText("Map");
    trigger->defer = false;
    trigger->destroyGameObject = false;
    host->SetActive(true);
    RunOneFrame();
    ASSERT_EQ(m_Loader.m_Loads.size(), 1u);
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(host));
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(trigger));
}

TEST_F(PopupSceneLoaderTest, AStreamWaitListsALevelOnceAndHidesOnceAllAreLoadable)
{
    GameObject* host = GameObject::New(SceneText("Streaming"));
    host->SetActive(false);
    auto* wait = host->AddComponent<LevelStreamWait>();
    wait->Add(SceneText("Shop"));
    // The repeat is dropped, so the count below is 2 after three calls.
    wait->Add(SceneText("Shop"));
    wait->Add(SceneText("Map"));
    EXPECT_EQ(wait->levels->get_Count(), 2);
    EXPECT_TRUE(host->get_activeSelf());
    EXPECT_EQ(m_Overlay->inputBlockCount, 1) << "one block for the whole wait";
    EXPECT_FLOAT_EQ(wait->progress, 1.0f) << "both are in the build, so loadable";
    RunOneFrame();
    EXPECT_FALSE(host->get_activeSelf()) << "shown for at most one frame";
    EXPECT_EQ(wait->levels->get_Count(), 0);
    EXPECT_EQ(m_Overlay->inputBlockCount, 0);

    // The wait is used again after it hid: Add shows the object and takes a new block, and
    // Elsewhere, missing from the build list, keeps both in place.
    wait->Add(SceneText("Elsewhere"));
    RunOneFrame();
    RunOneFrame();
    EXPECT_TRUE(host->get_activeSelf()) << "a level not in the build keeps it waiting";
    EXPECT_EQ(m_Overlay->inputBlockCount, 1);
}

TEST_F(PopupSceneLoaderTest, ClosingAPopupUnloadsItsSceneOnceTheFrameHasBeenDrawn)
{
    // The last loaded scene is never unloaded: the map lies under the popup.
    PopupSceneLoader::get_Instance()->LoadScene(SceneText("Map"));
    SceneDialog::OpenScene(SceneText("Language"));
    ASSERT_EQ(m_Loader.m_Loads.size(), 2u);
    EXPECT_TRUE(m_Loader.m_Loads[1].additive);
    ASSERT_TRUE(KestrumEngine::SceneManagement::SceneManager::GetSceneByName(SceneText("Language")).get_isLoaded());
    // The dialog is tied to its scene by sceneName alone; its object is made by the test and not
    // loaded with that scene.
    GameObject* host = GameObject::New(SceneText("Popup"));
    auto* dialog = host->AddComponent<SceneDialog>();
    dialog->sceneName = SceneText("Language");
    dialog->CloseScene();
    EXPECT_TRUE(KestrumEngine::SceneManagement::SceneManager::GetSceneByName(SceneText("Language")).get_isLoaded())
        << "still there within the frame";
    RunOneFrame();
    EXPECT_FALSE(KestrumEngine::SceneManagement::SceneManager::GetSceneByName(SceneText("Language")).get_isLoaded());
}
}
