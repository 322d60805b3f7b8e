// Script code reaches the kit's components by name through the class tables: each call below goes
// through the table entry a script caller finds and lands on the component's own behaviour.

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/Support/UI/KitTestFont.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Core/KitGrowableList.h"
#include "WidgetKit/Kernel/KitAtlas.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/KitSprite.h"
#include "WidgetKit/Widgets/KitSpriteAnimation.h"
#include "WidgetKit/Widgets/KitTextList.h"
#include "WidgetKit/Widgets/UITooltip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kit_script_call_tests
{
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

// Orderings a script hands to a list's sort.
class Orderings : public corvane::Object
{
    // Makes the class known to the class tables, so that a delegate can be bound to its methods by
    // name. The matching definition at the end of the file lists those methods.
    CORVANE_CLASS(Orderings, corvane::Object)
    static int32_t Descending(int32_t left, int32_t right) { return right - left; }
    // A negative result puts left first. The difference has to fit an int32_t, which it does for
    // the single digits sorted here.
    static int32_t Ascending(int32_t left, int32_t right) { return left - right; }
};

// Gives an argument in the form the invoker takes: a script reference is passed as the pointer
// itself, any other value by its address. The parameter is a reference so that this address
// belongs to the caller's variable and not to a copy that dies on return.
template<class T>
void* ArgumentOf(T& value)
{
    if constexpr (corvane::ScriptReference<T>)
        return value;
    else
        return &value;
}

// The method a script call of that name and those argument types finds on the class or its
// bases, run on the receiver (none for a static one); the result read as R.
template<class R = void, class... A>
R Call(const corvane::Class& klass, corvane::Object* receiver, const char* name, A... arguments)
{
    // The lookup goes by the static types of the arguments, which tells overloads such as the two
    // KeepInside methods apart. A null argument therefore needs a cast to its type. The closing
    // nullptr keeps the array from having no elements when there are no arguments.
    const corvane::Class* classes[] = {&corvane::ClassOf<A>()..., nullptr};
    const corvane::Method* method = nullptr;
    // Starts at the given class and moves to its parent only while nothing is found, so a method
    // on a derived class wins over one on its base.
    for (const corvane::Class* type = &klass; type != nullptr && method == nullptr; type = type->GetParent())
        method = type->FindMethod(name, classes, static_cast<int>(sizeof...(A)));
    if (method == nullptr)
    {
        // Records a failure without stopping the test; the caller goes on with a zero or null
        // result.
        ADD_FAILURE() << klass.GetName() << "." << name << " is not in the class table";
        if constexpr (!std::is_void_v<R>)
            return R{};
        else
            return;
    }
    // The addresses point into this function's own parameters, which live until the invocation is
    // over.
    void* values[] = {ArgumentOf(arguments)..., nullptr};
    if constexpr (std::is_void_v<R>)
    {
        corvane::InvokeMethod(*method, receiver, values, nullptr);
    }
    else
    {
        corvane::ResultSlot slot{};
        corvane::InvokeMethod(*method, receiver, values, slot.bytes);
        R result;
        // The result arrives as raw bytes, so R has to fit the slot and be copyable byte by byte.
        // Vector4 is the largest type read this way here.
        memcpy(static_cast<void*>(&result), slot.bytes, sizeof(R));
        return result;
    }
}

// Takes the class from the pointer's static type, so the search starts there even if the object is
// of a more derived class. Static methods go through the other overload with a null receiver.
template<class R = void, class Receiver, class... A>
R Call(Receiver* receiver, const char* name, A... arguments)
{
    return Call<R>(corvane::ClassOf<Receiver>(), receiver, name, arguments...);
}

using IntList = KitGrowableList<int32_t>;
using IntComparison = KitListComparison<int32_t>;

// The null target goes with the static methods of Orderings. The name is looked up with two
// parameters and the result dereferenced, so it must be one of the methods registered for that
// class.
IntComparison* Ordering(const char* name)
{
    return static_cast<IntComparison*>(System::MulticastDelegate::New(
        corvane::ClassOf<IntComparison>(), nullptr, *corvane::ClassOf<Orderings>().FindMethod(name, 2)));
}

// Joins the elements up to count with commas, leaving out unused slots of the store.
std::string Elements(IntList* list)
{
    std::string text;
    for (int32_t i = 0; i < list->count; ++i)
        text += (i > 0 ? "," : "") + std::to_string(list->GetAt(i));
    return text;
}

TEST(KitGrowableListScriptCalls, EveryListOperationRunsThroughTheClassTable)
{
    auto* list = static_cast<IntList*>(corvane::NewObject(corvane::ClassOf<IntList>()));
    System::Exception* raised = nullptr;
    // NewObject only allocates; the constructor is a separate step, and any exception it raises
    // comes back through the pointer.
    corvane::RunConstructor(list, &raised);
    EXPECT_EQ(raised, nullptr);
    EXPECT_EQ(list->items, nullptr) << "construction allocates nothing";
    // With no store yet, the read fails on the null array before any range check.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { Call<int32_t>(list, "GetAt", 0); }), "NullReferenceException");

    for (int32_t value : {5, 7, 5})
        Call(list, "Add", value);
    Call(list, "Insert", 0, 9);
    Call(list, "Insert", -1, 1);
    // Index 0 puts 9 in front, while the out-of-range index -1 appends the 1 at the end.
    EXPECT_EQ(Elements(list), "9,5,7,5,1");
    EXPECT_TRUE(Call<bool>(list, "Contains", 7));
    EXPECT_EQ(Call<int32_t>(list, "IndexOf", 5), 1);
    EXPECT_EQ(Call<int32_t>(list, "IndexOf", 4), -1);
    // Only the first 5 goes. The later elements move down one place, and the slot at index 4,
    // which held 1, reads as 0 further below.
    EXPECT_TRUE(Call<bool>(list, "Remove", 5));
    EXPECT_FALSE(Call<bool>(list, "Remove", 4));
    EXPECT_EQ(Elements(list), "9,7,5,1");
    Call(list, "SetAt", 1, 8);
    EXPECT_EQ(Call<int32_t>(list, "GetAt", 1), 8);
    EXPECT_EQ(Call<int32_t>(list, "GetAt", 4), 0) << "a slot past the count but inside the store";
    // The bound is the store's capacity of 32, not the count, so 32 is the first index that
    // raises.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { Call<int32_t>(list, "GetAt", 32); }),
              "IndexOutOfRangeException");

    Call(list, "Sort", Ordering("Descending"));
    EXPECT_EQ(Elements(list), "9,8,5,1");
    // Chained orderings all run; the last one's answer counts.
    auto* chained =
        static_cast<IntComparison*>(System::MulticastDelegate::Combine(Ordering("Descending"), Ordering("Ascending")));
    Call(list, "Sort", chained);
    EXPECT_EQ(Elements(list), "1,5,8,9");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { Call(list, "Sort", static_cast<IntComparison*>(nullptr)); }),
              "NullReferenceException");

    Call(list, "Grow");
    // Growing doubles the store from 32 to 64, and trimming then cuts it to the four elements in
    // use.
    EXPECT_EQ(list->Capacity(), 64);
    Call(list, "Trim");
    EXPECT_EQ(list->Capacity(), 4);
    EXPECT_EQ(Elements(list), "1,5,8,9");

    auto* walk = Call<KitGrowableListEnumerator<int32_t>*>(list, "GetEnumerator");
    ASSERT_NE(walk, nullptr);
    std::string walked;
    // MoveNext comes before the first read, as the enumerator starts in front of the first
    // element.
    while (Call<bool>(walk, "MoveNext"))
        walked += std::to_string(Call<int32_t>(walk, "get_Current"));
    EXPECT_EQ(walked, "1589");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { Call(walk, "Reset"); }), "NotSupportedException");

    Call(list, "ReleaseStore");
    EXPECT_EQ(list->items, nullptr);
    EXPECT_EQ(list->count, 0);
    Call(list, "Sort", static_cast<IntComparison*>(nullptr));
    EXPECT_EQ(list->count, 0) << "an empty list sorts without its callback";
}

