// Stacked scene dialogs over three kit roots and a tagged camera: what each open, close and back
// key switches off and on, the busy counts they hold, shared and missing scene names.

#include "Game/Model/Screens/PopupSceneLoader.h"
#include "Game/Model/Stats/ModalState.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Game/Views/Screens/LanguageScreen.h"
#include "Game/Views/Screens/SceneDialog.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/SceneManagerTestSupport.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Widgets/KitButton.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace scene_dialog_tests
{
// A dialog as the game's dialogs are written: it registers when it starts and gives back what it
// held when its object goes.
class ProbeDialog : public SceneDialog
{
    CORVANE_CLASS(ProbeDialog, SceneDialog)
    void Start() { HandleOpened(); }
    void OnDestroy() { HandleClosed(); }
};

// Notes the close callbacks the dialogs took over.
class DialogClosedNotes : public corvane::Object
{
    CORVANE_CLASS(DialogClosedNotes, corvane::Object)
    static void First() { s_Heard.push_back("first"); }
    // Static because the callback is a static method without a target object. It outlives a test,
    // so ResetDialogState empties it.
    static inline std::vector<std::string> s_Heard;
};
}

// The method lists make methods findable by name: NewDialog passes a callback name to FindMethod
// and dereferences the result, so a callback used by a test must be listed here with a matching
// argument count.
CORVANE_DEFINE_CLASS(scene_dialog_tests::ProbeDialog, GameAssembly, "Tests", "ProbeDialog", corvane::kClassPublic,
                     CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(OnDestroy, corvane::kMethodPrivate))
CORVANE_DEFINE_CLASS(scene_dialog_tests::DialogClosedNotes, GameAssembly, "Tests", "DialogClosedNotes",
                     corvane::kClassPublic, CORVANE_METHOD(First))

namespace scene_dialog_tests
{
using KestrumEngine::Camera;
using KestrumEngine::GameObject;
using KestrumEngine::Object;

corvane::String* DialogText(const char* text)
{
    return corvane::String::New(text);
}

// A scene load that is done as soon as it is queued.
class DialogSceneLoad : public AsyncOperation
{
public:
    // Constant answers: the load has no state, and whoever waits on it finds it finished at the
    // first look.
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }
};

// Loads every scene at once and notes its name.
class DialogTestSceneLoader : public kestrum::test::InstalledSceneLoader
{
public:
    // Gives back the references QueueSceneLoad took, one for each entry of the list.
    ~DialogTestSceneLoader() override
    {
        for (DialogSceneLoad* load : m_Operations)
            load->Release();
    }
    AsyncOperation* QueueSceneLoad(Scene& scene, const char*, SceneLoadMode, bool) override
    {
        m_Loads.push_back(scene.GetName().c_str());
        // The scene is marked before the load is returned, so SceneLoaded can answer true without
        // a frame in between.
        scene.SetLoadState(SceneLoadState::kLoaded);
        auto* load = new DialogSceneLoad;
        // This reference belongs to m_Operations and keeps the pointer valid until the destructor
        // releases it.
        load->Retain();
        m_Operations.push_back(load);
        return load;
    }
    void WaitForAllAsyncOperationsToComplete() override {}

    // The names in the order of loading, repeats included. The map loaded by SetUp is in it too,
    // so a test compares sizes before and after instead of expecting an empty list.
    std::vector<std::string> m_Loads;
    std::vector<DialogSceneLoad*> m_Operations;
};

