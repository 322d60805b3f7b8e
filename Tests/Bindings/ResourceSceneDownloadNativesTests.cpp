// The natives of resources, text assets, scenes, asynchronous operations and downloads, called as
// script code calls them.

#include "NativeTestSupport.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/CoreServices/Utilities/EngineVersion.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/Rendering/Textures/Texture2DFactory.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Serialization/Resources/ResourceManager.h"
#include "Runtime/Serialization/Resources/TextAsset.h"
#include "Tests/Runtime/Scripting/EngineApiFixture.h"
#include "Tests/Runtime/Scripting/ObjectServiceTestScripts.h"
#include "Tests/Runtime/Scripting/ObjectServiceTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/SceneManagerTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace ObjectServiceTestScripts;

namespace
{
using kestrum::test::LogEntryRecorder;
using kestrum::test::LoopbackHttpServer;
using kestrum::test::LoopbackRequest;
using kestrum::test::LoopbackResponse;
using kestrum::test::RaisedBy;
using kestrum::test::RunWithDeadline;
// Ptr() in the calls below passes a null script reference with the right type.
typedef ScriptingObjectPtr Ptr;

// Makes a string of the script runtime, the form in which string arguments are passed to the
// natives here.
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// A null string turns into visible text, so a failed comparison prints it instead of reading
// through null.
std::string Utf8(ScriptingStringPtr text)
{
    return text != nullptr ? ScriptingStringToStdString(text) : "(null)";
}

// Finds a native by name and calls it through a function type built from Result and the argument
// types as deduced. Nothing converts the arguments to the native's real parameters, so callers
// must pass the exact types: Ptr() and not nullptr, which would be deduced as std::nullptr_t. An
// unknown name fails the test and returns an empty Result, so the test goes on without calling
// through null.
template<class Result, class... Args>
Result Call(const char* name, Args... args)
{
    const void* function = corvane::LookupInternalCall(name);
    EXPECT_NE(function, nullptr) << name;
    if (function == nullptr)
        return Result();
    return reinterpret_cast<Result (*)(Args...)>(const_cast<void*>(function))(args...);
}

// A script object with a single native pointer, which the operation and download natives work on.
// Null is the state before a download is started.
Ptr NewHolder(void* record = nullptr)
{
    auto* holder = static_cast<NativesTestClasses::RecordHolder*>(
        corvane::NewObject(corvane::ClassOf<NativesTestClasses::RecordHolder>()));
    holder->m_Record = record;
    return holder;
}

// An operation that counts its lives and keeps what is set on it.
class TestOperation : public AsyncOperation
{
public:
    // Constructor and destructor keep this count balanced, so a leaked operation shows as 1 and
    // one deleted twice as -1.
    static int s_Alive;
    TestOperation() { ++s_Alive; }
    ~TestOperation() override { --s_Alive; }
    bool IsDone() override { return true; }
    float GetProgress() override { return 0.75f; }
    int32_t GetPriority() override { return m_Priority; }
    void SetPriority(int32_t priority) override { m_Priority = priority; }
    // Starts away from 0, so a later priority of 0 must have been written by the setter.
    int32_t m_Priority = 7;
};
int TestOperation::s_Alive = 0;

class ResourceSceneDownloadNativesTest : public ObjectServiceTest
{
protected:
    // The natives are registered here because Call can only find registered names. The image
    // function points script class lookups at the test assembly, and the resource manager goes
    // into its slot so that the natives can reach it.
    void SetUp() override
    {
        ObjectServiceTest::SetUp();
        RegisterAllInternalCalls();
        SetFirstScriptAssemblyImageFunction(
            []() -> ScriptingImagePtr { return &ScriptingTestClasses::ScriptingTestsAssembly().GetImage(); });
        m_Resources = kestrum::test::ProduceManager<ResourceManager>();
        SetManagerInSlot(kResourceManagerSlot, m_Resources);
    }

    // The slot is emptied before the manager is deleted, so it never refers to a destroyed object.
    // The base fixture goes last because the objects above were made on top of it.
    void TearDown() override
    {
        SetManagerInSlot(kResourceManagerSlot, nullptr);
        DeleteObjectImmediately(m_Resources);
        SetFirstScriptAssemblyImageFunction(nullptr);
        ObjectServiceTest::TearDown();
    }

