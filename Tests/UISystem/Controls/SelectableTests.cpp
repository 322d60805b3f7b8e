// The selectable base: navigation to neighbours, selection by a press, the look it derives from
// pointer and selection, and the sprite-swap and tint transitions.

#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/RecordMarshalling.h"
#include "Platform/Corvane/TypeNames.h"
#include "Runtime/UICanvas/CanvasGroup.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Controls/Navigation.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Controls/SpriteState.h"
#include "UISystem/Controls/StateTriggerSet.h"
#include "UISystem/EventSystem/AxisEventRecord.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/Images/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using KestrumEngine::Color;
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;

// Builds selectables that tint an image and gives each test an event system of its own. Tests call
// the Receive methods directly with records from Pointer, so positions matter only to the search
// for neighbours and never to which control gets an event.
class SelectableTest : public graphic_test::GraphicTest
{
protected:
    void SetUp() override
    {
        GraphicTest::SetUp();
        // Earlier tests' objects stay alive and enabled: this test's moves see only its own.
        Selectable::s_List = nullptr;
        // Selection is read back from m_Events, so an event system from an earlier test must not
        // stay current when the new one is added.
        EventSystem::set_current(nullptr);
        auto* host = GameObject::New(corvane::String::New("EventSystem"));
        m_Events = host->AddComponent<EventSystem>();
    }
    void TearDown() override
    {
        // Done before the base class tears down, so that this test's event system does not stay
        // current for the next one.
        EventSystem::set_current(nullptr);
        GraphicTest::TearDown();
    }

    // A selectable on an image of 40 x 20 at the position, tinting it.
    Selectable* NewSelectable(const char* name, Vector2 position, NavigationMode mode = NavigationMode::Automatic)
    {
        KestrumEngine::UI::Image* face = NewImage(name, m_Canvas, Vector2(40, 20));
        face->get_rectTransform()->set_anchoredPosition(position);
        auto* control = face->get_gameObject()->AddComponent<Selectable>();
        // Starts from the default record and changes only the mode, so the neighbours stay unnamed
        // until a test names them.
        Navigation navigation = Navigation::get_defaultNavigation();
        navigation.m_Mode = mode;
        control->set_navigation(navigation);
        return control;
    }
    // The argument is the object that the record says holds the press, written straight into its
    // field. Null stands for a pointer that is moving with nothing pressed.
    PointerEventRecord* Pointer(GameObject* pressed = nullptr)
    {
        auto* record = static_cast<PointerEventRecord*>(corvane::NewObject(corvane::ClassOf<PointerEventRecord>()));
        record->Construct(m_Events);
        record->set_button(PointerButton::Left);
        record->m_PointerPress = pressed;
        return record;
    }

    EventSystem* m_Events = nullptr;
};

TEST_F(SelectableTest, NavigationRecordsCompareModeAndNeighboursAsEngineObjects)
{
    EXPECT_TRUE(Navigation::get_defaultNavigation() == Navigation::get_defaultNavigation());
    EXPECT_EQ(Navigation::get_defaultNavigation().m_Mode, NavigationMode::Automatic);
    Selectable* gone = NewSelectable("Gone", Vector2(0, 0));
    Navigation withGone = Navigation::get_defaultNavigation();
    withGone.m_SelectOnUp = gone;
    // While the control lives, a named neighbour makes the record differ from the default, which
    // names none.
    EXPECT_FALSE(withGone == Navigation::get_defaultNavigation());
    KestrumEngine::Object::DestroyImmediate(gone);
    // The record still holds the pointer, but a destroyed engine object counts as null when
    // compared, so the two records are equal again. Comparing raw pointers would keep them apart.
    EXPECT_TRUE(withGone == Navigation::get_defaultNavigation());
    Navigation explicitMode = Navigation::get_defaultNavigation();
    explicitMode.m_Mode = NavigationMode::Explicit;
    EXPECT_FALSE(explicitMode == Navigation::get_defaultNavigation());
}

