/*
 * Shares picture downloads between callers and limits how many run together. Request files the
 * callback under the picture's address in s_Callers, then starts the download or queues the
 * address in s_Waiting. DownloadPicture waits for the web request and hands its texture to Finish,
 * which frees the slot, starts the next address and calls the callbacks. An address stays in
 * s_Callers while it is queued or running.
 */
#include "Game/PlatformServices/PictureDownloads.h"

#include "Game/Backend/BackendClient.h"
#include "Game/Backend/PlayerLists.h"
#include "Game/GameAssembly.h"
#include "Game/Services/CoroutineRunner.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Networking/WWW.h"
#include "ScriptAPI/Textures/Texture2D.h"

namespace
{
corvane::Enumerator DownloadPicture(corvane::String* url)
{
    KestrumEngine::WWW* request = KestrumEngine::WWW::New(url);
    co_yield request;
    corvane::String* error = request->get_error();
    KestrumEngine::Texture2D* texture = nullptr;
    // The texture is read only when there is no error; otherwise it stays null, which is how
    // callers learn of the failure.
    if (corvane::String::IsNullOrEmpty(error))
        texture = request->get_texture();
    else
        GameLog::Warning(corvane::String::Concat(corvane::String::New(PictureDownloads::kFailedDownload),
                                                 BackendClient::RedactUrl(url)));
    request->Dispose();
    PictureDownloads::Finish(url, texture);
}
}

void PictureDownloads::Request(PlayerListEntry* entry, PictureCallback* callback)
{
    // The dictionary, the queue and the counter are set up together, so a null dictionary means
    // none is ready.
    if (s_Callers == nullptr)
        Reset();
    corvane::String* url = entry->PictureUrl;
    PictureCallback* waiting = nullptr;
    // An address already queued or running gains another callback and no second download.
    if (s_Callers->TryGetValue(url, &waiting))
    {
        s_Callers->set_Item(url, static_cast<PictureCallback*>(System::MulticastDelegate::Combine(waiting, callback)));
        return;
    }
    s_Callers->Add(url, callback);
    // With four running, a fifth address is queued and s_Running stays at 4.
    if (s_Running < kMaxRunning)
        Start(url);
    else
        s_Waiting->Add(url);
}

void PictureDownloads::Start(corvane::String* url)
{
    ++s_Running;
    CoroutineRunner::Start(DownloadPicture(url));
}

void PictureDownloads::Finish(corvane::String* url, corvane::Object* texture)
{
    --s_Running;
    PictureCallback* callers = nullptr;
    // Removed before the callbacks run, so one that requests the same address again begins a new
    // download.
    if (s_Callers->TryGetValue(url, &callers))
        s_Callers->Remove(url);
    if (s_Waiting->get_Count() > 0)
    {
        corvane::String* next = s_Waiting->get_Item(0);
        s_Waiting->RemoveAt(0);
        Start(next);
    }
    if (callers != nullptr)
        callers->Invoke(static_cast<KestrumEngine::Texture2D*>(texture));
}

void PictureDownloads::Reset()
{
    s_Callers = System::Collections::Generic::Dictionary<corvane::String*, PictureCallback*>::New();
    s_Waiting = System::Collections::Generic::List<corvane::String*>::New();
    s_Running = 0;
}

CORVANE_DEFINE_CLASS(PictureDownloads, GameAssembly, "", "PictureDownloads",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_Callers, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Waiting, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Running, corvane::kFieldPrivate), CORVANE_METHOD(Request),
                     CORVANE_METHOD(Finish), CORVANE_METHOD(Reset))
