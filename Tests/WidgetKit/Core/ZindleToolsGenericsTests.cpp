// The kit's typed object tools: short type names, typed children and widgets, upward and
// same-object component lookups, and calls by name through an object's components.

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/Support/UI/KitPanelScene.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Core/ZindleToolsChildren.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Text/UILabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zindle_tools_generics_tests
{
// Notes each call as "<object name> <what>"; Refresh is private and parameterless.
class Visited : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(Visited, KestrumEngine::CorvaneBehaviour)
    static inline std::vector<std::string> s_Calls;
    // Entries from every instance, derived ones included, go into one static list, so its order
    // shows the order of calls across objects.
    void Note(const char* what) { s_Calls.push_back(get_gameObject()->get_name()->ToUtf8() + " " + what); }

private:
    void Refresh() { Note("refresh"); }

public:
    // Only a form taking an argument: a call by name without arguments must not reach it.
    void Resize(int32_t size) { Note(("resize " + std::to_string(size)).c_str()); }
    friend struct VisitedMembers;
};
// Refresh is private, so its address cannot be taken in the class definition at global scope. This
// friend can take it and offers the pointer as a public constant.
struct VisitedMembers
{
    static constexpr auto kRefresh = &Visited::Refresh;
};

// Found by name as Visited is, but with a parameterless Resize of its own.
class VisitedResizable : public Visited
{
    // The Resize declared here hides the inherited one that takes a size, so both forms exist
    // under one name with different parameters.
    CORVANE_CLASS(VisitedResizable, Visited)
    void Resize() { Note("resize"); }
};
}

// Calls by name depend on what is registered here. Visited lists Refresh as private and the Resize
// that takes a size; VisitedResizable lists only its own Resize without parameters. The type names
// in the expected results also come from these strings, not from the C++ namespace.
CORVANE_DEFINE_CLASS(zindle_tools_generics_tests::Visited, GameAssembly, "Tests.Kit", "Visited", corvane::kClassPublic,
                     CORVANE_METHOD_NAMED("Refresh", zindle_tools_generics_tests::VisitedMembers::kRefresh,
                                          corvane::kMethodPrivate),
                     CORVANE_METHOD(Resize))
CORVANE_DEFINE_CLASS(zindle_tools_generics_tests::VisitedResizable, GameAssembly, "Tests.Kit", "VisitedResizable",
                     corvane::kClassPublic,
                     CORVANE_METHOD_NAMED("Resize",
                                          static_cast<void (zindle_tools_generics_tests::VisitedResizable::*)()>(
                                              &zindle_tools_generics_tests::VisitedResizable::Resize)))

