/*
 * Checks that a tag name from script is looked up in the tag manager and gives its number, and
 * that unknown, empty and null names raise script exceptions with fixed messages. The fixture puts
 * a reset manager with one added tag in the global manager slot and names the test assembly as the
 * first script assembly. Both settings are global, so they are cleared after each test.
 */
#include "Runtime/Scripting/InternalCalls/TagNameToNumber.h"

#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace ScriptingTestClasses;
using kestrum::test::CorvaneTest;

class TagNameToNumberTest : public CorvaneTest
{
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        kestrum::test::EnsureObjectModelStarted();
        m_Tags = kestrum::test::ProduceManager<TagManager>();
        m_Tags->Reset();
        m_Tags->RegisterDefaultTag(TagManager::kFirstStoredTag, CoreString("Enemy"));
        SetManagerInSlot(kTagManagerSlot, m_Tags);
        SetFirstScriptAssemblyImageFunction([]() -> ScriptingImagePtr { return &ScriptingTestsAssembly().GetImage(); });
    }
    void TearDown() override
    {
        // The slot is emptied before the manager is deleted, so that it never holds a pointer to a
        // dead object.
        SetFirstScriptAssemblyImageFunction(nullptr);
        SetManagerInSlot(kTagManagerSlot, nullptr);
        DeleteObjectImmediately(m_Tags);
    }

    TagManager* m_Tags = nullptr;
};

TEST_F(TagNameToNumberTest, KnownNamesGiveTheirNumbersAndOthersRaise)
{
    ScriptingTestScope scope;
    // A null exceptionClass marks a case that must succeed. In the other cases number is not
    // compared, because the call leaves by its exception first.
    struct Case
    {
        const char* name;
        const char* tag;
        uint32_t number;
        const char* exceptionClass;
        const char* message;
    };
    const Case cases[] = {
        {"a default tag", "Player", 6, nullptr, nullptr},
        {"a project tag", "Enemy", TagManager::kFirstStoredTag, nullptr, nullptr},
        {"names are exact", "player", 0, "KestrumException", "Tag: player is not defined."},
        {"the empty name", "", 0, "KestrumException", "Tag:  is not defined."},
        {"no name", nullptr, 0, "NullReferenceException", "Tag: tag name is null."},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        // A null tag stays a null reference instead of becoming an empty string, since the two
        // raise different exception classes.
        ScriptingStringPtr name = item.tag != nullptr ? ScriptingStringNew(item.tag) : nullptr;
        try
        {
            EXPECT_EQ(TagNameToNumber(name), item.number);
            // Reached only when the call returned, so a case that expects an exception fails here.
            EXPECT_EQ(item.exceptionClass, nullptr) << "nothing was raised";
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            System::Exception* exception = thrown.GetException();
            ASSERT_NE(item.exceptionClass, nullptr);
            EXPECT_EQ(std::string(exception->GetClass().GetName()), item.exceptionClass);
            EXPECT_EQ(exception->get_Message()->ToUtf8(), item.message);
        }
    }
}
}