TEST_F(SelectableTest, AMoveGoesToTheNearestControlAheadAndNeverToOnesBesideBehindOrOutOfNavigation)
{
    Selectable* from = NewSelectable("From", Vector2(0, 0));
    Selectable* nearRight = NewSelectable("Near right", Vector2(100, 10));
    NewSelectable("Far right", Vector2(300, 0));
    // The mirror image of the near one across the horizontal axis, so both score the same and only
    // the order of creation decides. Their centres, at 10 and -10, are level with the top and
    // bottom edges of the 20 high control, which keeps both out of the searches up and down.
    Selectable* tieRight = NewSelectable("Tie right", Vector2(100, -10));
    NewSelectable("Unreachable above", Vector2(0, 60), NavigationMode::None);
    Selectable* below = NewSelectable("Below", Vector2(0, -200));
    Selectable* disabled = NewSelectable("Disabled left", Vector2(-80, 0));
    // It stays enabled and in automatic navigation, so being not interactable is the only thing
    // that rules it out.
    disabled->set_interactable(false);

    // Each row holds a pointer to one of the four query methods, so that a single loop can run
    // them all on the same control.
    const struct
    {
        const char* name;
        Selectable* (Selectable::*query)();
        Selectable* expected;
    } moves[] = {
        // Two at the same score: the earlier listed wins.
        {"right", &Selectable::SelectableToRight, nearRight},
        {"up: the only one above is out of navigation", &Selectable::SelectableAbove, nullptr},
        {"down", &Selectable::SelectableBelow, below},
        {"left: the only one there is not interactable", &Selectable::SelectableToLeft, nullptr},
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE(move.name);
        EXPECT_EQ((from->*move.query)(), move.expected);
    }
    (void)tieRight;

    // A horizontal mode has no vertical neighbours; an explicit one goes where it names.
    Navigation navigation = from->get_navigation();
    navigation.m_Mode = NavigationMode::Horizontal;
    from->set_navigation(navigation);
    EXPECT_EQ(from->SelectableBelow(), nullptr);
    EXPECT_EQ(from->SelectableToRight(), nearRight);
    navigation.m_Mode = NavigationMode::Explicit;
    // The named control lies beneath, not to the right: the explicit mode goes by the name alone
    // and looks at no positions.
    navigation.m_SelectOnRight = below;
    from->set_navigation(navigation);
    EXPECT_EQ(from->SelectableToRight(), below);
    // No left neighbour was named, and the explicit mode does not fall back to a search.
    EXPECT_EQ(from->SelectableToLeft(), nullptr);

    auto* move = static_cast<AxisEventRecord*>(corvane::NewObject(corvane::ClassOf<AxisEventRecord>()));
    move->Construct(m_Events);
    move->set_moveDirection(NavigationDirection::Right);
    from->ReceiveMove(move);
    // The move only passes the selection on, so its outcome is read from the event system and not
    // from the control.
    EXPECT_EQ(m_Events->get_selectedObject(), below->get_gameObject());
}

TEST_F(SelectableTest, APressSelectsANavigableControlOnly)
{
    Selectable* navigable = NewSelectable("Navigable", Vector2(0, 0));
    Selectable* unreachable = NewSelectable("Unreachable", Vector2(100, 0), NavigationMode::None);
    // The unreachable control goes first, while nothing is selected; after the other press a null
    // selection could no longer show that this one selected nothing.
    unreachable->ReceivePointerDown(Pointer(unreachable->get_gameObject()));
    EXPECT_EQ(m_Events->get_selectedObject(), nullptr);
    navigable->ReceivePointerDown(Pointer(navigable->get_gameObject()));
    EXPECT_EQ(m_Events->get_selectedObject(), navigable->get_gameObject());
}

TEST_F(SelectableTest, APressDraggedOutStaysHighlightedAndItsReleaseKeepsTheSelectedOneHighlighted)
{
    const struct
    {
        const char* name;
        NavigationMode mode;
        SelectionState afterRelease;
    } rows[] = {
        {"selected by the press", NavigationMode::Automatic, SelectionState::Highlighted},
        {"not selectable", NavigationMode::None, SelectionState::Normal},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The first row's press leaves its control selected, so each row starts by clearing the
        // selection.
        m_Events->SetSelectedObject(nullptr);
        Selectable* control = NewSelectable(row.name, Vector2(0, 0), row.mode);
        GameObject* self = control->get_gameObject();
        control->ReceivePointerEnter(Pointer());
        EXPECT_EQ(control->get_currentSelectionState(), SelectionState::Highlighted);
        control->ReceivePointerDown(Pointer(self));
        EXPECT_EQ(control->get_currentSelectionState(), SelectionState::Pressed);
        // The button is still held but the pointer is outside. The pressed look needs both, so the
        // control falls back to highlighted, whether or not the press selected it.
        control->ReceivePointerExit(Pointer(self));
        EXPECT_EQ(control->get_currentSelectionState(), SelectionState::Highlighted);
        control->ReceivePointerUp(Pointer(self));
        // With the pointer outside and the button up, only the selection can still highlight. The
        // press selected the automatic control but not the one with mode None.
        EXPECT_EQ(control->get_currentSelectionState(), row.afterRelease);
    }

    // Entering while another control holds the press does not highlight.
    Selectable* other = NewSelectable("Other", Vector2(100, 0), NavigationMode::None);
    Selectable* pressedElsewhere = NewSelectable("Pressed elsewhere", Vector2(200, 0), NavigationMode::None);
    // The other control gets no event itself; the record alone says that it holds the press, and
    // that is what the entered control goes by.
    pressedElsewhere->ReceivePointerEnter(Pointer(other->get_gameObject()));
    EXPECT_EQ(pressedElsewhere->get_currentSelectionState(), SelectionState::Normal);
}

