#include "Platform/Corvane/Assembly.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace RectTransformTestClasses
{
CORVANE_ASSEMBLY(RectTransformTestsAssembly, "ScriptAPIRectTransformTests.dll")

// The rect-transform twin class as the UI layer registers it.
class RectTransform : public KestrumEngine::Transform
{
    CORVANE_CLASS(RectTransform, KestrumEngine::Transform)
};
}

CORVANE_DEFINE_CLASS(RectTransformTestClasses::RectTransform, RectTransformTestClasses::RectTransformTestsAssembly,
                     "KestrumEngine", "RectTransform", corvane::kClassPublic)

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
        {corvane::ClassOf<RectTransformTestClasses::RectTransform>(), 1},
        {corvane::ClassOf<KestrumEngine::Transform>(), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.twinClass.GetName());
        // A twin whose engine object is gone: re-parenting reaches the engine, which refuses it.
        auto* twin = static_cast<KestrumEngine::Transform*>(corvane::NewObject(c.twinClass));
        twin->m_InstanceID = 77;
        kestrum::test::LogEntryRecorder recorder;
        EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { twin->set_parent(nullptr); }), "NullReferenceException");
        int warnings = 0;
        for (const auto& entry : recorder.Entries())
        {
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