TEST(KitGrowableListScriptCalls, TheComparisonCallbackIsAGenericInstanceOfItsDefinition)
{
    const corvane::Class& comparison = corvane::ClassOf<IntComparison>();
    EXPECT_STREQ(comparison.GetName(), "KitListComparison`1");
    const corvane::Method* invoke = comparison.FindMethod("Invoke", 2);
    ASSERT_NE(invoke, nullptr);
    EXPECT_EQ(&invoke->returnType.ResolveClass(), &corvane::ClassOf<int32_t>());
    // Descending(2, 3) is 3 - 2, so the call has reached the bound method.
    EXPECT_EQ(Ordering("Descending")->Invoke(2, 3), 1);
}

// Adds nothing to the text scene; the list tests above need no scene and use plain TEST.
class KitScriptCallTest : public kestrum::test::KitTextScene
{
};

TEST_F(KitScriptCallTest, TheTextListTakesParagraphsAndScrollsFromScript)
{
    UILabel* label = NewLabel("Log", "", 300, 200);
    label->set_lineGap(4);
    auto* list = NewHost("List")->AddComponent<KitTextList>();
    list->textLabel = label;
    m_Loop->RunFrame();

    EXPECT_TRUE(Call<bool>(list, "get_IsUsable"));
    EXPECT_FLOAT_EQ(Call<float>(list, "get_LineStep"), 20.0f);
    for (int i = 0; i < 30; ++i)
        Call(list, "AddParagraph", corvane::String::New(("line " + std::to_string(i)).c_str()));
    // The label is 200 high and a line takes 20, so 10 of the 30 lines are visible and 20 remain
    // to scroll.
    EXPECT_EQ(Call<int32_t>(list, "get_ScrollableLines"), 20) << "30 lines, 10 shown";

    // With a single line there is no newline to find, and substr then returns the whole text.
    const auto firstShown = [&] {
        const std::string text = label->get_text()->ToUtf8();
        return text.substr(0, text.find('\n'));
    };
    Call(list, "set_scrollPosition", 0.5f);
    EXPECT_FLOAT_EQ(Call<float>(list, "get_scrollPosition"), 0.5f);
    EXPECT_EQ(firstShown(), "line 10");
    // One wheel step of 20 scrollable lines at a step of 20 pixels scrolls a whole list's worth.
    Call(list, "HandleScrollNotice", 1.0f);
    // The list stood at 0.5, so a step of a whole list would pass the start; the position stops at
    // 0.
    EXPECT_FLOAT_EQ(list->get_scrollPosition(), 0.0f);
    // A drag of 200 pixels is ten lines of twenty: half the list.
    Call(list, "HandleDragNotice", Vector2(0.0f, 200.0f));
    EXPECT_FLOAT_EQ(list->get_scrollPosition(), 0.5f);
    Call(list, "ClearParagraphs");
    EXPECT_EQ(list->paragraphs->count, 0);
    EXPECT_EQ(label->get_text()->ToUtf8(), "");
}