TEST_F(SelectableTest, TheSpriteSwapShowsEachStatesSpriteAndTheImagesOwnWhenNormal)
{
    Selectable* control = NewSelectable("Swapping", Vector2(0, 0));
    KestrumEngine::UI::Image* image = control->get_image();
    ASSERT_NE(image, nullptr);
    // Four separate sprites of equal size, told apart by pointer, so each check names exactly one
    // state.
    KestrumEngine::Sprite* own = NewSprite(8, 8);
    KestrumEngine::Sprite* highlighted = NewSprite(8, 8);
    KestrumEngine::Sprite* pressed = NewSprite(8, 8);
    KestrumEngine::Sprite* disabled = NewSprite(8, 8);
    image->set_sprite(own);
    SpriteState sprites{};
    sprites.m_HighlightedSprite = highlighted;
    sprites.m_PressedSprite = pressed;
    sprites.m_DisabledSprite = disabled;
    control->set_spriteState(sprites);
    control->set_transition(SelectionTransition::SpriteSwap);
    GameObject* self = control->get_gameObject();

    control->ReceivePointerEnter(Pointer());
    EXPECT_EQ(image->get_overrideSprite(), highlighted);
    control->ReceivePointerDown(Pointer(self));
    EXPECT_EQ(image->get_overrideSprite(), pressed);
    // The pointer is still inside and the button still down here, so this also shows that disabled
    // outranks pressed.
    control->set_interactable(false);
    EXPECT_EQ(image->get_overrideSprite(), disabled);
    control->set_interactable(true);
    // The press selected the control, and a selected control stays highlighted after the pointer
    // has left. Without this line the last check would find the highlighted sprite.
    m_Events->SetSelectedObject(nullptr);
    control->ReceivePointerUp(Pointer(self));
    control->ReceivePointerExit(Pointer(self));
    // The normal state puts no sprite of its own in place, and without an override the image
    // answers with its own sprite.
    EXPECT_EQ(image->get_overrideSprite(), own);
}

TEST_F(SelectableTest, TheTintIsTheStateColourTimesTheMultiplierAndDisablingAPressedControlClearsItAtOnce)
{
    Selectable* control = NewSelectable("Tinting", Vector2(0, 0));
    StateColorSet colors = StateColorSet::get_defaultColorBlock();
    // Chosen so that the products with the multiplier 2 are exact: 0.5, 0.25 and 0.125 become 1,
    // 0.5 and 0.25. Alpha is multiplied too, from 0.5 to 1.
    colors.m_NormalColor = Color(0.5f, 0.25f, 0.125f, 0.5f);
    colors.m_ColorMultiplier = 2.0f;
    control->set_colors(colors);
    // Enabling shows the look at once.
    control->set_enabled(false);
    // No frames run in this test, so a tint that fades in over time would never arrive; switching
    // the control off and on applies it without a fade.
    control->set_enabled(true);
    auto* renderer = control->GetComponent<KestrumEngine::CanvasRenderer>();
    const Color shown = renderer->GetColor();
    EXPECT_FLOAT_EQ(shown.r, 1.0f);
    EXPECT_FLOAT_EQ(shown.g, 0.5f);
    EXPECT_FLOAT_EQ(shown.b, 0.25f);
    EXPECT_FLOAT_EQ(shown.a, 1.0f);

    control->ReceivePointerEnter(Pointer());
    control->ReceivePointerDown(Pointer(control->get_gameObject()));
    ASSERT_EQ(control->get_currentSelectionState(), SelectionState::Pressed);
    // At this point the pointer is inside, the button is down and the press has selected the
    // control, so all three flags are set and have to be dropped. Otherwise the control would come
    // back looking pressed when enabled again.
    control->set_enabled(false);
    EXPECT_FALSE(control->m_PointerInside || control->m_PointerDown || control->m_HasSelection);
    const Color cleared = renderer->GetColor();
    EXPECT_EQ(cleared.r, 1.0f);
    EXPECT_EQ(cleared.a, 1.0f);
    // A disabled control also has to leave the shared list, since that is where moves look for
    // their targets.
    EXPECT_FALSE(Selectable::get_allSelectables()->Contains(control));
}