// Builds the surroundings a dialog acts on: a camera with the main tag, the root the dialogs
// usually live under and a third root with a button that stands for the game behind them. Tests
// open dialogs with NewDialog and then read cameras, buttons and hold counts.
class SceneDialogTest : public kestrum::test::KitSceneTest
{
protected:
    void SetUp() override
    {
        KitSceneTest::SetUp();
        // Statics from an earlier test go before any object is made, so that the overlay and the
        // roots below start with no holds and no queued requests.
        ResetDialogState();
        // The tag manager has to be in place before the camera is tagged below.
        m_Tags.emplace(kTagManagerSlot);
        m_Overlay = NewHost("Busy")->AddComponent<BusyOverlay>();
        m_Tagged = NewCameraObject("Main Eye");
        m_Tagged->set_tag(DialogText("MainCamera"));
        m_OwnRoot = NewRoot("Dialog Root", true);
        m_ThirdRoot = NewRoot("Game Root", true);
        m_ThirdButton = NewButton(m_ThirdRoot->get_gameObject(), "Play");
        // The game's scene under the dialogs: the last scene is never unloaded.
        PopupSceneLoader::get_Instance()->LoadScene(DialogText("Map"));
        m_Loop->RunFrame();
    }
    void TearDown() override
    {
        // The modal state is static as well and would keep the back key blocked in the next test
        // if a test ended early.
        ModalState::set_Current(nullptr);
        ResetDialogState();
        KitSceneTest::TearDown();
        // Last, so the tag manager is still there while the base class tears its objects down.
        m_Tags.reset();
    }
    static void ResetDialogState()
    {
        // The singletons are forgotten, not destroyed, and the hold tables are dropped whole. A
        // missing table is a valid starting point, since the dialogs open from this state in each
        // test.
        BusyOverlay::instance = nullptr;
        PopupSceneLoader::s_Instance = nullptr;
        SceneDialog::tagHolds = nullptr;
        SceneDialog::rootHolds = nullptr;
        SceneDialog::openDialogs = nullptr;
        SceneDialog::pendingOpens = nullptr;
        DialogClosedNotes::s_Heard.clear();
        UICamera::set_NotificationsBlocked(false);
    }
    GameObject* NewCameraObject(const char* name)
    {
        GameObject* object = NewHost(name);
        object->AddComponent<Camera>();
        return object;
    }
    KitRoot* NewRoot(const char* name, bool withCamera)
    {
        GameObject* object = NewHost(name);
        auto* root = object->AddComponent<KitRoot>();
        // The camera sits on a child object named after the root, for example "Game Root Eye",
        // which is why CameraOn searches the children.
        if (withCamera)
            NewCameraObject((std::string(name) + " Eye").c_str())->get_transform()->SetParent(object->get_transform());
        return root;
    }
    KitButton* NewButton(GameObject* parent, const char* name)
    {
        GameObject* object = NewHost(name);
        object->get_transform()->SetParent(parent->get_transform());
        object->AddComponent<KestrumEngine::BoxCollider>();
        return object->AddComponent<KitButton>();
    }
    // A dialog under the root with a close button, opened by name when one is given (or, not
    // opened, carrying the name in its scene data); it comes up in the next frame.
    ProbeDialog* NewDialog(KitRoot* root, const char* name, const char* sceneName, const char* onClosed,
                           bool opened = true)
    {
        // There are three cases. A name with opened set queues a request that the dialog takes
        // when it comes up; a name without it queues nothing and is written into the dialog below;
        // no name at all gives a nameless dialog.
        if (sceneName != nullptr && opened)
            SceneDialog::Open(DialogText(sceneName),
                              onClosed == nullptr
                                  ? nullptr
                                  : static_cast<System::Action*>(System::MulticastDelegate::New(
                                        corvane::ClassOf<System::Action>(), nullptr,
                                        *corvane::ClassOf<DialogClosedNotes>().FindMethod(onClosed, 0))));
        GameObject* object = NewHost(name);
        // The object stays inactive while it is filled in, so that the dialog does not start
        // before its tags, close button and flags are set.
        object->SetActive(false);
        object->get_transform()->SetParent(root->get_transform());
        auto* dialog = object->AddComponent<ProbeDialog>();
        if (!opened)
            dialog->sceneName = DialogText(sceneName);
        dialog->cameraTags->Add(DialogText("MainCamera"));
        // Several dialogs share one root in these tests, and closing one must not take the root
        // and the other dialogs with it. The nameless test turns this on again for a root of its
        // own.
        dialog->destroyRootOnClose = false;
        dialog->closeButton = NewButton(object, (std::string(name) + " Close").c_str());
        object->SetActive(true);
        // Start runs in this frame and registers the dialog, so the caller can check the holds at
        // once.
        m_Loop->RunFrame();
        return dialog;
    }
    // Reads the enabled flag of the first camera on the object or below it, so it serves the
    // tagged camera and the roots alike. The object must have a camera, since the result is
    // dereferenced unchecked.
    bool CameraOn(GameObject* object) { return object->GetComponentInChildren<Camera>()->get_enabled(); }
    bool ThirdRootOn() { return CameraOn(m_ThirdRoot->get_gameObject()); }
    bool OwnRootOn() { return CameraOn(m_OwnRoot->get_gameObject()); }
    void PressBack()
    {
        (*m_Input)->SetKeyState(SceneDialog::kBackKey, true);
        // The dialogs see the key go down in this frame.
        m_Loop->RunFrame();
        (*m_Input)->InputEndFrame();
        (*m_Input)->SetKeyState(SceneDialog::kBackKey, false);
        // A second frame with the key up lets work that the close left for later finish, such as
        // destroying the dialog's object. One press therefore costs two frames.
        m_Loop->RunFrame();
    }
    bool SceneLoaded(const char* name)
    {
        // A name whose scene has been unloaded reads as not loaded, which the tests use to see an
        // unload.
        return KestrumEngine::SceneManagement::SceneManager::GetSceneByName(DialogText(name)).get_isLoaded();
    }

