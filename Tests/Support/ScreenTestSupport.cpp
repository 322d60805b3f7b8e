/*
 * Supports tests of scene-based screens without loading real scenes. A NotedSceneLoads stands in
 * as scene build list and loader: opening a screen only records the load, and the test then plays
 * the arrival by making a game object with a NotingScreen. Running a frame lets that screen start,
 * and its hooks, like the close callbacks of TaggedArgs, append lines to static lists that tests
 * compare. ScreenFixture ties these together and clears the static screen state on both sides of a
 * test, because those statics outlive each fixture.
 */
#include "Tests/Support/ScreenTestSupport.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/BackKey.h"
#include "Game/Views/Screens/UiCameraHolder.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace kestrum::test
{
// A raising SetArgs leaves no "args" note, since the raise comes first. Null is told apart from
// arguments of another type: with tag "a" a screen of scene "Shop" notes "Shop: args a", with
// plain ScreenArgs "Shop: args untagged", with null "Shop: args none".
void NotingScreen::SetArgs(ScreenArgs* args)
{
    if (raisesOnArgs)
        corvane::Raise(nullptr);
    auto* tagged = dynamic_cast<TaggedArgs*>(args);
    Note(args == nullptr ? "args none" : "args " + (tagged != nullptr ? tagged->tag->ToUtf8() : "untagged"));
}

// Reads sceneName, so the name must be set before the first hook runs; Arrive sets it right after
// adding the component.
void NotingScreen::Note(const std::string& what)
{
    s_Notes.push_back(sceneName->ToUtf8() + ": " + what);
}

// The arguments are the target of their own close callback, so a result is noted under their own
// tag. The method is looked up by name and parameter count: renaming OnClosedCallback or changing
// its parameters has to be matched here.
TaggedArgs* TaggedArgs::New(const char* tag)
{
    auto* args = static_cast<TaggedArgs*>(corvane::NewObject(corvane::ClassOf<TaggedArgs>()));
    args->tag = corvane::String::New(tag);
    args->onClosed = static_cast<ScreenClosedCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<ScreenClosedCallback>(), args,
                                       *corvane::ClassOf<TaggedArgs>().FindMethod("OnClosedCallback", 1)));
    return args;
}

void TaggedArgs::OnClosedCallback(bool result)
{
    s_Heard.push_back(tag->ToUtf8() + (result ? " true" : " false"));
}

// The previous list is read in the initializer, before the body installs this one; the other way
// round it would save itself.
NotedSceneLoads::NotedSceneLoads() : m_PreviousBuildList(GetSceneBuildList())
{
    SetSceneBuildList(this);
}

// Gives the old list back only if this one is still current, so a list installed later by a test
// is not overwritten.
NotedSceneLoads::~NotedSceneLoads()
{
    if (GetSceneBuildList() == this)
        SetSceneBuildList(m_PreviousBuildList);
    // The records of scenes whose screens never closed: still unloaded, so unloading frees them.
    if (RuntimeSceneManager* scenes = GetSceneManager())
    {
        for (const std::string& name : m_Loaded)
        {
            // Loops because several scenes may share a name after repeated loads; a name noted
            // twice finds nothing left the second time.
            while (Scene* scene = scenes->FindSceneByPathOrName(name.c_str()))
            {
                // A refused unload leaves the scene findable, and going on would find it again
                // without end.
                if (!scenes->UnloadScene(scene))
                    break;
            }
        }
    }
    // Drops the reference QueueSceneLoad took for each load.
    for (FinishedSceneLoad* load : m_Loads)
        load->Release();
}

// Only indices handed out by GetSceneIndex have a name; at() throws for the rest, although
// GetSceneCount reports the full capacity.
CoreString NotedSceneLoads::GetScenePath(int32_t buildIndex)
{
    return CoreString(m_Names.at(static_cast<size_t>(buildIndex)).c_str());
}

CoreString NotedSceneLoads::GetSceneDataFile(int32_t buildIndex)
{
    return CoreString(("level" + std::to_string(buildIndex)).c_str());
}

// Learns names as they are asked for, and an index never changes once given: "Shop" gets 0, "Map"
// 1, "Shop" again 0. With 1024 names known, a new one gets -1 while the known ones still resolve.
int32_t NotedSceneLoads::GetSceneIndex(const char* pathOrName)
{
    for (size_t i = 0; i < m_Names.size(); ++i)
    {
        if (m_Names[i] == pathOrName)
            return static_cast<int32_t>(i);
    }
    if (static_cast<int32_t>(m_Names.size()) == kCapacity)
        return -1;
    m_Names.emplace_back(pathOrName);
    return static_cast<int32_t>(m_Names.size() - 1);
}

// Retains the load for m_Loads, so it stays alive until the destructor releases it, whatever the
// caller does with its own reference. The path noted here is what LoadsOf and the destructor go
// by.
AsyncOperation* NotedSceneLoads::QueueSceneLoad(Scene& scene, const char*, SceneLoadMode, bool)
{
    auto* load = new FinishedSceneLoad;
    load->Retain();
    m_Loads.push_back(load);
    scene.SetLoadState(SceneLoadState::kNotLoaded);
    m_Loaded.emplace_back(scene.GetPath().c_str());
    return load;
}