TEST_F(SelectableTest, TheOlderVertexEffectBaseStillNamesAnAbstractClass)
{
    // The class is found by its full name as text, so it has to stay registered under exactly that
    // name, even though no code here uses the type.
    const corvane::Class* base = corvane::FindClassByTypeName("KestrumEngine.UI.BaseVertexEffect");
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->IsAbstract());
}

TEST_F(SelectableTest, ACandidateLevelWithTheEdgeOrBehindItIsNeverChosen)
{
    // 40 x 20: the top edge is 10 above the centre.
    Selectable* from = NewSelectable("From", Vector2(0, 0));
    // The search starts at the edge and looks at the candidate's centre. This one is 10 - 10 = 0
    // ahead, and zero does not count as ahead however near it is.
    NewSelectable("Level with the top edge", Vector2(100, 10));
    NewSelectable("Behind", Vector2(0, -50));
    EXPECT_EQ(from->SelectableAbove(), nullptr);
    // Created only after the first query, so that the null above rests on the other two. It is
    // just 1 unit ahead of the edge and 300 to the side, yet it is chosen, because no other
    // candidate lies ahead.
    Selectable* ahead = NewSelectable("Just above", Vector2(300, 11));
    EXPECT_EQ(from->SelectableAbove(), ahead);
}

