/*
 * Moves a single label object to the battle hero view that was tapped and fades it over its
 * duration. Awake connects ShowAt to the static tap event and OnDestroy disconnects it. In
 * between, each tap restarts the elapsed time that Update advances until it switches the object
 * off again.
 */
#include "Game/Views/Creatures/HeroViews/HeroTapLabel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Views/Creatures/HeroViews/BattleHeroView.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

void HeroTapLabel::Awake()
{
    // ShowAt is looked up by its name and its one parameter, so a rename has to change this string
    // too. The handler is kept so that OnDestroy can disconnect the same one.
    tapHandler = EventSubscription::HandlerOf(corvane::ClassOf<BattleHeroViewEvent>(), this, "ShowAt", 1);
    EventSubscription::Connect(BattleHeroView::tapped, tapHandler);
    get_gameObject()->SetActive(false);
}

void HeroTapLabel::OnDestroy()
{
    EventSubscription::Disconnect(BattleHeroView::tapped, tapHandler);
}

void HeroTapLabel::ClearLabel()
{
    if (Object::op_Implicit(label))
        label->set_text(corvane::String::Empty());
}

void HeroTapLabel::ShowAt(BattleHeroView* view)
{
    if (!Object::op_Implicit(view))
        return;
    KestrumEngine::Transform* own = get_transform();
    const KestrumEngine::Vector3 at = view->get_transform()->get_position();
    // Takes x and y from the view but keeps the label's own z: a view at (3, 2, 5) and a label at
    // depth -1 give (3, 2, -1).
    own->set_position(KestrumEngine::Vector3(at.x, at.y, own->get_position().z));
    // A finished run leaves elapsed at or past duration, so without this reset Update would not
    // fade the label again.
    elapsed = 0.0f;
    get_gameObject()->SetActive(true);
}

void HeroTapLabel::SetAlpha(float value)
{
    if (Object::op_Implicit(fadeGroup))
        fadeGroup->set_alpha(KestrumEngine::Mathf::Saturate(value));
}

void HeroTapLabel::UpdateLabel()
{
    if (Object::op_Implicit(label))
        label->get_gameObject()->SetActive(false);
}

void HeroTapLabel::Update()
{
    if (elapsed > duration)
        return;
    // With a duration of 4, an elapsed time of 1 reads the curve at 0.25. A duration of zero reads
    // it at its end, 1, without dividing.
    elapsed += KestrumEngine::Time::get_deltaTime();
    // Without a curve the label keeps its alpha and only goes once its time is over.
    if (fadeCurve != nullptr)
        SetAlpha(fadeCurve->Evaluate(duration > 0.0f ? KestrumEngine::Mathf::Saturate(elapsed / duration) : 1.0f));
    UpdateLabel();
    // Tested after the alpha is set, so the curve's end value is applied before the object goes
    // inactive.
    if (elapsed >= duration)
        get_gameObject()->SetActive(false);
}

CORVANE_DEFINE_CLASS(HeroTapLabel, GameAssembly, "", "HeroTapLabel", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(fadeGroup, corvane::kFieldPublic),
                     CORVANE_FIELD(fadeCurve, corvane::kFieldPublic), CORVANE_FIELD(duration, corvane::kFieldPublic),
                     CORVANE_FIELD(elapsed, corvane::kFieldPrivate), CORVANE_FIELD(tapHandler, corvane::kFieldPrivate),
                     CORVANE_METHOD(Awake), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(Start),
                     CORVANE_METHOD(ClearLabel), CORVANE_METHOD(ShowAt), CORVANE_METHOD(SetAlpha),
                     CORVANE_METHOD(UpdateLabel), CORVANE_METHOD(Update))
