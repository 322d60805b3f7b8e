/*
 * Lets one map object stand for another and carries a press on it to the map camera. Point raises
 * the static Pointed event with the link itself; an enabled MapTargetPointer receives it, pans the
 * camera to the link's transform in a coroutine and then calls TryOpen, which goes on to the
 * target component. CurrentNodeLink is a link whose target is taken again from the world map at
 * start, on enabling and after a progress reset. Handlers are connected on enabling and
 * disconnected on disabling. DimTint and TriggerOnEnable are small helpers that work on their own.
 */
#include "Game/Views/Scenes/WorldMap/MapTargetLinks.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/WorldMap/MapCamera.h"
#include "Game/Views/Scenes/WorldMap/WorldMap.h"
#include "Game/Views/Scenes/WorldMap/ZoneNode.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

using KestrumEngine::Object;

void MapTargetLinkEvent::Invoke(MapTargetLink* link)
{
    // The argument array holds one untyped pointer per parameter, so it has to agree with the
    // signature given to AbstractMethod in the class table below.
    void* arguments[] = {link};
    MulticastDelegate::Invoke(arguments);
}

void MapTargetLink::SetTargetComponent(MapTappable* component)
{
    // Both fields change together: targetComponent serves the tap test and opening, while target
    // serves get_Transform and becomes null when the component is not a map target.
    targetComponent = component;
    set_Target(component);
}

void MapTargetLink::Point()
{
    // The event is null while nothing is subscribed, and pointing then does nothing.
    if (Pointed != nullptr)
        Pointed->Invoke(this);
}

bool MapTargetLink::get_CanTap()
{
    return Object::op_Implicit(targetComponent) && targetComponent->get_CanTap();
}

bool MapTargetLink::TryOpen()
{
    return Object::op_Implicit(targetComponent) && targetComponent->TryOpen();
}

KestrumEngine::Transform* MapTargetLink::get_Transform()
{
    // The map target's own transform comes first, since it may differ from that of the component;
    // the component's is the fallback, and null means there is neither.
    if (IMapTarget* live = AsMapTarget(target))
        return live->get_Transform();
    return Object::op_Implicit(targetComponent) ? targetComponent->get_transform() : nullptr;
}

void CurrentNodeLink::Start()
{
    MapTargetLink::Start();
    // Replaces the target the base class took from targetComponent with the current node, provided
    // the world map is there.
    Rebind();
}

void CurrentNodeLink::OnEnable()
{
    // The delegate is kept in a field so that OnDisable disconnects the same one. The string and
    // the 0 are the method's name and parameter count.
    resetHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "Rebind", 0);
    EventSubscription::Connect(PlayerProgress::ResetDone, resetHandler);
    Rebind();
}

void CurrentNodeLink::OnDisable()
{
    EventSubscription::Disconnect(PlayerProgress::ResetDone, resetHandler);
}

void CurrentNodeLink::Rebind()
{
    // Without a live world map the link keeps the target it had.
    if (Object::op_Implicit(worldMap))
        SetTargetComponent(worldMap->CurrentNode());
}

void MapTargetPointer::OnEnable()
{
    if (Object::op_Implicit(panel))
        panel->ShowActivate(!hidden);
    pointedHandler = EventSubscription::HandlerOf(corvane::ClassOf<MapTargetLinkEvent>(), this, "OnPointed", 1);
    EventSubscription::Connect(MapTargetLink::Pointed, pointedHandler);
    startedHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnResetStarted", 0);
    EventSubscription::Connect(WorldMap::ResetStarted, startedHandler);
    finishedHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnResetFinished", 0);
    EventSubscription::Connect(WorldMap::ResetFinished, finishedHandler);
}

void MapTargetPointer::OnDisable()
{
    EventSubscription::Disconnect(MapTargetLink::Pointed, pointedHandler);
    EventSubscription::Disconnect(WorldMap::ResetStarted, startedHandler);
    EventSubscription::Disconnect(WorldMap::ResetFinished, finishedHandler);
    // Ends a PointAt still waiting for its pan, so a disabled pointer does not open a target
    // later.
    StopAllCoroutines();
}

