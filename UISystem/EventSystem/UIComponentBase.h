#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The base of the UI system's components: the engine messages they care about arrive as hooks
// with empty defaults.
class UIComponentBase : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UIComponentBase, KestrumEngine::CorvaneBehaviour)

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Enabled, on an active game object.
    virtual bool IsActive() { return get_isActiveAndEnabled(); }
    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnBeforeTransformParentChanged() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnDidApplyAnimationProperties() {}
    virtual void OnCanvasGroupChanged() {}
    virtual void OnCanvasHierarchyChanged() {}

    // The engine object behind this component is gone, though the script object is still here.
    bool IsDestroyed() { return KestrumEngine::Object::op_Equality(this, nullptr); }
};
