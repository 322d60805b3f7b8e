/*
 * Holds small presentation pieces that do not depend on each other: scene fog and light, a random
 * turn, a tween restart, the notice presenter and an asset with default values. The notice
 * presenter is the one with shared state: its first live instance installs itself as the function
 * behind Notices::show and takes it away again when destroyed. The others act only on their own
 * object or on the global render settings.
 */
#include "Game/Views/Presentation/AmbienceBehaviours.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/LocalizedString.h"
#include "Game/Model/Presentation/Notices.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/RenderSettings.h"
#include "ScriptAPI/Services/Random.h"
#include "WidgetKit/Tweens/KitTweener.h"

using EngineObject = KestrumEngine::Object;

// The render settings are global, so these values replace whatever was set before.
void SceneAmbience::Apply()
{
    using KestrumEngine::RenderSettings;
    RenderSettings::set_fog(fogEnabled);
    RenderSettings::set_fogColor(fogColor);
    // The stored number is cast unchecked, so it must be a value of FogMode.
    RenderSettings::set_fogMode(static_cast<KestrumEngine::FogMode>(fogMode));
    // Density and both distances are written whatever the mode is, so no earlier scene's value
    // stays behind.
    RenderSettings::set_fogDensity(fogDensity);
    RenderSettings::set_fogStartDistance(fogStart);
    RenderSettings::set_fogEndDistance(fogEnd);
    RenderSettings::set_ambientLight(ambientLight);
}

void RandomZRotation::Rotate()
{
    // All three angles are replaced: any earlier turn about x or y is lost, and z gets a random
    // angle from 0 to 360 degrees.
    get_transform()->set_eulerAngles(KestrumEngine::Vector3(0.0f, 0.0f, KestrumEngine::Random::Range(0.0f, 360.0f)));
}

void TweenRestarter::Restart()
{
    // The tweener has to sit on this same game object.
    auto& tweener = corvane::Required(GetComponent<KitTweener>());
    // Rewinding comes first, so that the tween plays in full even if it had stopped halfway or at
    // its end.
    tweener.ResetToBeginning();
    tweener.PlayForward();
}

// Without a live presenter the text is dropped; it is not kept for later.
void NoticePresenter::ShowNotice(corvane::String* text)
{
    if (EngineObject::op_Implicit(instance))
        instance->ShowNoticeText(text);
}

void NoticePresenter::HideNotice()
{
    if (EngineObject::op_Implicit(instance))
        instance->HideNoticeText();
}

void NoticePresenter::Awake()
{
    // A duplicate returns before it touches the instance or Notices::show, so the first presenter
    // stays in charge.
    if (EngineObject::op_Implicit(instance) && instance != this)
    {
        EngineObject::Destroy(get_gameObject());
        return;
    }
    instance = this;
    // The models call through this pointer, so they need not know the presenter's class.
    Notices::show = &NoticePresenter::ShowNotice;
    // Only a root object is kept across scene loads here.
    if (get_transform()->get_parent() == nullptr)
        EngineObject::DontDestroyOnLoad(get_gameObject());
}

void NoticePresenter::OnDestroy()
{
    // A destroyed duplicate must not unhook the live presenter.
    if (instance != this)
        return;
    instance = nullptr;
    // Cleared together with the instance, so the models do not keep a function whose presenter is
    // gone.
    Notices::show = nullptr;
}

void NoticePresenter::ShowNoticeText(corvane::String*) {}

void NoticePresenter::HideNoticeText() {}

// Registered as the constructor: a new asset starts with both flags set and one text, made from
// kDefaultTextKey.
void DefaultsAsset::Construct()
{
    firstFlag = true;
    texts = corvane::Array<LocalizedString*>::New(1);
    (*texts)[0] = LocalizedString::New(corvane::String::New(kDefaultTextKey));
    secondFlag = true;
}

// Rotate, Restart, ShowNoticeText and HideNoticeText are not listed in these tables, so they are
// reached from C++ code and not by name.
CORVANE_DEFINE_CLASS(SceneAmbience, GameAssembly, "", "SceneAmbience", corvane::kClassPublic,
                     CORVANE_FIELD(fogEnabled, corvane::kFieldPublic), CORVANE_FIELD(fogColor, corvane::kFieldPublic),
                     CORVANE_FIELD(fogMode, corvane::kFieldPublic), CORVANE_FIELD(fogDensity, corvane::kFieldPublic),
                     CORVANE_FIELD(fogStart, corvane::kFieldPublic), CORVANE_FIELD(fogEnd, corvane::kFieldPublic),
                     CORVANE_FIELD(ambientLight, corvane::kFieldPublic), CORVANE_METHOD(Awake), CORVANE_METHOD(Apply))
CORVANE_DEFINE_CLASS(RandomZRotation, GameAssembly, "", "RandomZRotation", corvane::kClassPublic, CORVANE_METHOD(Start))
CORVANE_DEFINE_CLASS(TweenRestarter, GameAssembly, "", "TweenRestarter", corvane::kClassPublic,
                     CORVANE_METHOD(OnEnable))
CORVANE_DEFINE_CLASS(NoticePresenter, GameAssembly, "", "NoticePresenter", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_METHOD(ShowNotice),
                     CORVANE_METHOD(HideNotice), CORVANE_METHOD(Awake), CORVANE_METHOD(OnDestroy))
CORVANE_DEFINE_CLASS(ThreeSlotRecord, GameAssembly, "", "ThreeSlotRecord", corvane::kClassPublic,
                     CORVANE_FIELD(first, corvane::kFieldPrivate), CORVANE_FIELD(second, corvane::kFieldPrivate),
                     CORVANE_FIELD(third, corvane::kFieldPrivate), CORVANE_METHOD(get_First), CORVANE_METHOD(set_First),
                     CORVANE_METHOD(get_Second), CORVANE_METHOD(set_Second), CORVANE_METHOD(get_Third),
                     CORVANE_METHOD(set_Third))
CORVANE_DEFINE_CLASS(DefaultsAsset, GameAssembly, "", "DefaultsAsset", corvane::kClassPublic,
                     CORVANE_FIELD(firstFlag, corvane::kFieldPublic), CORVANE_FIELD(texts, corvane::kFieldPublic),
                     CORVANE_FIELD(secondFlag, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &DefaultsAsset::Construct))