void MapTargetPointer::OnPointed(MapTargetLink* link)
{
    // The tap test runs before the pan, so the camera does not travel to a target that refuses
    // taps.
    if (Object::op_Implicit(link) && link->get_CanTap())
        StartCoroutine(PointAt(link));
}

corvane::Enumerator MapTargetPointer::PointAt(MapTargetLink* link)
{
    // Waits here until the pan is over; with no camera the target opens at once.
    if (Object::op_Implicit(mapCamera))
        co_yield mapCamera->MoveTo(mapCamera->TargetFor(link->get_Transform()), MapCamera::kNone, 1.0f, false, true,
                                   true);
    // The link is tested again because it may have been destroyed during the pan.
    if (Object::op_Implicit(link))
        link->TryOpen();
}

float DimTint::AlphaAt(float t)
{
    // With the default alphas 0 and 0.4, a factor of 0.5 gives 0.2. The clamp keeps the result a
    // valid alpha even when the fields are set outside 0 to 1.
    return KestrumEngine::Mathf::Clamp01(KestrumEngine::Mathf::Lerp(normalAlpha, dimAlpha, t));
}

KestrumEngine::Color DimTint::ColorAt(float t)
{
    return KestrumEngine::Color::Lerp(normalColor, dimColor, t);
}

void TriggerOnEnable::OnEnable()
{
    // Activating the object through SetHidden(false) enables this component again, which fires the
    // trigger anew.
    if (get_gameObject()->get_activeInHierarchy() && Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(kTrigger));
}

// Rebind, OnPointed, OnResetStarted and OnResetFinished are also looked up by string in the code
// above, so renaming one means changing its entry here and that string together.
CORVANE_DEFINE_CLASS(MapTargetLinkEvent, GameAssembly, "", "MapTargetLinkEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(MapTargetLink*)>("Invoke"))
CORVANE_DEFINE_CLASS(MapTargetLink, GameAssembly, "", "MapTargetLink", corvane::kClassPublic,
                     CORVANE_FIELD(targetComponent, corvane::kFieldPublic),
                     CORVANE_FIELD(target, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Pointed, corvane::kFieldPublic), CORVANE_METHOD(Start),
                     CORVANE_METHOD(SetTargetComponent), CORVANE_METHOD(Point), CORVANE_METHOD(get_Transform))
CORVANE_DEFINE_CLASS(CurrentNodeLink, GameAssembly, "", "CurrentNodeLink", corvane::kClassPublic,
                     CORVANE_FIELD(worldMap, corvane::kFieldPublic),
                     CORVANE_FIELD(resetHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Rebind))
CORVANE_DEFINE_CLASS(MapTargetPointer, GameAssembly, "", "MapTargetPointer", corvane::kClassPublic,
                     CORVANE_FIELD(panel, corvane::kFieldPublic), CORVANE_FIELD(mapCamera, corvane::kFieldPublic),
                     CORVANE_FIELD(hidden, corvane::kFieldPublic),
                     CORVANE_FIELD(pointedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(startedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(finishedHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnPointed), CORVANE_METHOD(OnResetStarted),
                     CORVANE_METHOD(OnResetFinished))
CORVANE_DEFINE_CLASS(DimTint, GameAssembly, "", "DimTint", corvane::kClassPublic,
                     CORVANE_FIELD(dimColor, corvane::kFieldPublic), CORVANE_FIELD(dimAlpha, corvane::kFieldPublic),
                     CORVANE_FIELD(normalColor, corvane::kFieldPublic),
                     CORVANE_FIELD(normalAlpha, corvane::kFieldPublic), CORVANE_METHOD(AlphaAt),
                     CORVANE_METHOD(ColorAt))
CORVANE_DEFINE_CLASS(TriggerOnEnable, GameAssembly, "", "TriggerOnEnable", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(SetHidden))
