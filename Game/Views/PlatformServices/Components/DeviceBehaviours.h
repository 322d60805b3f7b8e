#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Behaviour;
class GameObject;
}

// Keeps a target object active exactly while a watched behaviour is active and enabled.
class BehaviourActiveMirror : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BehaviourActiveMirror, KestrumEngine::CorvaneBehaviour)

    void Update();

    KestrumEngine::Behaviour* watched = nullptr;
    KestrumEngine::GameObject* target = nullptr;
};

// Sets the render queue of its renderer's material once, then removes itself. With the shared
// material every renderer drawing with that material changes too.
class RenderQueueSetter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RenderQueueSetter, KestrumEngine::CorvaneBehaviour)

    void Start();

    int32_t renderQueue = 3000;
    bool useSharedMaterial = true;
};

namespace System
{
class Action;
}

// On the one family of graphics devices whose particle systems keep drawing stale particles after
// a scene change (from the operating system's version 5 on), stops and clears every particle
// system once, at the end of the first frame. One lives at a time, kept across scene loads.
class DeviceParticleFix : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DeviceParticleFix, KestrumEngine::CorvaneBehaviour)

    // Matched in the device name in any letter case.
    static constexpr char kDeviceMarker[] = "sgx";
    static constexpr int32_t kFirstAffectedOsMajor = 5;

    void Awake();
    void Start();
    static bool IsAffected(corvane::String* deviceName, int32_t osMajorVersion);
    // Every particle system of the loaded scenes, in the order found, stopped and cleared with its
    // children.
    static void StopAllParticles();

    static inline DeviceParticleFix* s_Instance = nullptr;
    static inline System::Action* s_StopAction = nullptr;
};

// A button's click target that opens the scene the app settings name.
class SceneLinkButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SceneLinkButton, KestrumEngine::CorvaneBehaviour)

    static constexpr char kClickedLine[] = "Scene link clicked";

    // Logs the click first.
    void OnClick();
    void OnLinkClicked();
};

// Texts several game classes read, set once by the class initialiser.
class GameTexts : public corvane::Object
{
    CORVANE_CLASS(GameTexts, corvane::Object)

    static void InitializeClass();
    static corvane::String* get_ProductName();
    static corvane::String* get_CompanyName();
    static corvane::String* get_SupportAddress();
    static corvane::String* get_ShareTag();

    static inline corvane::String* s_ProductName = nullptr;
    static inline corvane::String* s_CompanyName = nullptr;
    static inline corvane::String* s_SupportAddress = nullptr;
    static inline corvane::String* s_ShareTag = nullptr;
};
