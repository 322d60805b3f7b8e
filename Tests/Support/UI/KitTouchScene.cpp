/*
 * Runs scripted touches through the real input path to event cameras and colliders. SetUp puts a
 * physics manager into the engine's slot, pins the OS version flags and starts the touch injector;
 * TearDown undoes this after the base scene is gone. Run hands a script to the injector, which
 * calls Frame back to advance the engine. Event cameras and targets share one coordinate system,
 * in which a world unit is a pixel.
 */
#include "Tests/Support/UI/KitTouchScene.h"

#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "WidgetKit/Input/UICamera.h"

namespace kestrum::test
{
namespace
{
// Resets the record in place, since the pointer records belong to UICamera and outlive a test.
void ClearRecord(PointerState* record)
{
    record->previousTarget = record->currentTarget = record->pressTarget = record->dragTarget = nullptr;
    record->pressCamera = nullptr;
    record->movedSincePress = record->frameDelta = KestrumEngine::Vector2(0.0f, 0.0f);
    record->clickPolicy = ClickPolicy::AlwaysClick;
    record->pressActive = record->dragActive = false;
    record->lastClickTime = 0.0f;
}
}

void KitTouchScene::SetUp()
{
    KitPanelScene::SetUp();
    UseScreen(320, 480);
    ClearEventCameraState();
    m_Physics = static_cast<PhysicsManager*>(
        ClassRegistry::Produce(PhysicsManager::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    // The manager is in its slot before it awakes, so code that looks it up there during the awake
    // finds it.
    SetManagerInSlot(kPhysicsManagerSlot, m_Physics);
    m_Physics->AwakeFromLoad(0);
    // The flags are a process-wide value: they are saved before the override so that TearDown can
    // put them back for later tests.
    m_PreviousFlags = OSVersionFlags;
    OSVersionFlags = OSVersionFlagsFromVersion("10.0");
    m_Touches.emplace(m_View);
    m_Material = NewMaterial("Targets");
}

void KitTouchScene::TearDown()
{
    // The physics manager is still in its slot here, so colliders destroyed with the scene can
    // reach it.
    KitPanelScene::TearDown();
    ClearEventCameraState();
    m_Touches.reset();
    OSVersionFlags = m_PreviousFlags;
    // The slot is emptied before the manager is deleted, so it never holds a dangling pointer.
    SetManagerInSlot(kPhysicsManagerSlot, nullptr);
    DeleteObjectImmediately(m_Physics);
}

// UICamera keeps this state in static members, which would carry targets and callbacks from one
// test into the next. A static field added there needs a line here if tests can change it.
void KitTouchScene::ClearEventCameraState()
{
    UICamera::get_eventCameras()->Empty();
    UICamera::get_touchPointers()->Empty();
    for (int32_t button = 0; button < 3; ++button)
        ClearRecord(UICamera::MousePointer(button));
    ClearRecord(UICamera::get_controllerPointer());
    UICamera::onClick = UICamera::onDoubleClicked = UICamera::onDragBegan = UICamera::onDragEnded = nullptr;
    UICamera::onHover = UICamera::onPressChanged = UICamera::onSelectionChanged = UICamera::onTooltipToggled = nullptr;
    UICamera::onDraggedOver = UICamera::onDraggedOut = UICamera::onDropped = nullptr;
    UICamera::onDragMoved = nullptr;
    UICamera::onScrolled = nullptr;
    UICamera::onKeyEvent = nullptr;
    UICamera::onPointerMoved = nullptr;
    UICamera::onScreenSizeChanged = UICamera::onCustomInputPoll = nullptr;
    UICamera::keyDownQuery = UICamera::keyUpQuery = UICamera::keyHeldQuery = nullptr;
    UICamera::axisQuery = nullptr;
    UICamera::touchCountQuery = nullptr;
    UICamera::touchQuery = nullptr;
    UICamera::selection = UICamera::hoverTarget = UICamera::rayTarget = nullptr;
    UICamera::fallbackTarget = UICamera::legacyEventSink = nullptr;
    UICamera::activePointer = nullptr;
    UICamera::activeCamera = nullptr;
    UICamera::activeEventCamera = nullptr;
    UICamera::activeScheme = InputScheme::MouseScheme;
    UICamera::activePointerId = -100;
    UICamera::eventsSuspended = false;
    UICamera::notifyDepth = 0;
    UICamera::textInputFocused = false;
    UICamera::nextAxisRepeatTime = 0.0f;
    UICamera::activeKey = 0;
    UICamera::touchesSeenLastFrame = true;
}

void KitTouchScene::Run(const std::vector<std::string>& script)
{
    m_Touches->Run(script, [this] { Frame(); });
}

void KitTouchScene::Frame()
{
    // Each frame advances the clock by a quarter of a second, so four frames make a second; tests
    // of click or hold times must count with that.
    RunInputFrame(**m_Input, *m_Loop, kFrameSeconds);
}

UICamera* KitTouchScene::NewEventCamera(const char* name, float depth)
{
    KestrumEngine::GameObject* host = NewHost(name);
    auto* camera = host->AddComponent<KestrumEngine::Camera>();
    camera->set_orthographic(true);
    // The orthographic size is half the visible height: 240 shows 480 units on the 480-pixel
    // screen. Centred at (160, 240), the view has world (0, 0) at its bottom-left corner.
    camera->set_orthographicSize(240.0f);
    camera->set_depth(depth);
    host->get_transform()->set_position(KestrumEngine::Vector3(160.0f, 240.0f, -10.0f));
    return host->AddComponent<UICamera>();
}

// A target of size 40 at (100, 300) covers x 80 to 120 and y 280 to 320, which a script touches at
// y 160 to 200. The collider has the quad's size, so the area hit is the area drawn.
KitTestQuad* KitTouchScene::NewTarget(const char* name, KitPanel* panel, float x, float y, int32_t size, int32_t depth)
{
    KitTestQuad* quad = NewQuad(name, panel, depth, m_Material);
    quad->ApplySize(size, size);
    quad->get_transform()->set_position(KestrumEngine::Vector3(x, y, 0.0f));
    const float side = static_cast<float>(size);
    quad->get_gameObject()->AddComponent<KestrumEngine::BoxCollider>()->set_size(
        KestrumEngine::Vector3(side, side, 1.0f));
    return quad;
}
}