    // Optional so that SetUp and TearDown decide when the manager comes and goes, not the
    // fixture's construction.
    std::optional<kestrum::test::EngineManagerScope<TagManager>> m_Tags;
    kestrum::test::ScopedEmptySceneManager m_Scenes;
    kestrum::test::TestSceneBuildList m_Build{{"Assets/Scenes/Shop.scene", "Assets/Scenes/Map.scene"}};
    // Declared after the scene manager and the build list, so it is destroyed before them and
    // releases its loads first.
    DialogTestSceneLoader m_Loader;
    BusyOverlay* m_Overlay = nullptr;
    GameObject* m_Tagged = nullptr;
    KitRoot* m_OwnRoot = nullptr;
    KitRoot* m_ThirdRoot = nullptr;
    KitButton* m_ThirdButton = nullptr;
};

// Follows the holds through their whole life: one after the first dialog, two after the second,
// one after the first back key and none once the last dialog has gone. What was switched off comes
// back on only at none.
TEST_F(SceneDialogTest, TwoStackedDialogsHoldWhatTheySwitchedOffUntilTheSecondHasClosed)
{
    ProbeDialog* first = NewDialog(m_OwnRoot, "First", "Shop", "First");
    EXPECT_FALSE(CameraOn(m_Tagged));
    EXPECT_FALSE(ThirdRootOn());
    EXPECT_FALSE(m_ThirdButton->get_enabled()) << "the other root's buttons are switched off with it";
    EXPECT_TRUE(OwnRootOn()) << "a dialog never switches off its own root";
    EXPECT_EQ(m_Overlay->totalCount, 1);
    EXPECT_EQ(m_Overlay->inputBlockCount, 0) << "the loading block was given back";
    EXPECT_TRUE(SceneDialog::AnyDialogOpen());

    // A second dialog of the same scene.
    ProbeDialog* second = NewDialog(m_OwnRoot, "Second", "Shop", nullptr, false);
    EXPECT_FALSE(CameraOn(m_Tagged));
    EXPECT_FALSE(ThirdRootOn());
    EXPECT_EQ(m_Overlay->totalCount, 2);
    // Each open dialog adds its own hold on the root even though the root is already off, so that
    // the close of one can be told from the close of both.
    EXPECT_EQ(SceneDialog::rootHolds->get_Item(m_ThirdRoot), 2);

    // The back key closes the latest: its scene name is the first one's, so only its object goes.
    PressBack();
    EXPECT_FALSE(Object::op_Implicit(second));
    EXPECT_TRUE(Object::op_Implicit(first));
    EXPECT_TRUE(SceneLoaded("Shop")) << "a shared scene is not unloaded";
    EXPECT_TRUE(DialogClosedNotes::s_Heard.empty()) << "the first one's callback stays with it";
    EXPECT_FALSE(CameraOn(m_Tagged)) << "the first still holds the tagged camera";
    EXPECT_FALSE(ThirdRootOn());
    EXPECT_EQ(m_Overlay->totalCount, 1);

    PressBack();
    EXPECT_FALSE(SceneLoaded("Shop")) << "the last of its name unloads the scene";
    Object::DestroyImmediate(first->get_gameObject()); // what the unload does to the scene's objects
    EXPECT_EQ(DialogClosedNotes::s_Heard, std::vector<std::string>{"first"});
    EXPECT_TRUE(CameraOn(m_Tagged));
    EXPECT_TRUE(ThirdRootOn());
    EXPECT_TRUE(m_ThirdButton->get_enabled());
    EXPECT_EQ(m_Overlay->totalCount, 0);
    EXPECT_FALSE(SceneDialog::AnyDialogOpen());
    // A root whose count reaches zero is removed from the table, not kept with a zero.
    EXPECT_EQ(SceneDialog::rootHolds->get_Count(), 0);
}