int NotedSceneLoads::LoadsOf(const std::string& sceneName) const
{
    int loads = 0;
    for (const std::string& loaded : m_Loaded)
        loads += loaded == sceneName ? 1 : 0;
    return loads;
}

void ScreenFixture::SetUp()
{
    // The engine's first start in a process installs the player's own scene list over the one
    // the test made (the noted loads, or a test's own list): the test's list comes back.
    SceneBuildList* testList = GetSceneBuildList();
    // Saved alongside the list, so the loader the test had installed is current again after the
    // engine's start.
    SceneLoader* testLoader = GetSceneLoader();
    GameFixture::SetUp();
    SetSceneBuildList(testList);
    SetSceneLoader(testLoader);
    m_Input.emplace(kInputManagerSlot);
    ResetRegistry();
}

// Keeps the instance ID, not the pointer, so a host the test destroys itself is simply not found
// at tear-down.
KestrumEngine::GameObject* ScreenFixture::DestroyedAtTearDown(KestrumEngine::GameObject* host)
{
    m_Hosts.push_back(host->GetInstanceID());
    return host;
}

// Hosts go first, while the input manager and the engine still exist for whatever their
// destruction reaches; the base fixture comes last.
void ScreenFixture::TearDown()
{
    for (int32_t id : m_Hosts)
    {
        if (auto* gameObject = static_cast<Kestrum::GameObject*>(FindRegisteredObjectOnMainThread(id)))
            DestroyGameObjectHierarchy(*gameObject);
    }
    m_Hosts.clear();
    ResetRegistry();
    m_Input.reset();
    GameFixture::TearDown();
}

// Flags are cleared together with the pointers and the delegate, so none of them describes the
// state of an earlier test.
void ScreenFixture::ResetRegistry()
{
    ScreenLoader::entries = nullptr;
    ScreenLoader::pendingRequests = nullptr;
    ScreenLoader::openScreens = nullptr;
    ScreenLoader::subscribed = false;
    SessionClock::LateTicked = nullptr;
    BackKey::listening = false;
    UiCameraHolder::instance = nullptr;
    NotingScreen::s_Notes.clear();
    TaggedArgs::s_Heard.clear();
}

// The delegate is null while nothing has subscribed. The tick passes a fixed 0.25, whatever time
// the loop counted, so four frames pass 1.0 in total.
void ScreenFixture::Frame()
{
    m_Loop->RunFrame();
    if (SessionClock::LateTicked != nullptr)
        SessionClock::LateTicked->Invoke(0.25f);
}

NotingScreen* ScreenFixture::Arrive(const char* sceneName, bool keepSceneLoaded, bool refuses)
{
    auto* screen = KestrumEngine::GameObject::New(corvane::String::New(sceneName))->AddComponent<NotingScreen>();
    screen->sceneName = corvane::String::New(sceneName);
    screen->keepSceneLoaded = keepSceneLoaded;
    screen->refuses = refuses;
    screen->unloadUnusedAssets = false;
    return screen;
}

// The order is that of a real load: the request is made first, then the screen arrives to meet it,
// then the frame starts it.
NotingScreen* ScreenFixture::OpenAndArrive(const char* sceneName, ScreenArgs* args, bool keepSceneLoaded, bool refuses)
{
    ScreenLoader::Open(corvane::String::New(sceneName), args);
    NotingScreen* screen = Arrive(sceneName, keepSceneLoaded, refuses);
    Frame();
    return screen;
}

// The cast is unchecked, so it relies on every open screen being a SceneScreen.
std::vector<std::string> ScreenFixture::OpenNames()
{
    std::vector<std::string> names;
    for (KestrumEngine::CorvaneBehaviour* screen : *ScreenLoader::get_OpenScreens())
        names.push_back(static_cast<SceneScreen*>(screen)->get_SceneName()->ToUtf8());
    return names;
}
}

// Makes fields and methods known to the script runtime by name; TaggedArgs::New finds
// OnClosedCallback through its entry in the second definition. Note is left out, as only C++ calls
// it.
CORVANE_DEFINE_CLASS(kestrum::test::NotingScreen, GameAssembly, "Tests", "NotingScreen", corvane::kClassPublic,
                     CORVANE_FIELD(sceneName, corvane::kFieldPublic), CORVANE_FIELD(refuses, corvane::kFieldPublic),
                     CORVANE_FIELD(keepsOwnCamera, corvane::kFieldPublic),
                     CORVANE_FIELD(raisesOnArgs, corvane::kFieldPublic), CORVANE_METHOD(get_SceneName),
                     CORVANE_METHOD(CanClose), CORVANE_METHOD(KeepsOwnCamera), CORVANE_METHOD(OnShown),
                     CORVANE_METHOD(SetArgs), CORVANE_METHOD(OnClose), CORVANE_METHOD(OnClosed))
CORVANE_DEFINE_CLASS(kestrum::test::TaggedArgs, GameAssembly, "Tests", "TaggedArgs", corvane::kClassPublic,
                     CORVANE_FIELD(tag, corvane::kFieldPublic), CORVANE_METHOD(OnClosedCallback))
