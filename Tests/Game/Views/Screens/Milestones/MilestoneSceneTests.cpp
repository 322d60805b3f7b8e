/*
 * Checks how a milestone request becomes a filled scene and how its callback is answered exactly
 * once. A request is put in the static MilestoneScene::pending, Wake builds and activates the
 * scene, and the scene reads its texts from the request's content and the content catalog. Answers
 * arrive in the static list of EndListener, whose method is bound as the request's callback. The
 * pending request, the catalog, the configuration and the guide overlay are static too, so
 * TearDown has to clear them. The canvas's switching of its object lists is checked separately,
 * without a scene.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Scenes/Content/ContentCatalog.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/SceneFlow/GuideOverlay.h"
#include "Game/Views/Screens/Milestones/MilestoneCanvas.h"
#include "Game/Views/Screens/Milestones/MilestoneScene.h"
#include "Game/Views/Screens/NamedParameterText.h"
#include "Game/Views/Screens/SceneSwitcher.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace milestone_scene_tests
{
// Notes what the milestone callbacks hear.
class EndListener : public corvane::Object
{
    CORVANE_CLASS(EndListener, corvane::Object)

public:
    // Static, so a delegate can call it without a target object. The results therefore outlive a
    // test and are cleared in SetUp.
    static void OnEnded(bool result) { s_Results.push_back(result); }
    static inline std::vector<bool> s_Results;
};
}

// Makes OnEnded known to the runtime's class data. Request finds it there by the string "OnEnded"
// and its one parameter, so a change of name or parameters has to be made in both places.
CORVANE_DEFINE_CLASS(milestone_scene_tests::EndListener, GameAssembly, "Tests", "MilestoneEndListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnEnded))

namespace milestone_scene_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

class MilestoneSceneTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        EndListener::s_Results.clear();
    }
    void TearDown() override
    {
        // The hosts go first, because the check below is about what remains subscribed once the
        // scenes are destroyed.
        for (GameObject* host : m_Hosts)
            KestrumEngine::Object::DestroyImmediate(host);
        EXPECT_EQ(MilestoneCanvas::CloseRequested, nullptr) << "a destroyed milestone listens no more";
        // Cleared even if the expectation above failed, so one leaking test does not make the
        // following ones fail too.
        MilestoneCanvas::CloseRequested = nullptr;
        MilestoneScene::pending = nullptr;
        ContentCatalog::instance = nullptr;
        // The overlay is created by the scene and is not in m_Hosts, so it has to be destroyed
        // through its static pointer. Most tests never make one, hence the condition.
        if (KestrumEngine::Object::op_Implicit(GuideOverlay::s_Instance))
            KestrumEngine::Object::DestroyImmediate(GuideOverlay::s_Instance->get_gameObject());
        GuideOverlay::s_Instance = nullptr;
        GameConfig::instance = nullptr;
        GameFixture::TearDown();
    }
    static MilestoneRequest* Request(const char* sceneName)
    {
        auto* content = static_cast<MilestoneContent*>(corvane::NewObject(corvane::ClassOf<MilestoneContent>()));
        // The catalog is searched by this id: a test that wants a proper title must add an entry
        // under the same one.
        content->id = Str("milestone.meadow");
        content->firstTextKey = Str("milestone.first");
        content->secondTextKey = Str("milestone.second");
        // The null is the delegate's target, absent because OnEnded is static; the 1 is the
        // parameter count used in the method lookup.
        auto* callback = static_cast<ScreenClosedCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<ScreenClosedCallback>(), nullptr,
                                           *corvane::ClassOf<EndListener>().FindMethod("OnEnded", 1)));
        // Null and "" stay distinct here: null is passed on as null, while "" becomes an empty
        // string object, so both kinds of missing name can be tested.
        return MilestoneRequest::New(sceneName != nullptr ? Str(sceneName) : nullptr, content, callback);
    }
    // The milestone scene wakes with the pending request; its texts are children of it.
    MilestoneScene* Wake()
    {
        GameObject* root = GameObject::New(Str("Milestone"));
        m_Hosts.push_back(root);
        // Inactive while it is being put together, so that the scene wakes at SetActive(true),
        // when the texts and labels are already wired. MilestoneScene::pending must be set before
        // that call.
        root->SetActive(false);
        GameObject* labels = GameObject::New(Str("Texts"));
        labels->get_transform()->SetParent(root->get_transform(), false);
        // Overwritten by each Wake, so after several wakes m_Texts belongs to the newest scene.
        m_Texts = labels->AddComponent<MilestoneTexts>();
        m_Texts->title = Label(labels, "Title");
        m_Texts->firstBody = Label(labels, "First");
        m_Texts->secondBody = Label(labels, "Second");
        ::Text* formattedLabel = Label(labels, "Formatted");
        // The template has to be in the label before the scene wakes, since {title} is replaced
        // while the texts are filled: with "The Meadow" it becomes "Well done at The Meadow!".
        formattedLabel->set_text(Str("Well done at {title}!"));
        m_Texts->formatted = formattedLabel->get_gameObject()->AddComponent<NamedParameterText>();
        m_Texts->formatted->label = formattedLabel;
        auto* scene = root->AddComponent<MilestoneScene>();
        root->SetActive(true);
        return scene;
    }
    static ::Text* Label(GameObject* parent, const char* name)
    {
        GameObject* host = GameObject::New(Str(name));
        host->get_transform()->SetParent(parent->get_transform(), false);
        return host->AddComponent<::Text>();
    }
    static std::string TextOf(::Text* label) { return label->get_text()->ToUtf8(); }

    corvane::RootedVector<GameObject*> m_Hosts;
    MilestoneTexts* m_Texts = nullptr;
};

TEST_F(MilestoneSceneTest, ARequestWithoutASceneNameEndsAtOnceAndLoadsNothing)
{
    // The cast gives both list elements the type const char*; a bare nullptr next to "" would
    // leave the loop's list without a single element type.
    for (const char* name : {static_cast<const char*>(nullptr), ""})
    {
        SCOPED_TRACE(name == nullptr ? "null" : "empty");
        // Each pass must yield exactly one false; without the clearing, the second pass would see
        // two.
        EndListener::s_Results.clear();
        MilestoneRequest* request = Request(name);
        EXPECT_FALSE(MilestoneScene::Show(request));
        EXPECT_EQ(EndListener::s_Results, std::vector<bool>{false});
        // The request lets go of its callback once it has been answered, so nothing can call it
        // again through this request.
        EXPECT_EQ(request->callback, nullptr);
        EXPECT_EQ(MilestoneScene::pending, nullptr) << "nothing waits for a scene";
        // Either no switcher was ever made or it is idle; both mean that no load was started.
        EXPECT_TRUE(SceneSwitcher::s_Instance == nullptr || !SceneSwitcher::s_Instance->get_IsBusy());
    }
}

TEST_F(MilestoneSceneTest, TheWokenSceneShowsItsContentAndClosesOnceHoweverOftenAsked)
{
    ContentCatalog::get_Instance()->Add(ChallengeContent::New(Str("milestone.meadow"), 0, Str("The Meadow")));
    MilestoneScene::pending = Request("Milestone");
    MilestoneScene* scene = Wake();
    EXPECT_EQ(scene->request, MilestoneScene::pending);
    EXPECT_EQ(TextOf(m_Texts->title), "The Meadow");
    EXPECT_EQ(TextOf(m_Texts->firstBody), "milestone.first") << "no language table: the key shows";
    EXPECT_EQ(TextOf(m_Texts->secondBody), "milestone.second");
    EXPECT_EQ(TextOf(m_Texts->formatted->label), "Well done at The Meadow!");

    // Three ways to end the same scene follow: the static close request, a direct Close and
    // destruction. Together they may add only one false.
    MilestoneCanvas::RequestClose();
    scene->Close();
    KestrumEngine::Object::DestroyImmediate(scene->get_gameObject());
    // The root has just been destroyed, so it must leave the list or TearDown would destroy it a
    // second time.
    m_Hosts.clear();
    EXPECT_EQ(EndListener::s_Results, std::vector<bool>{false});
}

TEST_F(MilestoneSceneTest, AWokenSceneMakesTheConfigurationsGuideOverlayOnce)
{
    auto* config = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
    GameConfig::instance = config;
    MilestoneScene::pending = Request("Milestone");
    // The scene is woken three times on one pending request: without a prefab no overlay appears,
    // with a prefab one is made, and the third wake must keep that one.
    Wake();
    EXPECT_EQ(GuideOverlay::s_Instance, nullptr) << "a configuration without the overlay prefab";

    GameObject* prefab = GameObject::New(Str("Guide Overlay"));
    m_Hosts.push_back(prefab);
    config->guideOverlayPrefab = prefab;
    Wake();
    GuideOverlay* overlay = GuideOverlay::s_Instance;
    // An assertion rather than an expectation, because the next line dereferences the overlay.
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(overlay));
    EXPECT_NE(overlay->get_gameObject(), prefab) << "made from the prefab";
    Wake();
    EXPECT_EQ(GuideOverlay::get_Instance(), overlay) << "once";
}

TEST_F(MilestoneSceneTest, TheModeSwitchesItsTwoObjectLists)
{
    GameObject* host = GameObject::New(Str("Milestone Canvas"));
    m_Hosts.push_back(host);
    auto* canvas = host->AddComponent<MilestoneCanvas>();
    GameObject* hidden = GameObject::New(Str("Hidden In Mode"));
    GameObject* shown = GameObject::New(Str("Shown In Mode"));
    m_Hosts.push_back(hidden);
    m_Hosts.push_back(shown);
    canvas->hiddenInMode = corvane::Array<GameObject*>::New(1);
    (*canvas->hiddenInMode)[0] = hidden;
    canvas->shownInMode = corvane::Array<GameObject*>::New(2);
    (*canvas->shownInMode)[0] = shown; // the second entry stays empty
    // On comes before off, so the second pass also proves that leaving the mode undoes both lists.
    // The empty entry in shownInMode must be skipped in both directions.
    for (bool on : {true, false})
    {
        canvas->SetMode(on);
        EXPECT_EQ(hidden->get_activeSelf(), !on);
        EXPECT_EQ(shown->get_activeSelf(), on);
    }
}
}
