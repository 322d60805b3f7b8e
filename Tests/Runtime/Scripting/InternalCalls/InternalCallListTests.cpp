/*
 * Checks that the families of natives come from one installed list function, which can be replaced
 * or removed. That function is shared state, so each test installs its own through the fixture,
 * which remembers the one it replaced and puts it back in TearDown.
 */
#include "Runtime/Scripting/InternalCalls/InternalCallList.h"

#include <gtest/gtest.h>

namespace
{
// Only its address is used, to give the entries a non-null native.
void NoNative() {}

const InternalCallEntry kListTestEntries[] = {
    {"KestrumEngine.ListTest::First", reinterpret_cast<const void*>(&NoNative)},
    {"KestrumEngine.ListTest::Second", reinterpret_cast<const void*>(&NoNative)},
};
const InternalCallFamily kListTestFamilies[] = {MakeInternalCallFamily(kListTestEntries)};

const InternalCallFamily* ListOneTestFamily(size_t& count)
{
    count = 1;
    return kListTestFamilies;
}

// Puts the list installed before main back, whatever a test installed.
class InternalCallListTest : public testing::Test
{
protected:
    void TearDown() override { RegisterInternalCallFamilies(m_Installed); }

    // Call this once per test: a second call would store the test's own list as the one to put
    // back.
    InternalCallFamilyList Install(InternalCallFamilyList list)
    {
        m_Installed = RegisterInternalCallFamilies(list);
        return m_Installed;
    }

private:
    InternalCallFamilyList m_Installed = nullptr;
};

TEST_F(InternalCallListTest, TheFamiliesAreThoseOfTheInstalledList)
{
    EXPECT_NE(Install(&ListOneTestFamily), nullptr) << "the table of natives installs itself before main";

    // Starts at a wrong number, so the check proves that the call sets the count.
    size_t count = 99;
    const InternalCallFamily* families = GetInternalCallFamilies(count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(families, kListTestFamilies);
    EXPECT_EQ(families[0].count, 2u);
    EXPECT_STREQ(families[0].entries[1].name, "KestrumEngine.ListTest::Second");
}

TEST_F(InternalCallListTest, WithoutAnInstalledListThereAreNoFamilies)
{
    Install(nullptr);

    size_t count = 99;
    EXPECT_EQ(GetInternalCallFamilies(count), nullptr);
    EXPECT_EQ(count, 0u);
}

TEST_F(InternalCallListTest, InstallingAListHandsBackThePreviousOne)
{
    const InternalCallFamilyList table = Install(&ListOneTestFamily);
    // Registers directly instead of through Install, which would overwrite the remembered list.
    EXPECT_EQ(RegisterInternalCallFamilies(table), &ListOneTestFamily);
    EXPECT_EQ(RegisterInternalCallFamilies(&ListOneTestFamily), table);
}
}
