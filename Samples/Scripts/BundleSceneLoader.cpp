/*
 * Runs as a small state machine, one step per Update: wait for the current download, start the
 * next one, or open the scene. The state is kept in download and next, and at most one request is
 * held at a time. Each finished step returns, so the following one begins on a later call.
 */
#include "Samples/Scripts/BundleSceneLoader.h"

#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Networking/WWW.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"

#include <string>

namespace Showcase
{
namespace
{
void Log(const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New(("BundleSceneLoader: " + line).c_str()));
}
}

void BundleSceneLoader::Update()
{
    // A null list counts as empty, which leads straight to the scene check.
    const int32_t count = bundles != nullptr ? static_cast<int32_t>(bundles->GetLength()) : 0;
    if (download != nullptr)
    {
        if (!download->get_isDone())
            return;
        const std::string name = (*bundles)[next]->ToUtf8();
        corvane::String* error = download->get_error();
        Log(error == nullptr || error->GetLength() == 0 ? "loaded " + name : name + " failed: " + error->ToUtf8());
        // Name and error are read before the request is disposed of and next moves on. It moves on
        // after a failure too, so the remaining bundles are still tried: with two bundles next
        // goes 0, 1, 2, and 2 < 2 ends the downloads.
        download->Dispose();
        download = nullptr;
        ++next;
        return;
    }
    if (next < count)
    {
        const std::string url = "file://" + KestrumEngine::Application::get_streamingAssetsPath()->ToUtf8() + "/" +
                                (*bundles)[next]->ToUtf8();
        download = KestrumEngine::WWW::New(corvane::String::New(url.c_str()));
        return;
    }
    // The last bundle is registered a frame or two after its download is done.
    if (opened || sceneName == nullptr || !KestrumEngine::Application::CanStreamedLevelBeLoaded(sceneName))
        return;
    // Set before the load is requested, so an Update that still runs afterwards does not ask for
    // the scene again.
    opened = true;
    Log("opened " + sceneName->ToUtf8());
    KestrumEngine::SceneManagement::SceneManager::LoadScene(sceneName);
}
}

CORVANE_DEFINE_CLASS(Showcase::BundleSceneLoader, SamplesAssembly, "Showcase", "BundleSceneLoader",
                     corvane::kClassPublic, CORVANE_FIELD(bundles, corvane::kFieldPublic),
                     CORVANE_FIELD(sceneName, corvane::kFieldPublic), CORVANE_FIELD(next, corvane::kFieldPrivate),
                     CORVANE_FIELD(download, corvane::kFieldPrivate), CORVANE_FIELD(opened, corvane::kFieldPrivate),
                     CORVANE_METHOD(Update))
