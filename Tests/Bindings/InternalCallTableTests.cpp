// The table of natives as the script runtime's bridge finds it: installed before main.

#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Scripting/InternalCalls/InternalCallList.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// Visits each entry of each family, collecting the names in a set and counting the natives, then
// holds both against the table's own answers.
TEST(InternalCallTableTest, EveryFamilyIsInstalledWithNamedNativesUnderDistinctNames)
{
    size_t familyCount = 0;
    const InternalCallFamily* families = GetInternalCallFamilies(familyCount);
    ASSERT_NE(families, nullptr);

    std::set<std::string> names;
    size_t nativeCount = 0;
    for (size_t f = 0; f < familyCount; ++f)
    {
        SCOPED_TRACE(f);
        EXPECT_GT(families[f].count, 0u);
        for (size_t i = 0; i < families[f].count; ++i)
        {
            const InternalCallEntry& entry = families[f].entries[i];
            // Asserted and not just expected, as the name is turned into a std::string below,
            // which must not be built from null.
            ASSERT_NE(entry.name, nullptr);
            EXPECT_NE(entry.function, nullptr) << entry.name;
            // insert reports false for a name already present. With a duplicate, a search that
            // stops at the first match would never reach the second function.
            EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " is listed twice";
            ++nativeCount;
        }
    }
    // The reported size must be the sum of all family counts, not the number of families.
    EXPECT_EQ(GetInternalCallListSize(), static_cast<int>(nativeCount));
    // The table's first family, its last, and the JSON utility's.
    for (const char* name : {"KestrumEngine.Input::INTERNAL_CALL_GetTouch", "KestrumEngine.GUI::INTERNAL_CALL_DoWindow",
                             "KestrumEngine.JsonUtility::ToJson"})
        EXPECT_EQ(names.count(name), 1u) << name;
}
}
