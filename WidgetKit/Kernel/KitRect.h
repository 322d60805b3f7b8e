#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Math/Vector3.h"
#include "WidgetKit/Core/FloatReceiver.h"
#include "WidgetKit/Core/KitGrowableList.h"
#include "WidgetKit/Kernel/KitAnchorLink.h"

#include <cstdint>

namespace KestrumEngine
{
class Camera;
class GameObject;
class Transform;
}

class KitRoot;

// When a rect re-applies its anchors.
enum class KitAnchorRefresh : int32_t
{
    // At the first update after each enabling (and after SetAnchorTarget).
    WhenEnabled = 0,
    EveryFrame = 1,
    // At the first update only; ApplyAnchors does nothing in this mode.
    AtStart = 2,
};

// The base of widgets and panels: four edge anchors tied to other transforms, cached references
// (own object and transform, parent rect, link camera), the child rect list and the anchor
// update from the engine's messages. Anchor targets are updated before their dependants in a
// frame, whatever order the engine updates them in.
class KitRect : public FloatReceiver
{
    CORVANE_CLASS(KitRect, FloatReceiver)

    using Refresh = KitAnchorRefresh;

    KestrumEngine::GameObject* get_gameObjectCache();
    KestrumEngine::Transform* get_transformCache();
    KestrumEngine::Camera* get_linkCamera();
    KitRect* get_parentRect();
    // The root above the topmost rect of this one's chain.
    KitRoot* get_owningRoot();
    bool get_hasAnchorTargets();
    bool get_isFullyLinked();
    bool get_isLinkedHorizontally();
    bool get_isLinkedVertically();
    float get_cameraPlaneDistance();

    virtual bool AcceptsAnchors() { return true; }
    // The subclasses combine their own alpha with their parents'; the base keeps the last value.
    virtual float ComputeEffectiveAlpha(int32_t) { return effectiveAlpha; }
    // A rect of no colour of its own keeps the value as the alpha it reports; widgets and panels
    // take it as theirs.
    void set_alpha(float value) override { effectiveAlpha = value; }
    // World corners; the base has no extent and answers its position four times.
    virtual corvane::Array<KestrumEngine::Vector3>* get_cornersWorld();
    virtual void MarkStale(bool includeChildren);
    // Side midpoints (left, top, right, bottom); shared array, overwritten by the next call.
    virtual corvane::Array<KestrumEngine::Vector3>* SidesRelativeTo(KestrumEngine::Transform* relativeTo);
    virtual void OnSetup();
    virtual void OnAnchorsChanged() {}
    virtual void OnBegin() {}
    virtual void OnFrame() {}
    virtual void OnParentChanged();

    KestrumEngine::Vector3 LocalPointOf(KitAnchorLink* link, KestrumEngine::Transform* parent);
    void ApplyAnchors();
    void RefreshAnchorTargets();
    void FindLinkCamera(KitAnchorLink* link);
    void RefreshAndApplyAnchors();
    // Moves each anchor with a live target so its edge lands on the rectangle, given in the
    // parent's space.
    void SnapAnchorsTo(float x, float y, float width, float height);
    void SetAnchorTarget(KestrumEngine::Transform* target);
    void SetAnchorTarget(KestrumEngine::GameObject* target);
    void SetAnchorTarget(KestrumEngine::GameObject* target, int32_t left, int32_t bottom, int32_t right, int32_t top);

    // Engine messages.
    void Update();
    void OnEnable();
    void Start();
    void OnDisable();
    void OnTransformParentChanged() { OnParentChanged(); }

    KitAnchorLink* leftLink = KitAnchorLink::New(0.0f);
    KitAnchorLink* rightLink = KitAnchorLink::New(1.0f);
    KitAnchorLink* bottomLink = KitAnchorLink::New(0.0f);
    KitAnchorLink* topLink = KitAnchorLink::New(1.0f);
    KitAnchorRefresh anchorRefresh = KitAnchorRefresh::EveryFrame;
    KestrumEngine::GameObject* gameObjectCache = nullptr;
    KestrumEngine::Transform* transformCache = nullptr;
    KitGrowableList<KitRect*>* childRects = KitGrowableList<KitRect*>::New();
    bool isChanged = true;
    bool hasStarted = false;
    bool parentKnown = false;
    bool anchorsDue = true;
    int32_t lastAnchorFrame = -1;
    bool linksResolved = false;
    KitRoot* rootCache = nullptr;
    KitRect* parentRect = nullptr;
    bool rootKnown = false;
    KestrumEngine::Camera* linkCamera = nullptr;
    float effectiveAlpha = 1.0f;

private:
    static corvane::Array<KestrumEngine::Vector3>* Scratch();
    static inline corvane::Array<KestrumEngine::Vector3>* s_Scratch = nullptr;
};
