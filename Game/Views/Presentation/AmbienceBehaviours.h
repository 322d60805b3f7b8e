#pragma once

#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

class LocalizedString;

// Writes the scene's fog and ambient light into the engine's render settings when it wakes; they
// stay until something else writes them.
class SceneAmbience : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SceneAmbience, KestrumEngine::CorvaneBehaviour)

public:
    void Awake() { Apply(); }
    void Apply();

    bool fogEnabled = false;
    KestrumEngine::Color fogColor = KestrumEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    int32_t fogMode = 0;
    float fogDensity = 0.0f;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    KestrumEngine::Color ambientLight = KestrumEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
};

// Turns its object to a random angle about z when it starts; any x and y rotation is replaced.
class RandomZRotation : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RandomZRotation, KestrumEngine::CorvaneBehaviour)

public:
    void Start() { Rotate(); }
    void Rotate();
};

// Plays the kit tween on its object again from the beginning each time it is enabled.
class TweenRestarter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TweenRestarter, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable() { Restart(); }
    void Restart();
};

// The base of a persistent single notice display: a second one destroys its own object when it
// wakes, and the static calls reach the live one (nothing without one).
class NoticePresenter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(NoticePresenter, KestrumEngine::CorvaneBehaviour)

public:
    static void ShowNotice(corvane::String* text);
    static void HideNotice();

    void Awake();
    void OnDestroy();

    // Supplied by the subclasses.
    virtual void ShowNoticeText(corvane::String* text);
    virtual void HideNoticeText();

    static inline NoticePresenter* instance = nullptr;
};

// Three stored slots without behaviour of their own.
class ThreeSlotRecord : public corvane::Object
{
    CORVANE_CLASS(ThreeSlotRecord, corvane::Object)

public:
    KestrumEngine::Object* get_First() { return first; }
    void set_First(KestrumEngine::Object* value) { first = value; }
    KestrumEngine::Object* get_Second() { return second; }
    void set_Second(KestrumEngine::Object* value) { second = value; }
    int64_t get_Third() { return third; }
    void set_Third(int64_t value) { third = value; }

private:
    KestrumEngine::Object* first = nullptr;
    KestrumEngine::Object* second = nullptr;
    int64_t third = 0;
};

// Default settings asset: two flags on and one localized text.
class DefaultsAsset : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(DefaultsAsset, KestrumEngine::ScriptableObject)

public:
    static constexpr char kDefaultTextKey[] = "defaults_notice";

    void Construct();

    bool firstFlag = false;
    corvane::Array<LocalizedString*>* texts = nullptr;
    bool secondFlag = false;
};
