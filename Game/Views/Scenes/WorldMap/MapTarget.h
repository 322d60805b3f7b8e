#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Transform;
}

// A target of the world map that the map's sequences and camera drive: the zone nodes and the
// reset portal. Its implementers are behaviours; code that keeps one keeps the behaviour itself
// beside it, so the collector sees it (MapTargetOwner).
class IMapTarget
{
public:
    virtual void SetSelected(bool value) = 0;
    virtual KestrumEngine::Transform* get_Transform() = 0;
    // Opens the target's screen at once.
    virtual void Open(bool fromTap) = 0;
    virtual bool get_CanOpen() = 0;

protected:
    ~IMapTarget() = default;
};

// The object behind a map target (the behaviour that implements it), or null.
corvane::Object* MapTargetOwner(IMapTarget* target);
// The object seen as a map target, or null when it is none or a destroyed engine object.
IMapTarget* AsMapTarget(corvane::Object* object);

// Takes (the map target's object, or null).
class MapTargetEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(MapTargetEvent, System::MulticastDelegate)
    void Invoke(corvane::Object* target);
};

// Takes (the map target's object, whether a tap opened it).
class MapTargetOpenedEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(MapTargetOpenedEvent, System::MulticastDelegate)
    void Invoke(corvane::Object* target, bool fromTap);
};

// The base of the tappable objects of the map. The base answers no to a tap and to whether it can
// be tapped, and opens by tapping itself.
class MapTappable : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MapTappable, KestrumEngine::CorvaneBehaviour)

    virtual bool OnTap(bool fromTap, KestrumEngine::Vector2 screenPosition);
    virtual bool get_CanTap() { return false; }
    virtual bool TryOpen() { return OnTap(false, KestrumEngine::Vector2(0.0f, 0.0f)); }
};

// On the object whose collider the map's tap ray hits: hands taps and tap tests to its map object.
class MapTapTarget : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(MapTapTarget, KestrumEngine::CorvaneBehaviour)

    // The map object's answer to a tap from the touch at (x, y); false without a live map object.
    bool Tap(float x, float y);
    bool CanTap();

    MapTappable* tappable = nullptr;
};