// Takes the conditions that stop the back key one at a time and lifts each before setting the
// next, so that a refusal can have only one cause.
TEST_F(SceneDialogTest, TheBackKeyDoesNothingWhileTheInputIsBlockedOrAModalStateIsSet)
{
    ProbeDialog* dialog = NewDialog(m_OwnRoot, "Only", "Shop", nullptr);
    BusyOverlay::Push(BusyKind::BlockInput);
    PressBack();
    EXPECT_TRUE(Object::op_Implicit(dialog));
    // The closing flag is what tells here: this dialog's object would outlive a close by name,
    // because the test's scene does not own it.
    EXPECT_FALSE(dialog->closing);
    BusyOverlay::Pop(BusyKind::BlockInput);

    ModalState::set_Current(DialogText("settings"));
    PressBack();
    EXPECT_FALSE(dialog->closing);
    ModalState::set_Current(nullptr);

    dialog->closeButton->set_interactive(false);
    EXPECT_FALSE(dialog->CanHandleBack()) << "a close button that cannot be pressed";
    dialog->closeButton->set_interactive(true);
    dialog->closable = false;
    EXPECT_FALSE(dialog->CanHandleBack());
    dialog->closable = true;
    // With all conditions lifted the same key press works, which shows that the earlier presses
    // were refused and not lost.
    PressBack();
    EXPECT_TRUE(dialog->closing);
}

TEST_F(SceneDialogTest, ANamelessDialogWarnsAndIsDestroyedWithItsRootAndClosesOnce)
{
    // A root of its own, because this close destroys the root and the fixture's roots are still
    // needed for the checks.
    KitRoot* ownRoot = NewRoot("Loose Root", true);
    ProbeDialog* dialog = NewDialog(ownRoot, "Loose", nullptr, nullptr);
    dialog->destroyRootOnClose = true;
    EXPECT_FALSE(OwnRootOn()) << "another root this time";
    // Not zero, since SetUp has loaded the map.
    const size_t loadsBefore = m_Loader.m_Loads.size();
    dialog->CloseDialog();
    // Called again before a frame has run, while the object still exists and only the closing
    // state can stop it.
    dialog->CloseDialog();
    EXPECT_EQ(EntriesContaining(SceneDialog::kNamelessWarning), 1) << "the second close does nothing";
    // The destruction is carried out in the frame, not inside CloseDialog.
    m_Loop->RunFrame();
    EXPECT_FALSE(Object::op_Implicit(ownRoot)) << "the whole root went";
    EXPECT_TRUE(OwnRootOn());
    EXPECT_TRUE(CameraOn(m_Tagged));
    EXPECT_EQ(m_Overlay->totalCount, 0);
    EXPECT_EQ(m_Loader.m_Loads.size(), loadsBefore);
}

// ProbeDialog releases again in OnDestroy, so a repeated release is ordinary. If the repeat
// counted, two holds would fall to zero here and the camera would come on under the open first
// dialog.
TEST_F(SceneDialogTest, AClosedDialogsSecondReleaseLeavesTheOthersHoldsAlone)
{
    ProbeDialog* first = NewDialog(m_OwnRoot, "First", "Shop", nullptr);
    ProbeDialog* second = NewDialog(m_OwnRoot, "Second", "Map", nullptr);
    second->HandleClosed();
    second->HandleClosed();
    EXPECT_FALSE(CameraOn(m_Tagged)) << "the first still holds it";
    EXPECT_EQ(m_Overlay->totalCount, 1);
    first->HandleClosed();
    EXPECT_TRUE(CameraOn(m_Tagged));
}

