/*
 * Calls the script API's Application natives through their registered names and checks their
 * results and side effects. Strings pass through small helpers that convert between script and
 * native text. Tests that depend on an engine service, such as the file system, the input manager
 * or the scene list, install it for their own scope before calling the native. The scene list does
 * this by swapping itself in on construction and putting the previous one back on destruction.
 */
#include "NativeCallTestSupport.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/EngineVersion.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::ManagerInSlot;
using kestrum::test::RegisteredNative;

ScriptingStringPtr ScriptText(const char* text)
{
    return ScriptingStringNew(text);
}

std::string Utf8(ScriptingStringPtr text)
{
    return ScriptingStringToStdString(text);
}

class ApplicationNativesTest : public ScriptingTestClasses::ScriptingTest
{
protected:
    void SetUp() override
    {
        ScriptingTest::SetUp();
        kestrum::test::EnsureObjectModelStarted();
    }
};

// A build whose scene list holds one scene, "Assets/Scenes/Menu.kestrum".
class OneSceneBuild : public SceneBuildList
{
public:
    // The previous list is read in the initialiser, before the body replaces it; the other way
    // round the object would save itself and restore a dangling pointer. Nested instances must end
    // in reverse order.
    OneSceneBuild() : m_Previous(GetSceneBuildList()) { SetSceneBuildList(this); }
    ~OneSceneBuild() override { SetSceneBuildList(m_Previous); }
    int32_t GetSceneCount() override { return 1; }
    CoreString GetScenePath(int32_t) override { return CoreString("Assets/Scenes/Menu.kestrum"); }
    CoreString GetSceneDataFile(int32_t) override { return CoreString("level0"); }
    int32_t GetSceneIndex(const char* pathOrName) override
    {
        // pathOrName must not be null, since std::string cannot be built from a null pointer.
        // "Menu" and the full path give index 0, while "Battle" gives -1.
        const std::string text = pathOrName;
        return text == "Menu" || text == "Assets/Scenes/Menu.kestrum" ? 0 : -1;
    }

private:
    SceneBuildList* m_Previous;
};

TEST_F(ApplicationNativesTest, FixedAnswersOfThePhonePlayer)
{
    EXPECT_FALSE(RegisteredNative<bool (*)()>("KestrumEngine.Application::get_isEditor()")());
    EXPECT_TRUE(RegisteredNative<bool (*)()>("KestrumEngine.Application::get_isPlaying()")());
    EXPECT_EQ(RegisteredNative<int32_t (*)()>("KestrumEngine.Application::get_platform()")(), 8);
    EXPECT_EQ(Utf8(RegisteredNative<ScriptingStringPtr (*)()>("KestrumEngine.Application::get_kestrumVersion()")()),
              kEngineVersionText);
    const auto progress = RegisteredNative<float (*)(ScriptingStringPtr)>(
        "KestrumEngine.Application::GetStreamProgressForLevelByName(System.String)");
    // Neither an unknown level name nor a null one changes the answer: progress is complete in
    // both cases.
    EXPECT_EQ(progress(ScriptText("Anything")), 1.0f);
    EXPECT_EQ(progress(nullptr), 1.0f);
}

TEST_F(ApplicationNativesTest, DataFoldersAreTheContentsFolderWithDataAndRaw)
{
    // Has to exist before GetFileSystem is used and stay alive while the path natives run.
    kestrum::test::ScopedFileSystem fileSystem;
    const std::string contents = GetFileSystem()->GetApplicationContentsPath();
    // With an empty contents path the expected texts would shrink to "/Data" and "/Data/Raw", and
    // the comparisons would say little.
    ASSERT_FALSE(contents.empty());
    EXPECT_EQ(Utf8(RegisteredNative<ScriptingStringPtr (*)()>("KestrumEngine.Application::get_dataPath")()),
              contents + "/Data");
    EXPECT_EQ(Utf8(RegisteredNative<ScriptingStringPtr (*)()>("KestrumEngine.Application::get_streamingAssetsPath")()),
              contents + "/Data/Raw");
}

TEST_F(ApplicationNativesTest, QuitAsksTheInputManagerToEndThePlayer)
{
    ManagerInSlot<InputManager> input(kInputManagerSlot);
    // The flag must start out false, or finding it true afterwards would not show that Quit set
    // it.
    ASSERT_FALSE(input->quitRequested);
    RegisteredNative<void (*)()>("KestrumEngine.Application::Quit()")();
    EXPECT_TRUE(input->quitRequested);
}

TEST_F(ApplicationNativesTest, ScenesOfTheBuildListCanBeLoadedByNameOrPath)
{
    const auto canLoad =
        RegisteredNative<bool (*)(ScriptingStringPtr)>("KestrumEngine.Application::CanStreamedLevelBeLoadedByName");
    OneSceneBuild build;
    struct Case
    {
        const char* name;
        bool loadable;
    };
    // A scene can be asked for by short name or by full path. A name outside the list and a null
    // string both give false, and null must not raise an exception.
    const Case cases[] = {{"Menu", true}, {"Assets/Scenes/Menu.kestrum", true}, {"Battle", false}, {nullptr, false}};
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name != nullptr ? item.name : "null");
        EXPECT_EQ(canLoad(item.name != nullptr ? ScriptText(item.name) : nullptr), item.loadable);
    }
}

TEST_F(ApplicationNativesTest, AnExternalCallIsOnlyLogged)
{
    // Created before the call, so it catches the entry the native writes.
    kestrum::test::LogEntryRecorder log;
    RegisteredNative<void (*)(ScriptingStringPtr)>("KestrumEngine.Application::Internal_ExternalCall")(
        ScriptText("alert(1)"));
    const auto entries = log.Entries();
    // Exactly one entry is expected: the call text is written to the log with its prefix and
    // nothing else is reported.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "External Call: alert(1)");
    EXPECT_EQ(entries[0].mode, kLogModeLog);
}
}
