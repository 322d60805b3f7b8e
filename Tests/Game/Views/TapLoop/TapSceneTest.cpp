/*
 * Builds and takes down a small scene in which scripted touches reach a real tap input and,
 * through it, the tap model of a running game. SetUp lays down game data, layers, input manager,
 * screen and camera before the objects that depend on them, and wakes the tap input last. Run
 * plays a touch script and calls Frame for its frames, which advances the input manager and the
 * game loop together. Physics hits and fingers over the UI are not computed but taken from lists
 * the tests fill. TearDown destroys the scene first, then restores the replaced globals.
 */
#include "Tests/Game/Views/TapLoop/TapSceneTest.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Creatures/Common/DragTarget.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/Views/LootDrop.h"
#include "Game/Views/TapLoop/TapInput.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "UISystem/EventSystem/EventSystem.h"

#include <gtest/gtest.h>

CORVANE_DEFINE_CLASS(tap_scene_tests::OverUIModule, GameAssembly, "Tests", "OverUIModule", corvane::kClassPublic,
                     CORVANE_METHOD(Process), CORVANE_METHOD(IsPointerOverObject))

namespace tap_scene_tests
{
using KestrumEngine::GameObject;

// A finger counts as over the UI exactly when a test has put its id in the set; with the set
// empty, no touch is blocked by UI.
bool OverUIModule::IsPointerOverObject(int32_t pointerId)
{
    return s_FingersOverUI.count(pointerId) != 0;
}

void TapSceneTest::SetUp()
{
    GameFixture::SetUp();
    m_Queries = std::make_unique<kestrum::test::FakePhysicsQueries>();
    m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
    m_Installed->values->criticalHitMultiplier = 10.0f;
    m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    kestrum::test::InstalledGameData::Run(m_Progress);
    m_Progress->get_TapModel()->get_TapUpgrade()->damage = 10.0;
    // A value of 1 means a critical chance of 0, so taps deal a plain 10 whatever the random draw.
    SetStat(TapModel::kCriticalStat, 1.0f);

    m_Tags.emplace(kTagManagerSlot);
    const std::pair<int32_t, const char*> layers[] = {{kDragLayer, TapInput::kDragLayerName},
                                                      {kTapLayer, TapInput::kTapLayerName},
                                                      {kContentRelayLayer, TapInput::kContentRelayLayerName},
                                                      {kSceneRelayLayer, TapInput::kSceneRelayLayerName}};
    // The names are the tap input's own constants, registered before it wakes so that a lookup by
    // layer name finds these indices.
    for (const auto& [index, name] : layers)
        (*m_Tags)->RegisterDefaultLayer(index, CoreString(name));

    m_Input.emplace(kInputManagerSlot);
    m_PreviousScreen = GetScreenManager();
    SetScreenManager(&m_Screen);
    m_PreviousFlags = OSVersionFlags;
    // Pins the system version, so touch handling does not vary with the machine; the previous
    // flags return in TearDown.
    OSVersionFlags = OSVersionFlagsFromVersion("10.0");
    m_Touches.emplace(m_View);

    m_Camera = NewObject("Main Camera")->AddComponent<KestrumEngine::Camera>();
    m_Camera->set_orthographic(true);
    // The orthographic size is half the view's height: 240 around a centre at y = 240 shows world
    // y from 0 to 480.
    m_Camera->set_orthographicSize(240.0f);
    m_Camera->get_transform()->set_position(KestrumEngine::Vector3(160.0f, 240.0f, -10.0f));
    static_cast<Kestrum::GameObject*>(m_Camera->get_gameObject()->GetNativePointer())->SetTag(kMainCameraTag);

    // Drops an event system left by an earlier test, so that the one created next can become
    // current.
    EventSystem::set_current(nullptr);
    GameObject* events = NewObject("Events");
    m_EventSystem = events->AddComponent<EventSystem>();
    events->AddComponent<OverUIModule>();
    GameObject* overlay = NewObject("Overlay");
    overlay->AddComponent<KestrumEngine::CanvasGroup>();
    m_Overlay = overlay->AddComponent<PanelVisibility>();
    // The scene's fields are in place before the tap input wakes, as a loaded scene has them.
    GameObject* tapObject = NewObject("Tap input");
    tapObject->SetActive(false);
    m_TapInput = tapObject->AddComponent<TapInput>();
    m_TapInput->overlayPanel = m_Overlay;
    // Runs while the object is still inactive, so whatever it sets is in place when the tap input
    // wakes.
    PrepareTapInput(m_TapInput);
    tapObject->SetActive(true);
    // The event system takes its module in its first update.
    Frame();
}

void TapSceneTest::TearDown()
{
    for (GameObject* object : m_Objects)
        KestrumEngine::Object::DestroyImmediate(object);
    m_Objects.clear();
    OverUIModule::s_FingersOverUI.clear();
    EventSystem::set_current(nullptr);
    // These events are static and would otherwise carry this test's handlers into the next one.
    TapInput::TouchBegan = TapInput::SwipedAcross = nullptr;
    LootDrop::Collected = nullptr;
    DragTarget::Grabbed = DragTarget::Released = DragTarget::Cancelled = nullptr;
    TapModel::HitDelivered = TapModel::TapDamage = nullptr;
    InputFocus::set_Locked(false);
    InputFocus::Release();
    ActiveContent::instance = nullptr;
    m_Progress->get_TapModel()->Release();
    m_Touches.reset();
    OSVersionFlags = m_PreviousFlags;
    SetScreenManager(m_PreviousScreen);
    m_Input.reset();
    m_Tags.reset();
    kestrum::test::InstalledGameData::Run(nullptr);
    m_Installed.reset();
    m_Queries.reset();
    GameFixture::TearDown();
}

void TapSceneTest::Run(const std::vector<std::string>& script)
{
    m_Touches->Run(script, [this] { Frame(); });
}

void TapSceneTest::Frame()
{
    kestrum::test::RunInputFrame(**m_Input, *m_Loop, kFrameSeconds);
}

// The object is remembered for TearDown, which destroys it; a test need not do so itself.
GameObject* TapSceneTest::NewObject(const char* name, int32_t layer)
{
    GameObject* object = GameObject::New(corvane::String::New(name));
    object->set_layer(layer);
    m_Objects.push_back(object);
    return object;
}

KestrumEngine::Collider2D* TapSceneTest::HitIn2D(GameObject* object)
{
    auto* collider = object->AddComponent<KestrumEngine::BoxCollider2D>();
    // The collider counts as hit because it is listed, not because of its position. The list holds
    // plain native pointers, so call ClearHits2D before destroying a listed object in mid-test.
    m_Queries->physics2D.overlapping.push_back(static_cast<::Collider2D*>(collider->GetNativePointer()));
    return collider;
}

void TapSceneTest::ClearHits2D()
{
    m_Queries->physics2D.overlapping.clear();
}

void TapSceneTest::SetStat(int32_t id, float value)
{
    m_Progress->get_Stats()->SetEntry(StatEntry::New(id, value, 1.0f, false));
}
}
