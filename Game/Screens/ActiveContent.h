#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class Encounter;
namespace KestrumEngine
{
class Camera;
class Transform;
}

// The gameplay content on screen: the encounter it serves now and the camera it is seen through.
// The stage code sets both as its content changes.
class ActiveContent : public corvane::Object
{
    CORVANE_CLASS(ActiveContent, corvane::Object)

    // The one holder, made on first use.
    static ActiveContent* get_Instance();
    // The current encounter, or null.
    Encounter* Query() { return current; }
    void SetCurrent(Encounter* encounter) { current = encounter; }
    // Null while no content is shown.
    KestrumEngine::Camera* GetContentCamera() { return contentCamera; }
    void SetContentCamera(KestrumEngine::Camera* camera) { contentCamera = camera; }
    // Where the content stands in the scene; null while no content is shown.
    KestrumEngine::Transform* get_Anchor() { return anchor; }
    void set_Anchor(KestrumEngine::Transform* value) { anchor = value; }

    Encounter* current = nullptr;
    KestrumEngine::Camera* contentCamera = nullptr;
    KestrumEngine::Transform* anchor = nullptr;

    // The gameplay lock held while content waits for its result.
    static constexpr char kLockKey[] = "activeContent";
    static inline ActiveContent* instance = nullptr;
};
