#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class AudioClip;
class AudioSource;
}

// Makes its camera orthographic with a size of half the screen height in pixels.
class PixelOrthoCamera : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PixelOrthoCamera, KestrumEngine::CorvaneBehaviour)

public:
    void Start() { Setup(); }
    void OnEnable() { Refresh(); }
    void Setup();
    // The size again; the projection kind is left alone.
    void Refresh();
};

// Switches the scene-wide fog to its own setting while enabled and puts the earlier one back.
class FogOverride : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(FogOverride, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable() { Apply(); }
    void OnDisable() { Restore(); }
    void Apply();
    void Restore();

    bool fogWanted = true;
    bool previousFog = false;
};

// Plays a click (unless sound effects are off) and starts loading the menu scene on top of the
// open ones.
class ClickSceneLoader : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ClickSceneLoader, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kSceneName[] = "SettingsMenu";

    void OnClick() { Activate(); }
    void Activate();

    KestrumEngine::AudioClip* clickSound = nullptr;
    KestrumEngine::AudioSource* audioSource = nullptr;
};

// Turns the frame's touches into the gesture kit's raw touch events, in the touch array's order.
class TouchEventForwarder : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TouchEventForwarder, KestrumEngine::CorvaneBehaviour)

public:
    void Start() {}
    void Update() { Tick(); }
    void Tick();
};

// Whether the device can open a URL: only the phone player asks the platform.
class UrlOpenCheck : public corvane::Object
{
    CORVANE_CLASS(UrlOpenCheck, corvane::Object)

public:
    static constexpr int32_t kPhonePlayerPlatform = 8;

    static bool CanOpenUrl(corvane::String* url);
    static bool NativeCanOpenUrl(corvane::String* url);
};