TEST_F(SelectableTest, AGroupThatForbidsInteractionShowsTheDisabledTintEvenWhilePressed)
{
    // A control is interactable when its own group and those above it allow it; a group that
    // ignores its parents ends the search there. That is why the third row stays enabled under a
    // forbidding parent while the fourth, which differs only in that flag, does not.
    const struct
    {
        const char* name;
        bool parentAllows;
        bool hasOwnGroup;
        bool ownAllows;
        bool ownIgnoresParents;
        bool disabled;
    } rows[] = {
        {"the parent's group forbids", false, false, false, false, true},
        {"its own group forbids", true, true, false, false, true},
        {"its own group ignores the forbidding parent", false, true, true, true, false},
        {"its own group allows but the parent forbids", false, true, true, false, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        GameObject* panel = NewRect(row.name, m_Canvas, Vector2(100, 100));
        panel->AddComponent<KestrumEngine::CanvasGroup>()->set_interactable(row.parentAllows);
        Selectable* control = NewSelectable("Control", Vector2(0, 0));
        // The control is created under the canvas and moved afterwards, which puts the panel's
        // group above it.
        control->get_transform()->SetParent(panel->get_transform());
        StateColorSet colors = StateColorSet::get_defaultColorBlock();
        // Without a fade the tint is on the renderer as soon as the state changes, so it can be
        // read with no frames run.
        colors.m_FadeDuration = 0.0f;
        control->set_colors(colors);
        if (row.hasOwnGroup)
        {
            auto* own = control->get_gameObject()->AddComponent<KestrumEngine::CanvasGroup>();
            own->set_interactable(row.ownAllows);
            // This flag is set on the native group behind the script object, while the others go
            // through the script class.
            static_cast<::UI::CanvasGroup*>(own->GetNativePointer())->SetIgnoreParentGroups(row.ownIgnoresParents);
        }
        // Called by hand once the parent and the groups are in their final state, so that the
        // control works out anew whether they allow interaction.
        control->OnCanvasGroupChanged();
        control->ReceivePointerEnter(Pointer());
        control->ReceivePointerDown(Pointer(control->get_gameObject()));
        EXPECT_EQ(control->IsInteractable(), !row.disabled);
        const Color shown = control->GetComponent<KestrumEngine::CanvasRenderer>()->GetColor();
        const float grey = 200.0f / 255.0f;
        EXPECT_FLOAT_EQ(shown.r, grey);
        // The default pressed and disabled colours share the same grey, 200 / 255, so only alpha
        // tells the two apart: 1 when pressed, 128 / 255 when disabled.
        EXPECT_FLOAT_EQ(shown.a, row.disabled ? 128.0f / 255.0f : 1.0f);
    }
}

TEST_F(SelectableTest, TheAnimationTransitionResetsTheFourTriggersThenSetsTheStatesOnAnActiveAnimatorWithAController)
{
    Selectable* control = NewSelectable("Animated", Vector2(0, 0));
    auto* animator = control->get_gameObject()->AddComponent<KestrumEngine::Animator>();
    std::vector<std::string> calls;
    // The fake below captures this by reference, so changing it later takes effect at the next
    // call.
    bool hasController = true;
    kestrum::test::FakeNatives fakes;
    // Any object that is not null will do as the controller, so the animator hands back itself.
    fakes.Add<KestrumEngine::Object*(KestrumEngine::Animator*)>(
        "KestrumEngine.Animator::get_runtimeAnimatorController",
        [&](KestrumEngine::Animator* self) -> KestrumEngine::Object* { return hasController ? self : nullptr; });
    fakes.Add<void(KestrumEngine::Animator*, corvane::String*)>(
        "KestrumEngine.Animator::SetTriggerString",
        [&](KestrumEngine::Animator*, corvane::String* name) { calls.push_back("set " + name->ToUtf8()); });
    fakes.Add<void(KestrumEngine::Animator*, corvane::String*)>(
        "KestrumEngine.Animator::ResetTriggerString",
        [&](KestrumEngine::Animator*, corvane::String* name) { calls.push_back("reset " + name->ToUtf8()); });
    StateTriggerSet* triggers = control->get_animationTriggers();
    // The names are taken from the control's own trigger set, so the expected calls follow
    // whatever its defaults are.
    const std::string normal = triggers->get_normalTrigger()->ToUtf8();
    const std::string highlighted = triggers->get_highlightedTrigger()->ToUtf8();
    const std::string pressed = triggers->get_pressedTrigger()->ToUtf8();
    const std::string disabled = triggers->get_disabledTrigger()->ToUtf8();
    // The calls expected for one change of state. The order of the resets is part of the check,
    // and so is that the set comes last, since a reset after it would undo the trigger just set.
    auto fired = [&](const std::string& name) {
        return std::vector<std::string>{"reset " + normal, "reset " + pressed, "reset " + highlighted,
                                        "reset " + disabled, "set " + name};
    };

    control->set_transition(SelectionTransition::Animation);
    // Choosing the transition plays the current state at once, without waiting for an event.
    EXPECT_EQ(calls, fired(normal));
    calls.clear();
    control->ReceivePointerEnter(Pointer());
    EXPECT_EQ(calls, fired(highlighted));
    calls.clear();
    // The press selects it first (highlighted), then holds it.
    control->ReceivePointerDown(Pointer(control->get_gameObject()));
    // The control was highlighted already, yet selecting it plays that state again: a press gives
    // ten calls, five for each state.
    std::vector<std::string> selectedThenPressed = fired(highlighted);
    for (const std::string& call : fired(pressed))
        selectedThenPressed.push_back(call);
    EXPECT_EQ(calls, selectedThenPressed);

    // Nothing without a controller, on a disabled animator, or for an empty name.
    calls.clear();
    hasController = false;
    // Each of these three changes of interactable would fire triggers on its own. One condition is
    // missing each time: first the controller, then the enabled animator, then the trigger's name.
    // The single check at the end covers them all.
    control->set_interactable(false);
    hasController = true;
    animator->set_enabled(false);
    control->set_interactable(true);
    animator->set_enabled(true);
    triggers->set_disabledTrigger(corvane::String::New(""));
    control->set_interactable(false);
    // An empty name stops the resets as well, not just the final set.
    EXPECT_EQ(calls, std::vector<std::string>{});

    // Disabling the control shows the normal state at once.
    triggers->set_disabledTrigger(corvane::String::New(disabled.c_str()));
    // The disabled trigger's name has been put back because fired expects it among the resets. The
    // control is still not interactable here, but disabling it shows normal and not disabled.
    control->set_enabled(false);
    EXPECT_EQ(calls, fired(normal));
}

TEST_F(SelectableTest, TheRecordsOfSpritesAndNeighboursNeverCrossToNativeCodeByValue)
{
    // All the sprites are null, so the refusal comes from the type of the field and not from what
    // it holds.
    SpriteState sprites{};
    Navigation navigation = Navigation::get_defaultNavigation();
    unsigned char native[64] = {};
    EXPECT_EQ(kestrum::test::RaisedExceptionText(
                  [&] { corvane::MarshalRecordToNative(corvane::ClassOf<SpriteState>(), &sprites, native); }),
              "MarshalDirectiveException: Cannot marshal field 'm_HighlightedSprite' of type 'SpriteState': Reference "
              "type field marshaling is not supported.");
    // Only the exception's name is compared here, so the test does not depend on which field of
    // the record is refused first.
    EXPECT_EQ(kestrum::test::RaisedExceptionName(
                  [&] { corvane::MarshalRecordToNative(corvane::ClassOf<Navigation>(), &navigation, native); }),
              "MarshalDirectiveException");
}
}
