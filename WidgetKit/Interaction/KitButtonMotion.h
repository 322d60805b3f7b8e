#pragma once

#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Transform;
}

// Button companions that move, turn or scale a transform with a short ease-in-out tween when the
// pointer hovers or presses their object, and put it back at rest when disabled. The rest value is
// captured once, at start. The three share their handling (KitButtonMotion.cpp); each names the
// value it eases.

class KitButtonOffset : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitButtonOffset, KestrumEngine::CorvaneBehaviour)

    void CaptureRest();
    void Start() { CaptureRest(); }
    void OnEnable();
    void OnPointerHover(bool over);
    void OnPointerPress(bool pressed);
    void OnSelectionChange(bool selected);
    void OnDisable();

    KestrumEngine::Transform* motionTarget = nullptr;
    KestrumEngine::Vector3 hoverOffset{0.0f, 0.0f, 0.0f};
    KestrumEngine::Vector3 pressOffset{2.0f, -2.0f, 0.0f};
    float motionDuration = 0.2f;
    KestrumEngine::Vector3 restPosition{0.0f, 0.0f, 0.0f};
    bool motionStarted = false;
};

class KitButtonRotation : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitButtonRotation, KestrumEngine::CorvaneBehaviour)

    void CaptureRest();
    void Start() { CaptureRest(); }
    void OnEnable();
    void OnPointerHover(bool over);
    void OnPointerPress(bool pressed);
    void OnSelectionChange(bool selected);
    void OnDisable();

    KestrumEngine::Transform* motionTarget = nullptr;
    KestrumEngine::Vector3 hoverAngles{0.0f, 0.0f, 0.0f};
    KestrumEngine::Vector3 pressAngles{0.0f, 0.0f, 0.0f};
    float motionDuration = 0.2f;
    KestrumEngine::Quaternion restRotation = KestrumEngine::Quaternion::get_identity();
    bool motionStarted = false;
};

class KitButtonScale : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitButtonScale, KestrumEngine::CorvaneBehaviour)

    void CaptureRest();
    void Start() { CaptureRest(); }
    void OnEnable();
    void OnPointerHover(bool over);
    void OnPointerPress(bool pressed);
    void OnSelectionChange(bool selected);
    void OnDisable();

    KestrumEngine::Transform* motionTarget = nullptr;
    KestrumEngine::Vector3 hoverScale{1.1f, 1.1f, 1.1f};
    KestrumEngine::Vector3 pressScale{1.05f, 1.05f, 1.05f};
    float motionDuration = 0.2f;
    KestrumEngine::Vector3 restScale{1.0f, 1.0f, 1.0f};
    bool motionStarted = false;
};