TEST_F(KitScriptCallTest, TheTooltipIsShownAndHiddenThroughItsStatics)
{
    KestrumEngine::GameObject* host = NewHost("Tooltip");
    auto* tooltip = host->AddComponent<UITooltip>();
    UILabel* label = NewLabel("TipText", "", 200, 40);
    label->get_transform()->set_parent(host->get_transform());
    tooltip->textLabel = label;
    m_Loop->RunFrame();
    const corvane::Class& klass = corvane::ClassOf<UITooltip>();

    // The statics get no receiver and have to find the tooltip in the scene themselves, which is
    // why a frame has run since it was added.
    Call(klass, nullptr, "Show", corvane::String::New("Coins"));
    EXPECT_TRUE(Call<bool>(klass, nullptr, "get_IsShown"));
    EXPECT_EQ(label->get_text()->ToUtf8(), "Coins");
    Call(klass, nullptr, "HideNow");
    EXPECT_FALSE(Call<bool>(klass, nullptr, "get_IsShown"));
    Call(tooltip, "DisplayText", corvane::String::New("Gems"));
    EXPECT_TRUE(UITooltip::get_IsShown());
    Call(tooltip, "ApplyAlpha", 0.25f);
    EXPECT_FLOAT_EQ(label->get_color().a, 0.25f);
}

TEST_F(KitScriptCallTest, TheSpriteAnimationCountsAndFiltersItsFramesFromScript)
{
    KitAtlas* atlas = kestrum::test::AddAtlas(NewHost("Atlas"), NewTexturedMaterial("Atlas", 64, 64));
    for (const char* name : {"walk1", "walk2", "idle1"})
    {
        KitSpriteData* record = KitSpriteData::New();
        record->name = corvane::String::New(name);
        record->width = 8;
        record->height = 8;
        atlas->spriteRecords->Add(record);
    }
    KestrumEngine::GameObject* host = NewHost("Walker");
    host->AddComponent<KitSprite>()->set_sourceAtlas(atlas);
    auto* animation = host->AddComponent<KitSpriteAnimation>();
    // Called by hand because this test runs no frame. The sprite and its atlas must be in place
    // first, since the frames come from the atlas records. With no filter set, all three count.
    animation->CollectFrames();
    EXPECT_EQ(Call<int32_t>(animation, "FrameCount"), 3);

    Call(animation, "set_frameFilter", corvane::String::New("walk"));
    EXPECT_EQ(Call<corvane::String*>(animation, "get_frameFilter")->ToUtf8(), "walk");
    EXPECT_EQ(Call<int32_t>(animation, "FrameCount"), 2) << "a new prefix collects the frames again";
    EXPECT_TRUE(Call<bool>(animation, "IsRunning"));
    Call(animation, "Halt");
    EXPECT_FALSE(Call<bool>(animation, "IsRunning"));
}