namespace zindle_tools_generics_tests
{
using KestrumEngine::GameObject;

class ZindleToolsGenericsTest : public kestrum::test::KitPanelScene
{
protected:
    void TearDown() override
    {
        // The list is static and would carry its entries into the next test, whose exact
        // comparison would then fail.
        Visited::s_Calls.clear();
        KitPanelScene::TearDown();
    }
};

TEST_F(ZindleToolsGenericsTest, ShortTypeNamesDropTheKitPrefixesElseKeepTheFullName)
{
    // "UI" is dropped from UILabel, while KitWidget and ZindleTools below come back whole.
    EXPECT_EQ(ZindleTools::ShortTypeName<UILabel>()->ToUtf8(), "Label") << "the two-character prefix";
    EXPECT_EQ(ZindleTools::ShortTypeName<KitWidget>()->ToUtf8(), "KitWidget");
    EXPECT_EQ(ZindleTools::ShortTypeName<KestrumEngine::Camera>()->ToUtf8(), "KestrumEngine.Camera")
        << "no prefix: the full name, namespace included";
    EXPECT_EQ(ZindleTools::ShortTypeName(corvane::ClassOf<ZindleTools>())->ToUtf8(), "ZindleTools");

    GameObject* parent = NewHost("Parent");
    Visited* child = ZindleTools::CreateChildWith<Visited>(parent, true);
    // The new child is named after its type. No prefix applies to Visited, so the registered
    // namespace "Tests.Kit" stays in the name.
    EXPECT_EQ(child->get_gameObject()->get_name()->ToUtf8(), "Tests.Kit.Visited");
    EXPECT_EQ(child->get_transform()->get_parent(), parent->get_transform());
}

TEST_F(ZindleToolsGenericsTest, AWidgetChildIsAHundredSquareAtTheNextOrTheGivenDepth)
{
    GameObject* empty = NewHost("Empty");
    // Without a depth argument the depth depends on the widgets already under the parent; with
    // none there it starts at 0.
    EXPECT_EQ(ZindleTools::AddWidgetChild<KitWidget>(empty)->get_drawDepth(), 0) << "no active widgets";
    KitWidget* given = ZindleTools::AddWidgetChild<KitWidget>(NewHost("Given"), 42);
    EXPECT_EQ(given->get_drawDepth(), 42);
    EXPECT_EQ(given->get_width(), 100);
    EXPECT_EQ(given->get_height(), 100);
}

TEST_F(ZindleToolsGenericsTest, UpwardAndSameObjectLookups)
{
    // Root, middle and leaf form a chain with a Visited at both ends only. The bare middle object
    // tells the two lookups apart: the upward search finds the root's component from there, while
    // ComponentOf finds nothing.
    GameObject* root = NewHost("Root");
    GameObject* middle = ZindleTools::CreateChild(root);
    GameObject* leaf = ZindleTools::CreateChild(middle);
    Visited* onRoot = root->AddComponent<Visited>();
    Visited* onLeaf = leaf->AddComponent<Visited>();
    const struct
    {
        const char* what;
        GameObject* from;
        Visited* expected;
    } cases[] = {
        {"its own even with one above", leaf, onLeaf},
        {"the nearest ancestor's", middle, onRoot},
        {"a root's own", root, onRoot},
        {"none given", nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KestrumEngine::FindComponentUpwards<Visited>(c.from), c.expected);
    }
    // The search has no parent left to try after the root and must end with null.
    EXPECT_EQ(KestrumEngine::FindComponentUpwards<KitWidget>(root), nullptr) << "a root without one";

    KestrumEngine::Transform* leafTransform = leaf->get_transform();
    EXPECT_EQ(ZindleTools::ComponentOf<Visited>(leafTransform), onLeaf);
    EXPECT_EQ(ZindleTools::ComponentOf<Visited>(middle->get_transform()), nullptr) << "parents are not searched";
    // DestroyImmediate takes effect at once, so no frame has to run before the check. The variable
    // onLeaf is still a non-null pointer afterwards, so the lookup has to recognise a destroyed
    // component and not just a null argument.
    KestrumEngine::Object::DestroyImmediate(onLeaf);
    EXPECT_EQ(ZindleTools::ComponentOf<Visited>(onLeaf), nullptr) << "a destroyed component";
}

TEST_F(ZindleToolsGenericsTest, CallsByNameWalkTheHierarchyParentFirstAndNeedNoArguments)
{
    // Root has the children First and Second, and Inner sits under First. Each object ends up with
    // one component, so a missing entry in the list means that its component was passed over.
    GameObject* root = NewHost("Root");
    GameObject* first = ZindleTools::CreateChild(root);
    first->set_name(corvane::String::New("First"));
    GameObject* inner = ZindleTools::CreateChild(first);
    inner->set_name(corvane::String::New("Inner"));
    GameObject* second = ZindleTools::CreateChild(root);
    second->set_name(corvane::String::New("Second"));
    for (GameObject* object : {root, inner, second})
        object->AddComponent<Visited>();
    // VisitedResizable derives from Visited, so the calls typed on Visited consider this component
    // too.
    first->AddComponent<VisitedResizable>();

    // First has no entry because Refresh is private to its base class, yet Inner below it is still
    // reached: passing over one component does not end the walk into its children.
    ZindleTools::InvokeInHierarchy<Visited>(root, corvane::String::New("Refresh"));
    EXPECT_EQ(Visited::s_Calls, (std::vector<std::string>{"Root refresh", "Inner refresh", "Second refresh"}))
        << "depth first, parent first; a base class's private method is not the derived class's own";
    // Without this the comparison below would also see the three refresh entries.
    Visited::s_Calls.clear();
    // Root, Inner and Second have only the Resize that takes a size; First alone has one that can
    // be called without arguments.
    ZindleTools::InvokeInHierarchy<Visited>(root, corvane::String::New("Resize"));
    EXPECT_EQ(Visited::s_Calls, (std::vector<std::string>{"First resize"}))
        << "a method of that name taking an argument is skipped, not called without one";
    Visited::s_Calls.clear();
    // A name that no component has is ignored: nothing is called and the test carries on.
    ZindleTools::InvokeOnComponents<Visited>(root, corvane::String::New("Missing"));
    EXPECT_TRUE(Visited::s_Calls.empty());
}
}
