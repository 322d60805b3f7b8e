/*
 * Tests the shared list behind RaycasterRegistry, along with the default priorities of a raycaster
 * and the validity of a result that refers to one. Enabling, disabling, deactivating the host and
 * destroying the component all change the list without a direct call to the registry. Raycasters
 * from earlier tests can still be listed, so the tests look for particular raycasters or compare
 * counts instead of expecting a fixed size.
 */
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "Tests/UISystem/EventSystem/Raycasters/RaycasterTestSupport.h"
#include "UISystem/EventSystem/Raycasters/PhysicsRaycaster.h"
#include "UISystem/EventSystem/Raycasters/RaycasterRegistry.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace raycaster_registry_tests
{
using KestrumEngine::GameObject;

class RaycasterRegistryTest : public kestrum::test::RaycasterTest
{
protected:
    // How often the raycaster is listed.
    static int Listed(RaycasterBase* raycaster)
    {
        // Counts on past the first match, so a raycaster listed twice gives 2 and fails the checks
        // for 1.
        int count = 0;
        RaycasterList* all = RaycasterRegistry::All();
        for (int32_t i = 0; i < all->get_Count(); ++i)
            count += all->get_Item(i) == raycaster ? 1 : 0;
        return count;
    }
};

TEST_F(RaycasterRegistryTest, ARaycasterIsListedOnceWhileEnabledInTheOrderItWasEnabled)
{
    GameObject* firstHost = NewHost("first");
    auto* first = firstHost->AddComponent<PhysicsRaycaster>();
    auto* second = NewHost("second")->AddComponent<PhysicsRaycaster>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Fetched once and reused after the list has changed, which relies on All() handing out the
    // live list and not a copy.
    RaycasterList* all = RaycasterRegistry::All();
    EXPECT_EQ(Listed(first), 1) << "enabled when added";
    EXPECT_LT(all->IndexOf(first), all->IndexOf(second));

    first->set_enabled(false);
    EXPECT_EQ(Listed(first), 0);
    first->set_enabled(true);
    EXPECT_EQ(Listed(first), 1) << "enable, disable, enable";
    EXPECT_GT(all->IndexOf(first), all->IndexOf(second)) << "enabled again, so listed after";

    RaycasterRegistry::Add(first);
    EXPECT_EQ(Listed(first), 1) << "adding a listed raycaster changes nothing";
    // The component itself stays enabled; switching off its object is enough to take it off the
    // list.
    firstHost->SetActive(false);
    EXPECT_EQ(Listed(first), 0) << "an inactive object's raycaster takes no part";
    // Taken after the deactivation, when the raycaster is already off the list, so Remove has
    // nothing to find.
    const int32_t count = all->get_Count();
    RaycasterRegistry::Remove(first);
    EXPECT_EQ(all->get_Count(), count) << "removing an unlisted raycaster changes nothing";
    EXPECT_EQ(Listed(second), 1);
}

TEST_F(RaycasterRegistryTest, ABaseRaycasterHasTheLowestPrioritiesAndDescribesItself)
{
    auto* raycaster = NewHost("Picker")->AddComponent<PhysicsRaycaster>();
    EXPECT_EQ(raycaster->get_sortOrderPriority(), INT_MIN);
    EXPECT_EQ(raycaster->get_renderOrderPriority(), INT_MIN);
    EXPECT_EQ(raycaster->get_legacyPriority(), 0);
    System::ObsoleteAttribute* obsolete = ObsoleteMarkOf(corvane::ClassOf<RaycasterBase>(), "get_legacyPriority");
    ASSERT_NE(obsolete, nullptr);
    EXPECT_EQ(obsolete->get_Message()->ToUtf8(), "Please use sortOrderPriority and renderOrderPriority");
    // Marked as a warning and not an error, so scripts that still use the old property keep
    // compiling.
    EXPECT_FALSE(obsolete->get_IsError());
    const std::string text = raycaster->ToString()->ToUtf8();
    EXPECT_NE(text.find("Picker"), std::string::npos) << text;
    // This is INT_MIN written out, the value of both priorities checked above.
    EXPECT_NE(text.find("-2147483648"), std::string::npos) << text;
}

TEST_F(RaycasterRegistryTest, AResultIsValidWithALiveRaycasterAndObjectAndOnlyThen)
{
    GameObject* hit = NewHost("Hit");
    auto* raycaster = NewHost("Picker")->AddComponent<PhysicsRaycaster>();
    RaycastResult result;
    // Clear has to run before the object and raycaster are set, because it resets both to null.
    result.Clear();
    result.set_gameObject(hit);
    result.module = raycaster;
    result.distance = 2.5f;
    EXPECT_TRUE(result.get_isValid());
    const std::string text = result.ToString()->ToUtf8();
    EXPECT_NE(text.find("Hit"), std::string::npos) << text;
    EXPECT_NE(text.find("Picker"), std::string::npos) << text;
    EXPECT_NE(text.find("2.5"), std::string::npos) << text;

    // Only the raycaster goes; the hit object lives on and result.module still holds its pointer.
    // Validity therefore has to ask whether the raycaster is alive, not just whether the pointer
    // is set.
    KestrumEngine::Object::DestroyImmediate(raycaster);
    EXPECT_FALSE(result.get_isValid()) << "the raycaster is gone";
    EXPECT_EQ(Listed(raycaster), 0) << "and no longer listed";
    EXPECT_EQ(result.ToString()->ToUtf8(), "");
}
}
