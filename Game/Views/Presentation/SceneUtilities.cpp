/*
 * Gathers small, independent scene helpers: a camera sized to the screen's pixels, a temporary fog
 * setting, a click that plays a sound and loads a scene, a relay from engine touches to gesture
 * events, and a check whether the system can open a URL. They keep no state in common; their
 * effects go through the engine's own settings and services and the gesture events.
 */
#include "Game/Views/Presentation/SceneUtilities.h"

#include "Assets/Plugins/iOS/UrlOpenCheckNative.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/Presentation/GestureEvents.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/Audio/AudioSource.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/RenderSettings.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"
#include "ScriptAPI/Screen/Screen.h"
#include "ScriptAPI/Services/PlayerPrefs.h"

#include <string>

void PixelOrthoCamera::Setup()
{
    auto& camera = corvane::Required(GetComponent<KestrumEngine::Camera>());
    camera.set_orthographic(true);
    // The orthographic size is half the visible height, so a screen 1080 pixels high gives 540 and
    // one world unit covers one pixel.
    camera.set_orthographicSize(static_cast<float>(KestrumEngine::Screen::get_height()) * 0.5f);
}

// Follows a changed screen height but leaves the projection mode alone, so it counts on Setup
// having made the camera orthographic.
void PixelOrthoCamera::Refresh()
{
    corvane::Required(GetComponent<KestrumEngine::Camera>())
        .set_orthographicSize(static_cast<float>(KestrumEngine::Screen::get_height()) * 0.5f);
}

void FogOverride::Apply()
{
    // Read before the override is written. A second Apply without a Restore between would save the
    // override itself and lose the earlier setting.
    previousFog = KestrumEngine::RenderSettings::get_fog();
    KestrumEngine::RenderSettings::set_fog(fogWanted);
}

void FogOverride::Restore()
{
    // Puts back the value saved by the latest Apply, so it belongs after one; a fog change made in
    // between is overwritten.
    KestrumEngine::RenderSettings::set_fog(previousFog);
}

// A key never written reads as 0, so the sound plays unless a non-zero switch has been stored.
void ClickSceneLoader::Activate()
{
    // The engine preferences directly, as the audio service's switch is stored there too.
    if (KestrumEngine::PlayerPrefs::GetInt(corvane::String::New(GameAudio::kEffectOffKey), 0) == 0)
        corvane::Required(audioSource).PlayOneShot(clickSound);
    // Additive keeps the scenes already loaded, and the call returns without waiting for the new
    // one.
    KestrumEngine::SceneManagement::SceneManager::LoadSceneAsync(
        corvane::String::New(kSceneName), KestrumEngine::SceneManagement::LoadSceneMode::Additive);
}

void TouchEventForwarder::Tick()
{
    if (KestrumEngine::Input::get_touchCount() <= 0)
        return;
    corvane::Array<KestrumEngine::Touch>* touches = KestrumEngine::Input::get_touches();
    for (int32_t i = 0; i < touches->get_Length(); ++i)
    {
        const KestrumEngine::Touch& touch = (*touches)[static_cast<size_t>(i)];
        // Each touch raises one event per call. Phase 0 begins, 3 and 4 end, and any other,
        // including 1 for a moving finger, counts as held.
        switch (touch.phase)
        {
        case 0: GestureEvents::RaiseTouchBegan(touch.position); break;
        case 3:
        case 4: // a cancelled touch ends too, or its subscribers would hold it for ever
            GestureEvents::RaiseTouchEnded(touch.position);
            break;
        default: GestureEvents::RaiseTouchHeld(touch.position); break;
        }
    }
}

bool UrlOpenCheck::CanOpenUrl(corvane::String* url)
{
    // On other platforms the answer is false without a call to the native side.
    if (KestrumEngine::Application::get_platform() != kPhonePlayerPlatform)
        return false;
    return NativeCanOpenUrl(url);
}

bool UrlOpenCheck::NativeCanOpenUrl(corvane::String* url)
{
    // The local string owns the UTF-8 bytes until the native call returns; a null URL is passed as
    // an empty string.
    const std::string bytes = url != nullptr ? url->ToUtf8() : std::string();
    // The leading :: picks the global native function; without it the name would be looked up as
    // this method.
    return ::NativeCanOpenUrl(bytes.c_str()) != 0;
}

CORVANE_DEFINE_CLASS(PixelOrthoCamera, GameAssembly, "", "PixelOrthoCamera", corvane::kClassPublic,
                     CORVANE_METHOD(Start), CORVANE_METHOD(OnEnable), CORVANE_METHOD(Setup), CORVANE_METHOD(Refresh))
CORVANE_DEFINE_CLASS(FogOverride, GameAssembly, "", "FogOverride", corvane::kClassPublic,
                     CORVANE_FIELD(fogWanted, corvane::kFieldPublic),
                     CORVANE_FIELD(previousFog, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Apply), CORVANE_METHOD(Restore))
CORVANE_DEFINE_CLASS(ClickSceneLoader, GameAssembly, "", "ClickSceneLoader", corvane::kClassPublic,
                     CORVANE_FIELD(clickSound, corvane::kFieldPublic),
                     CORVANE_FIELD(audioSource, corvane::kFieldPublic), CORVANE_METHOD(OnClick),
                     CORVANE_METHOD(Activate))
CORVANE_DEFINE_CLASS(TouchEventForwarder, GameAssembly, "", "TouchEventForwarder", corvane::kClassPublic,
                     CORVANE_METHOD(Start), CORVANE_METHOD(Update), CORVANE_METHOD(Tick))
CORVANE_DEFINE_CLASS(UrlOpenCheck, GameAssembly, "", "UrlOpenCheck", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(CanOpenUrl), CORVANE_METHOD(NativeCanOpenUrl))