TEST_F(KitScriptCallTest, ThePanelsSettersAndQueriesRunFromScript)
{
    KitPanel* first = NewPanel("First");
    KitPanel* panel = NewPanel("Panel");
    m_Loop->RunFrame();
    first->set_panelDepth(4);

    Call(panel, "set_clipMode", KitClipMode::SoftEdges);
    EXPECT_EQ(panel->clipMode, KitClipMode::SoftEdges);
    EXPECT_TRUE(panel->clipChanged);
    Call(panel, "set_baseClipRegion", Vector4(0.0f, 0.0f, 100.0f, 80.0f));
    EXPECT_EQ(Call<Vector4>(panel, "get_baseClipRegion"), Vector4(0.0f, 0.0f, 100.0f, 80.0f));
    Call(panel, "set_clipShift", Vector2(10.0f, 0.0f));
    EXPECT_EQ(panel->get_clipShift(), Vector2(10.0f, 0.0f));
    Call(panel, "set_panelAlpha", 1.5f);
    EXPECT_FLOAT_EQ(Call<float>(panel, "get_panelAlpha"), 1.0f) << "alpha is clamped to 0..1";
    Call(panel, "set_panelSortingOrder", 3);
    EXPECT_EQ(panel->get_panelSortingOrder(), 3);

    const corvane::Class& klass = corvane::ClassOf<KitPanel>();
    // One above the highest depth in use: 4 on the first panel gives 5, and 9 on the second gives
    // 10.
    EXPECT_EQ(Call<int32_t>(klass, nullptr, "NextFreeDepth"), 5);
    Call(panel, "set_panelDepth", 9);
    EXPECT_EQ(Call<int32_t>(klass, nullptr, "NextFreeDepth"), 10);
    EXPECT_EQ(KitPanel::get_allPanels()->GetAt(1), panel) << "a new depth re-sorts the panels";

    // The clip area runs from -40 to 60 across and from -40 to 40 up.
    m_Loop->RunFrame();
    // Both points depend on the shift of 10. Unshifted, the area would run from -50 to 50, leaving
    // 55 outside and -45 inside.
    EXPECT_TRUE(Call<bool>(panel, "IsInView", Vector3(55.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(Call<bool>(panel, "IsInView", Vector3(-45.0f, 0.0f, 0.0f)));

    KestrumEngine::GameObject* child = NewHost("Child");
    child->get_transform()->set_parent(panel->get_transform());
    EXPECT_EQ(Call<KitPanel*>(klass, nullptr, "FindFor", child->get_transform()), panel);

    // A box reaching 4 past the right edge, inside the soft edge of 4, is pushed back in at once.
    KestrumEngine::Bounds bounds(Vector3(50.0f, 0.0f, 0.0f), Vector3(20.0f, 20.0f, 0.0f));
    // The box spans 40 to 60. The right edge at 60 less the softness of 4 leaves 56, so the child
    // moves by -4, and true reports that it moved.
    EXPECT_TRUE(Call<bool>(panel, "KeepInside", child->get_transform(), bounds, true));
    EXPECT_EQ(child->get_transform()->get_localPosition(), Vector3(-4.0f, 0.0f, 0.0f));
    // Measured by its widgets, a target without any is an empty box where it stands: inside.
    EXPECT_FALSE(Call<bool>(panel, "KeepInside", child->get_transform(), true));
    EXPECT_EQ(child->get_transform()->get_localPosition(), Vector3(-4.0f, 0.0f, 0.0f));
}
}

// Stands outside the namespace and so names the class in full. Only methods listed here can be
// found by name, so a new ordering needs an entry too.
CORVANE_DEFINE_CLASS(kit_script_call_tests::Orderings, GameAssembly, "Tests.Kit", "Orderings", corvane::kClassPublic,
                     CORVANE_METHOD(Descending), CORVANE_METHOD(Ascending))
