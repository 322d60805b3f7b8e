/*
 * Makes a results panel from a prefab and fills it from a finished warp's reward. Show is the way
 * in: it clones, places and then calls Setup, which either writes the labels or closes the panel
 * again. FastForward and Close act on the finished copy and need nothing from the warp, which the
 * panel does not keep.
 */
#include "Game/Views/Screens/StageWarp/WarpResultsPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/StageWarp/StageWarp.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "UISystem/Text/Text.h"

#include <string>

WarpResultsPanel* WarpResultsPanel::Show(WarpResultsPanel* prefab, KestrumEngine::Transform* parent, StageWarp* warp)
{
    if (!KestrumEngine::Object::op_Implicit(prefab) || warp == nullptr)
        return nullptr;
    auto* copy = KestrumEngine::Object::Instantiate(prefab->get_gameObject());
    KestrumEngine::Transform* placed = copy->get_transform();
    // Parenting comes first and the prefab's local position and scale after it, so those values
    // count in the parent's space and replace whatever parenting left there.
    placed->SetParent(parent, true);
    KestrumEngine::Transform* original = prefab->get_transform();
    placed->set_localPosition(original->get_localPosition());
    placed->set_localScale(original->get_localScale());
    auto* panel = copy->GetComponent<WarpResultsPanel>();
    // When the warp has no reward, Setup has already asked for the panel's destruction by the time
    // Show returns it.
    panel->Setup(warp);
    return panel;
}

void WarpResultsPanel::Setup(StageWarp* warp)
{
    // Show has ruled out a null warp, but Setup is public and registered, so it checks for itself.
    if (warp == nullptr || warp->get_Reward() == nullptr)
    {
        Close();
        return;
    }
    StageWarpReward* reward = warp->get_Reward();
    int32_t skipped = warp->get_StagesSkipped();
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = corvane::Box(corvane::ClassOf<int32_t>(), &skipped);
    SetLabel(titleLabel, Localization::GetWithArgs(corvane::String::New(kTitleKey), arguments));
    corvane::String* prefix = corvane::String::New(kLabelPrefix);
    // Coins go through the short number format, while the two counts below are written out in
    // full: a bonus count of 3 reads "+3", and 0 still reads "+0".
    SetLabel(coinsLabel,
             corvane::String::Concat(prefix, NumberFormat::FormatShort(
                                                 corvane::String::New(NumberFormat::kDecimalsFormat), reward->coins)));
    SetLabel(bonusLabel, corvane::String::New((kLabelPrefix + std::to_string(reward->bonusCount)).c_str()));
    SetLabel(markedLabel, corvane::String::New((kLabelPrefix + std::to_string(reward->markedStages)).c_str()));
}

// Each label is optional: a prefab without one simply leaves that value out.
void WarpResultsPanel::SetLabel(::Text* label, corvane::String* value)
{
    if (KestrumEngine::Object::op_Implicit(label))
        label->set_text(value);
}

void WarpResultsPanel::FastForward()
{
    // Nothing in this class sets the speed back, so the animator stays fast until the panel is
    // closed.
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->set_speed(kFastForwardSpeed);
}

void WarpResultsPanel::Close()
{
    // The whole object goes, not just this component, so the labels under it go too.
    KestrumEngine::Object::Destroy(get_gameObject());
}

CORVANE_DEFINE_CLASS(WarpResultsPanel, GameAssembly, "", "WarpResultsPanel", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(titleLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(coinsLabel, corvane::kFieldPublic), CORVANE_FIELD(bonusLabel, corvane::kFieldPublic),
                     CORVANE_FIELD(markedLabel, corvane::kFieldPublic), CORVANE_METHOD(Setup),
                     CORVANE_METHOD(FastForward), CORVANE_METHOD(Close))