    // Made in SetUp and deleted in TearDown; tests write to its container directly.
    ResourceManager* m_Resources = nullptr;
};

// Load brings the path to the stored form, lower case with forward slashes, and then picks what
// fits the requested type: the object itself or a component on it.
TEST_F(ResourceSceneDownloadNativesTest, ResourcesLoadIgnoresSlashKindAndCaseAndFindsComponents)
{
    Kestrum::GameObject& boss = MakeObject("Boss");
    CorvaneBehaviour& greeter = AddScript(boss, Greeter::CorvaneStaticClass());
    // The key is already in its stored form, so "Enemies\\Boss" and "ENEMIES/BOSS" must both be
    // turned into "enemies/boss" to match.
    m_Resources->m_Container.emplace(CoreString("enemies/boss"), PPtr<Object>(boss.GetInstanceID()));

    // The stored object's own wrapper class (the fixture wraps game objects as Object).
    const Ptr gameObjectType = TypeOf(*ScriptingObjectGetClass(GetScriptingWrapper(&boss)));
    // A component type answers with the component's wrapper, not the game object's. A type the
    // object does not carry gives null, just as an unknown path does.
    const struct
    {
        const char* path;
        Ptr type;
        Ptr expected;
    } rows[] = {
        {"enemies/boss", gameObjectType, GetScriptingWrapper(&boss)},
        {"Enemies\\Boss", gameObjectType, GetScriptingWrapper(&boss)},
        {"ENEMIES/BOSS", TypeOf(Greeter::CorvaneStaticClass()), GetScriptingWrapper(&greeter)},
        {"enemies/boss", TypeOf(LoudGreeter::CorvaneStaticClass()), nullptr},
        {"enemies/none", gameObjectType, nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(Call<Ptr>("KestrumEngine.Resources::Load", Text(row.path), row.type), row.expected);
    }
    // A missing type is an error and raises, whereas a missing resource only returns null.
    EXPECT_EQ(RaisedBy([] { Call<Ptr>("KestrumEngine.Resources::Load", Text("enemies/boss"), Ptr()); }),
              "NullReferenceException: (null)");
}

TEST_F(ResourceSceneDownloadNativesTest, TextAssetTextEndsAtItsFirstNulAndBytesKeepEverything)
{
    auto* asset = static_cast<TextAsset*>(
        ClassRegistry::Produce(TextAsset::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    // The length is given because the literal contains a NUL: 5 characters, the NUL and 4 more
    // make 10 bytes.
    asset->SetScriptText(CoreString("key=1\0tail", 10));
    // The wrapper is tied to the asset by hand, which lets the natives get from the script object
    // to the asset.
    Ptr wrapper = ScriptingObjectNew(&EngineApiFixture::Object::CorvaneStaticClass());
    ScriptingObjectSetCachedPtr(wrapper, asset);

    EXPECT_EQ(Utf8(Call<ScriptingStringPtr>("KestrumEngine.TextAsset::get_text", wrapper)), "key=1");
    ScriptingArrayPtr bytes = Call<ScriptingArrayPtr>("KestrumEngine.TextAsset::get_bytes", wrapper);
    ASSERT_EQ(ScriptingArrayLength(bytes), 10u);
    // Both strings are built with an explicit length, so the comparison also covers the bytes
    // after the NUL.
    EXPECT_EQ(std::string(static_cast<const char*>(ScriptingArrayElementAddress8(bytes, 0)), 10),
              std::string("key=1\0tail", 10));
    DeleteObjectImmediately(asset);
}

TEST_F(ResourceSceneDownloadNativesTest, AsyncOperationRefusesNegativePrioritiesAndIsReleasedOnce)
{
    // The operation is handed over through the holder; InternalDestroy deletes it, so the test
    // does not.
    auto* operation = new TestOperation;
    Ptr holder = NewHolder(operation);
    {
        LogEntryRecorder log;
        Call<void>("KestrumEngine.AsyncOperation::set_priority", holder, -3);
        ASSERT_EQ(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, "Priority can't be set to negative value");
        EXPECT_EQ(log.Entries()[0].mode, 1);
    }
    // The refused -3 ends up as 0: the earlier 7 is not kept, and the negative value is not
    // stored.
    EXPECT_EQ(Call<int32_t>("KestrumEngine.AsyncOperation::get_priority", holder), 0);
    EXPECT_TRUE(Call<bool>("KestrumEngine.AsyncOperation::get_isDone", holder));
    EXPECT_EQ(Call<float>("KestrumEngine.AsyncOperation::get_progress", holder), 0.75f);

    Call<void>("KestrumEngine.AsyncOperation::InternalDestroy", holder);
    EXPECT_EQ(TestOperation::s_Alive, 0);
    // The first call also cleared the holder, so repeating it is harmless. Reading through the
    // cleared holder raises, and so does a null holder, with the same message.
    Call<void>("KestrumEngine.AsyncOperation::InternalDestroy", holder);
    EXPECT_EQ(RaisedBy([&] { Call<bool>("KestrumEngine.AsyncOperation::get_isDone", holder); }),
              "NullReferenceException: GetRef");
    EXPECT_EQ(RaisedBy([&] { Call<void>("KestrumEngine.AsyncOperation::set_priority", Ptr(), 1); }),
              "NullReferenceException: GetRef");
}

// Queues nothing: every load answers a finished operation.
class TestSceneLoader : public kestrum::test::InstalledSceneLoader
{
public:
    // Notes the mode and returns an operation that is already done. Whoever receives it must
    // release it, which the test does through InternalDestroy.
    AsyncOperation* QueueSceneLoad(Scene&, const char*, SceneLoadMode mode, bool) override
    {
        lastMode = mode;
        return new TestOperation;
    }
    // No load is ever pending here, so there is nothing to wait for.
    void WaitForAllAsyncOperationsToComplete() override {}
    SceneLoadMode lastMode = kSceneLoadFirst;
};

TEST_F(ResourceSceneDownloadNativesTest, SceneNativesAnswerNoSceneForHandleZeroAndLoadByName)
{
    // Starting with no scenes and a build list of one makes the later count of 1 and build index
    // of 0 exact.
    kestrum::test::ScopedEmptySceneManager scenes;
    kestrum::test::TestSceneBuildList build({"Assets/Scenes/Town.scene"});
    // Handle 0 stands for no scene. The natives answer it with false, -1 and null instead of
    // raising.
    EXPECT_FALSE(Call<bool>("KestrumEngine.SceneManagement.Scene::GetIsLoadedInternal", 0));
    EXPECT_EQ(Call<int32_t>("KestrumEngine.SceneManagement.Scene::GetBuildIndexInternal", 0), -1);
    EXPECT_EQ(Call<ScriptingStringPtr>("KestrumEngine.SceneManagement.Scene::GetNameInternal", 0), nullptr);

    {
        // An index of -1 leaves the name to decide. Castle is not in the build list, so the load
        // returns null and logs one entry.
        LogEntryRecorder log;
        EXPECT_EQ(Call<Ptr>("KestrumEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal",
                            Text("Castle"), -1, false, false),
                  nullptr);
        ASSERT_EQ(log.Count(), 1);
        // rfind with position 0 tests for a prefix, so the rest of the message is left open.
        EXPECT_EQ(log.Entries()[0].message.rfind("Scene 'Castle' (-1) couldn't be loaded because it has not been "
                                                 "added to the build settings",
                                                 0),
                  0u);
    }

    // Installed only now, after the refused load, so lastMode can only come from the load below.
    TestSceneLoader loader;
    // The first flag asks for an additive load, which the loader sees as its mode.
    Ptr operation = Call<Ptr>("KestrumEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal",
                              Text("Assets/Scenes/Town.scene"), -1, true, false);
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(loader.lastMode, kSceneLoadAdditive);
    EXPECT_TRUE(Call<bool>("KestrumEngine.AsyncOperation::get_isDone", operation));
    Call<void>("KestrumEngine.AsyncOperation::InternalDestroy", operation);
    // The scene is listed as soon as its load is requested, even though this loader never loads
    // anything.
    EXPECT_EQ(Call<int32_t>("KestrumEngine.SceneManagement.SceneManager::get_sceneCount"), 1);
    // The result comes back through the pointer. Starting at 0, the value for no scene, makes a
    // failed lookup visible; the name is matched without regard to case.
    int32_t handle = 0;
    Call<void>("KestrumEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetSceneByName",
               Text("assets/scenes/town.scene"), &handle);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(Utf8(Call<ScriptingStringPtr>("KestrumEngine.SceneManagement.Scene::GetNameInternal", handle)),
              "Assets/Scenes/Town.scene")
        << "a load by name keeps the name asked for";
    EXPECT_EQ(Call<int32_t>("KestrumEngine.SceneManagement.Scene::GetBuildIndexInternal", handle), 0);
    EXPECT_FALSE(Call<bool>("KestrumEngine.SceneManagement.Scene::GetIsLoadedInternal", handle));
    // Nothing finishes the load here, so the test sets the state itself and the same handle then
    // reports a loaded scene.
    scenes.Get().FindSceneByHandle(handle)->SetLoadState(SceneLoadState::kLoaded);
    EXPECT_TRUE(Call<bool>("KestrumEngine.SceneManagement.Scene::GetIsLoadedInternal", handle));
    EXPECT_FALSE(
        Call<bool>("KestrumEngine.SceneManagement.SceneManager::UnloadSceneNameIndexInternal", Text("Nowhere"), -1));
}

// Records the texture calls of the download natives.
class RecordingTextureFactory : public ITexture2DFactory
{
public:
    // Installs itself for as long as it lives, so the natives use it from its declaration to the
    // end of the test's scope.
    explicit RecordingTextureFactory(Object& texture) : m_Texture(texture) { SetTexture2DFactory(this); }
    ~RecordingTextureFactory() override { SetTexture2DFactory(nullptr); }
    Object* NewTexture2DFromCode() override { return &m_Texture; }
    // Writes each call down as one line of text, for example "GET ... options 0 non-readable", so
    // a test can compare the whole sequence at once.
    bool LoadImageIntoTexture2D(Object&, const uint8_t* bytes, size_t length, int32_t options,
                                bool markNonReadable) override
    {
        calls.push_back((bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), length) : "no data") +
                        " options " + std::to_string(options) + (markNonReadable ? " non-readable" : ""));
        return true;
    }
    int32_t GetImageFormat(Object&) override { return format; }

    std::vector<std::string> calls;
    // Tests change this to see how the reported format affects the options a native passes.
    int32_t format = 5;

private:
    // Not owned; it must outlive the factory.
    Object& m_Texture;
};

class WWWNativesTest : public ResourceSceneDownloadNativesTest
{
protected:
    LoopbackHttpServer server;

    void SetUp() override
    {
        ResourceSceneDownloadNativesTest::SetUp();
        // The reply repeats the request as method, X- fields and body, separated by spaces. Other
        // headers are left out, so whatever the HTTP client adds itself does not disturb the
        // comparison. A GET without a body therefore ends in a space.
        server.Route("/echo", [](const LoopbackRequest& request) {
            std::string fields;
            for (const auto& [name, value] : request.fields)
            {
                if (name.rfind("X-", 0) == 0)
                    fields += name + "=" + value + ";";
            }
            return LoopbackResponse{200, "OK", {}, request.method + " " + fields + " " + request.body};
        });
    }

    // A started download in a new script object.
    Ptr Start(const std::vector<const char*>& headerTexts, const char* body = nullptr)
    {
        // Names and values alternate in one flat array, so an odd length leaves a last name
        // without a value.
        auto* headers = corvane::Array<corvane::String*>::New(static_cast<int64_t>(headerTexts.size()));
        for (size_t i = 0; i < headerTexts.size(); ++i)
            (*headers)[i] = Text(headerTexts[i]);
        // Stays null without a body, and that is what makes the request a GET.
        corvane::Array<uint8_t>* postData = nullptr;
        if (body != nullptr)
        {
            postData = corvane::Array<uint8_t>::New(static_cast<int64_t>(strlen(body)));
            // The closing NUL is not copied, so "a=1" posts three bytes.
            memcpy(&(*postData)[0], body, strlen(body));
        }
        Ptr www = NewHolder();
        // The arrays are cast because Call takes its parameter types from the arguments, and the
        // native expects ScriptingArrayPtr.
        Call<void>("KestrumEngine.WWW::InitWWW", www, Text(server.URL("/echo").c_str()),
                   reinterpret_cast<ScriptingArrayPtr>(postData), reinterpret_cast<ScriptingArrayPtr>(headers));
        // Waits by polling, as a script would; the deadline keeps a stuck download from hanging
        // the run.
        RunWithDeadline(20, "a script download", [&] {
            while (!Call<bool>("KestrumEngine.WWW::get_isDone", www))
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
        return www;
    }

    // An empty array has no element 0 whose address could be taken, so it is answered first.
    static std::string Bytes(Ptr www)
    {
        ScriptingArrayPtr bytes = Call<ScriptingArrayPtr>("KestrumEngine.WWW::get_bytes", www);
        const size_t length = ScriptingArrayLength(bytes);
        return length == 0 ? ""
                           : std::string(static_cast<const char*>(ScriptingArrayElementAddress8(bytes, 0)), length);
    }
};

TEST_F(WWWNativesTest, HeadersGoInPairsAndABodyMakesAPost)
{
    // Each request also carries the engine's version header, so it is part of every expected
    // reply.
    const std::string version = std::string("X-Kestrum-Version=") + kEngineVersionText + ";";
    // The replies list the fields in name order, which puts X-Good before the version header and
    // X-One after it. Names match without regard to case, so x-one overwrites the value of X-One.
    // A value with a line break would start a header line of its own, so that pair is dropped
    // while the next one is still sent.
    const struct
    {
        const char* name;
        std::vector<const char*> headers;
        const char* body;
        std::string received;
    } rows[] = {
        {"three elements send one header", {"X-One", "1", "X-Odd"}, nullptr, "GET " + version + "X-One=1; "},
        {"a later pair replaces the value", {"X-One", "1", "x-one", "2"}, nullptr, "GET " + version + "X-One=2; "},
        {"a line break refuses the pair",
         {"X-Bad", "1\r\nX-Injected: 1", "X-Good", "2"},
         nullptr,
         "GET X-Good=2;" + version + " "},
        {"post data", {}, "a=1", "POST " + version + " a=1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Ptr www = Start(row.headers, row.body);
        EXPECT_EQ(Bytes(www), row.received);
        // A null error string means the download succeeded.
        EXPECT_EQ(Call<ScriptingStringPtr>("KestrumEngine.WWW::get_error", www), nullptr);
        EXPECT_EQ(Utf8(Call<ScriptingStringPtr>("KestrumEngine.WWW::get_url", www)), server.URL("/echo"));
        EXPECT_NE(Utf8(Call<ScriptingStringPtr>("KestrumEngine.WWW::get_responseHeadersString", www))
                      .find("Status: HTTP/1.1 200 OK\r\n"),
                  std::string::npos);
        Call<void>("KestrumEngine.WWW::DestroyWWW", www, true);
    }
}

TEST_F(WWWNativesTest, ADisposedDownloadRaisesOnEveryRead)
{
    // The download has finished before it is destroyed, so the exceptions below come from its
    // disposal and not from a pending request.
    Ptr www = Start({});
    Call<void>("KestrumEngine.WWW::DestroyWWW", www, false);
    // Destroying twice must pass quietly; only reads raise afterwards.
    Call<void>("KestrumEngine.WWW::DestroyWWW", www, false);
    const std::string disposed = "NullReferenceException: WWW class has already been disposed.";
    EXPECT_EQ(RaisedBy([&] { Call<bool>("KestrumEngine.WWW::get_isDone", www); }), disposed);
    EXPECT_EQ(RaisedBy([&] { Call<ScriptingArrayPtr>("KestrumEngine.WWW::get_bytes", www); }), disposed);
    // A null script object gives the same message as a disposed one.
    EXPECT_EQ(RaisedBy([&] { Call<ScriptingStringPtr>("KestrumEngine.WWW::get_error", Ptr()); }), disposed);
}

TEST_F(WWWNativesTest, TexturesAreDecodedFromTheReceivedBytes)
{
    // Any engine object will do as the texture, since the factory only hands it back and never
    // reads it.
    Kestrum::GameObject& texture = MakeObject("Texture");
    RecordingTextureFactory factory(texture);
    Ptr www = Start({});
    // GetTexture takes its object from the factory and returns that object's wrapper; its flag
    // arrives as markNonReadable.
    EXPECT_EQ(Call<Ptr>("KestrumEngine.WWW::GetTexture", www, true), GetScriptingWrapper(&texture));
    // With format 11 reported, LoadImageIntoTexture passes options 2 and leaves the texture
    // readable.
    factory.format = 11;
    Call<void>("KestrumEngine.WWW::LoadImageIntoTexture", www, GetScriptingWrapper(&texture));
    // Read after both decodes, which also shows that the download still holds its data.
    const std::string bytes = Bytes(www);
    EXPECT_EQ(factory.calls, (std::vector<std::string>{bytes + " options 0 non-readable", bytes + " options 2"}));
    Call<void>("KestrumEngine.WWW::DestroyWWW", www, false);
}
}
