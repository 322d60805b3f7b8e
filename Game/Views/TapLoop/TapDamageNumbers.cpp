/*
 * Turns reported tap hits into flying damage labels: the spawner launches a label from the tap's
 * point, and the launched label is then given the damage to show. The handler is connected to the
 * model's tap event in OnEnable and disconnected in OnDisable.
 */
#include "Game/Views/TapLoop/TapDamageNumbers.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/TapLoop/EffectSpawner.h"
#include "Game/Views/TapLoop/TapDamageLabel.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"

using KestrumEngine::Object;
using KestrumEngine::Vector3;

void TapDamageNumbers::OnEnable()
{
    // The method is found by its name and one parameter, so a rename must change this string too.
    tapHandler = System::MulticastDelegate::New(corvane::ClassOf<TapHitEvent>(), this,
                                                *corvane::ClassOf<TapDamageNumbers>().FindMethod("OnTapDamage", 1));
    EventSubscription::Connect(TapModel::TapDamage, tapHandler);
}

void TapDamageNumbers::OnDisable()
{
    EventSubscription::Disconnect(TapModel::TapDamage, tapHandler);
}

void TapDamageNumbers::OnTapDamage(TapHit* hit)
{
    // Automatic taps land nowhere on the screen.
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    // Without a spawner the hit is dropped rather than kept for later.
    if (hit == nullptr || hit->automatic || spawner == nullptr)
        return;
    const Vector3 start{hit->screenX, hit->screenY, 0.0f};
    // With the default rise of 90, a tap at (200, 300) flies to (200, 390).
    const Vector3 end{hit->screenX, hit->screenY + rise, 0.0f};
    // Back in the pool as soon as it has risen.
    KitTweenPosition* flown = spawner->Launch(LabelFor(hit), nullptr, 0.0f, 0.0f, start, end);
    if (flown == nullptr)
        return;
    // The damage goes to the label on the launched object, not to the shared prefab. An object
    // without a label still flies, but no damage is set on it.
    auto* label = flown->GetComponent<TapDamageLabel>();
    if (Object::op_Implicit(label))
        label->ShowDamage(hit->damage);
}

KestrumEngine::GameObject* TapDamageNumbers::LabelFor(TapHit* hit)
{
    // The hit is read unchecked, so callers must rule out null first, as OnTapDamage does.
    return hit->critical && Object::op_Implicit(criticalLabelPrefab) ? criticalLabelPrefab : labelPrefab;
}

CORVANE_DEFINE_CLASS(TapDamageNumbers, GameAssembly, "", "TapDamageNumbers", corvane::kClassPublic,
                     CORVANE_FIELD(labelPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(criticalLabelPrefab, corvane::kFieldPublic),
                     CORVANE_FIELD(rise, corvane::kFieldPublic), CORVANE_FIELD(tapHandler, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnTapDamage),
                     CORVANE_METHOD(LabelFor))
