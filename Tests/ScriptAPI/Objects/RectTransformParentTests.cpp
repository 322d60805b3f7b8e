/*
 * Sets the parent property on a RectTransform and on a plain Transform and counts the warnings.
 * Both calls go through the same Transform setter, so only the class of the object can make the
 * difference.
 */
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using RectTransformParentTest = kestrum::test::ScriptMathTest;

TEST_F(RectTransformParentTest, SettingARectTransformsParentPropertyWarnsOnceAndStillReparents)
{
    struct Case
    {
        const corvane::Class& twinClass;
        int warnings;
    };
    const Case cases[] = {
        {corvane::ClassOf<KestrumEngine::RectTransform>(), 1},
        {corvane::ClassOf<KestrumEngine::Transform>(), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.twinClass.GetName());
        // A twin whose engine object is gone: re-parenting reaches the engine, which refuses it.
        auto* twin = static_cast<KestrumEngine::Transform*>(corvane::NewObject(c.twinClass));
        twin->m_InstanceID = 77;
        kestrum::test::LogEntryRecorder recorder;
        // Both classes raise, which shows that the setter goes on to the engine after warning. The
        // exception is caught here, so the recorder can still be read.
        EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { twin->set_parent(nullptr); }), "NullReferenceException");
        int warnings = 0;
        for (const auto& entry : recorder.Entries())
        {
            // Picks the warning out by its text, so unrelated entries do not disturb the count.
            if (entry.message.find("parent property") != std::string::npos)
            {
                ++warnings;
                EXPECT_EQ(entry.instanceID, 77);
            }
        }
        EXPECT_EQ(warnings, c.warnings);
    }
}
}