TEST_F(SceneDialogTest, ACloseButtonInsideTheDialogClosesItAndTheCloseButtonsRunTheBackRequest)
{
    ProbeDialog* dialog = NewDialog(m_OwnRoot, "Buttons", "Shop", nullptr);
    // The test has hooked nothing itself, so the one entry is the dialog's own. The assertion also
    // gives the zero at the end its meaning.
    ASSERT_EQ(dialog->closeButton->onClick->get_Count(), 1);
    KitButton* inner = NewButton(dialog->get_gameObject(), "Inner");
    inner->get_gameObject()->AddComponent<DialogCloseButton>();
    // Gives the added close button its start before it is clicked.
    m_Loop->RunFrame();
    inner->OnPointerClick();
    EXPECT_TRUE(dialog->closing);
    EXPECT_EQ(dialog->closeButton->onClick->get_Count(), 0) << "closing unhooks the close button";
}

// The language screen is a dialog: its own open request is taken when it is enabled, so the next
// dialog takes the next request, and disabling it gives back what it held and runs its callback.
TEST_F(SceneDialogTest, TheLanguageScreenTakesItsOwnOpenRequestAndGivesBackItsHoldsWhenDisabled)
{
    // Queued before the screen exists. The request waits in the pending list until a dialog comes
    // up to take it.
    SceneDialog::Open(DialogText("Shop"), static_cast<System::Action*>(System::MulticastDelegate::New(
                                              corvane::ClassOf<System::Action>(), nullptr,
                                              *corvane::ClassOf<DialogClosedNotes>().FindMethod("First", 0))));
    GameObject* host = NewHost("Language Popup");
    host->SetActive(false);
    host->get_transform()->SetParent(m_OwnRoot->get_transform());
    auto* language = host->AddComponent<LanguageScreen>();
    language->cameraTags->Add(DialogText("MainCamera"));
    host->SetActive(true);
    m_Loop->RunFrame();
    // An assertion, because the next line dereferences the id.
    ASSERT_NE(language->dialogId, nullptr);
    EXPECT_EQ(language->dialogId->ToUtf8(), "Shop");
    EXPECT_EQ(SceneDialog::pendingOpens->get_Count(), 0) << "no request is left queued";
    EXPECT_FALSE(CameraOn(m_Tagged));
    EXPECT_FALSE(ThirdRootOn());
    EXPECT_EQ(m_Overlay->totalCount, 1);

    // Would get the name "Shop" if the language screen had left its request in the queue.
    ProbeDialog* next = NewDialog(m_OwnRoot, "Next", "Map", nullptr);
    ASSERT_NE(next->dialogId, nullptr);
    EXPECT_EQ(next->dialogId->ToUtf8(), "Map") << "the next dialog takes its own name";

    // Closing unloads the scene at the end of the frame, which switches the screen off.
    language->CloseDialog();
    EXPECT_TRUE(DialogClosedNotes::s_Heard.empty()) << "the callback waits for the screen to go";
    // Stands for the unload. Unlike ProbeDialog, which releases in OnDestroy, this screen releases
    // when it is disabled, so no destruction is needed.
    host->SetActive(false);
    EXPECT_EQ(DialogClosedNotes::s_Heard, std::vector<std::string>{"first"});
    EXPECT_FALSE(CameraOn(m_Tagged)) << "the next dialog still holds the camera";
    EXPECT_FALSE(ThirdRootOn());
    // Two dialogs were open, and only the language screen's count has been given back.
    EXPECT_EQ(m_Overlay->totalCount, 1);
    next->CloseDialog();
    // The probe dialog releases in OnDestroy, so closing alone is not enough to bring the counts
    // to zero.
    Object::DestroyImmediate(next->get_gameObject());
    EXPECT_TRUE(CameraOn(m_Tagged));
    EXPECT_TRUE(ThirdRootOn());
    EXPECT_EQ(m_Overlay->totalCount, 0);
    EXPECT_FALSE(SceneDialog::AnyDialogOpen());
}
}
