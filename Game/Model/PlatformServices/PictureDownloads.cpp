/*
 * Turns picture addresses into textures through coroutines, sharing one transfer among requests
 * that name the same address. Request joins an existing callback list, starts a download or queues
 * the address. DownloadPicture fetches, checks and loads the bytes, calls Finish, hands the
 * texture to the callbacks and then starts the next waiting address itself. The static collections
 * and the running count form one state and change together: an address is in s_Callers while it
 * runs, and in both s_WaitingCallers and s_Waiting while it waits.
 */
#include "Game/Model/PlatformServices/PictureDownloads.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Networking/WWW.h"
#include "ScriptAPI/Textures/Texture2D.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
bool IsWebPictureAddress(corvane::String* url)
{
    std::string text = url != nullptr ? url->ToUtf8() : std::string();
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

// PNG or JPEG data by its first bytes: the engine's image loading answers other data with a
// placeholder picture, which is no player's picture.
bool HoldsPictureData(corvane::Array<uint8_t>* bytes)
{
    static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (bytes == nullptr)
        return false;
    const size_t length = bytes->GetLength();
    // The length is tested before the bytes are compared, so a short array is not read past its
    // end; the JPEG test below does the same with its three bytes.
    if (length >= sizeof kPng && std::equal(kPng, kPng + sizeof kPng, bytes->Data()))
        return true;
    return length >= 3 && (*bytes)[0] == 0xff && (*bytes)[1] == 0xd8 && (*bytes)[2] == 0xff;
}

// Logs the text followed by what RedactUrl returns for the address, not the address itself. The
// texts passed in end with a colon and a space for that reason.
void PictureWarning(const char* text, corvane::String* url)
{
    GameLog::Warning(corvane::String::Concat(corvane::String::New(text), BackendClient::RedactUrl(url)));
}

corvane::Enumerator DownloadPicture(corvane::String* url, PictureDownloads::Callbacks* callbacks)
{
    KestrumEngine::Texture2D* texture = nullptr;
    if (!corvane::String::IsNullOrEmpty(url))
    {
        if (!IsWebPictureAddress(url))
            PictureWarning(PictureDownloads::kNotFetched, url);
        else
        {
            KestrumEngine::WWW* request = KestrumEngine::WWW::New(url);
            // Polls once a frame; a request that is already done skips the loop without yielding.
            while (!request->get_isDone())
                co_yield nullptr;
            if (!corvane::String::IsNullOrEmpty(request->get_error()))
                PictureWarning(PictureDownloads::kFailedDownload, url);
            else
            {
                corvane::Array<uint8_t>* bytes = request->get_bytes();
                texture = HoldsPictureData(bytes) ? KestrumEngine::Texture2D::New(1, 1, 3, false) : nullptr;
                // Two failures meet here: data without a known signature, for which no texture was
                // made, and a texture whose LoadImage failed.
                if (texture == nullptr || !texture->LoadImage(bytes))
                {
                    PictureWarning(PictureDownloads::kNotAnImage, url);
                    // The failed texture reaches no caller, so it is destroyed here, and clearing
                    // the pointer makes the callers receive null instead of a destroyed object.
                    if (texture != nullptr)
                        KestrumEngine::Object::Destroy(texture);
                    texture = nullptr;
                }
            }
            request->Dispose();
        }
    }
    // Callers hear the picture on a later frame, and until then the download stays among the
    // running ones: a request made meanwhile (also one made in the same frame as the first, when
    // the transfer was done before the first step ended) shares it instead of fetching again. It
    // leaves them before the callers hear it, so that a caller asking again gets a fresh download.
    co_yield KestrumEngine::WaitForSeconds::New(0.0f);
    PictureDownloads::Finish(url, nullptr);
    // The list has left s_Callers by now, so a callback that requests the same address gets a new
    // list and does not lengthen this one.
    for (int32_t i = 0; i < callbacks->get_Count(); ++i)
    {
        try
        {
            if (PictureCallback* callback = callbacks->get_Item(i))
                callback->Invoke(texture);
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            GameLog::LogException(corvane::String::New(PictureDownloads::kCallbackFailed), thrown.GetException());
        }
    }
    // Finish has freed a slot, but a callback may have taken it through Request. With 15 running,
    // Finish leaves 14 and the oldest waiting address starts; if a callback already started
    // another download, the count is 15 again and the queue waits for a later finish.
    if (PictureDownloads::s_Waiting->get_Count() > 0 && PictureDownloads::s_Running < PictureDownloads::kMaxRunning)
    {
        corvane::String* next = PictureDownloads::s_Waiting->get_Item(0);
        PictureDownloads::s_Waiting->RemoveAt(0);
        PictureDownloads::Callbacks* waiting = nullptr;
        // The whole list moves over, so callers who joined while the address was waiting hear the
        // result too.
        PictureDownloads::s_WaitingCallers->TryGetValue(next, &waiting);
        PictureDownloads::s_WaitingCallers->Remove(next);
        ++PictureDownloads::s_Running;
        PictureDownloads::s_Callers->Add(next, waiting);
        Coroutines::Start(DownloadPicture(next, waiting));
    }
    else if (PictureDownloads::s_Waiting->get_Count() == 0 && PictureDownloads::s_Running == 0)
        GameLog::Info(corvane::String::New(PictureDownloads::kAllDone));
}
}

void PictureDownloads::Request(PlayerListEntry* entry, PictureCallback* callback)
{
    // Reset creates the collections together, so testing one of them is enough.
    if (s_Callers == nullptr)
        Reset();
    corvane::String* url = corvane::Required(entry).PictureUrl;
    // Null becomes the empty string so that it can serve as a dictionary key; such requests share
    // one entry and get a null texture.
    if (url == nullptr)
        url = corvane::String::Empty();
    Callbacks* callbacks = nullptr;
    if (s_Callers->TryGetValue(url, &callbacks) || s_WaitingCallers->TryGetValue(url, &callbacks))
    {
        callbacks->Add(callback);
        return;
    }
    callbacks = Callbacks::New();
    callbacks->Add(callback);
    if (s_Running < kMaxRunning)
        Start(url, callbacks);
    else
    {
        s_WaitingCallers->Add(url, callbacks);
        s_Waiting->Add(url);
    }
}

void PictureDownloads::Start(corvane::String* url, Callbacks* callbacks)
{
    // The count and the entry are set before the coroutine starts, so whatever its first step
    // triggers already finds the download registered.
    ++s_Running;
    s_Callers->Add(url, callbacks);
    Coroutines::Start(DownloadPicture(url, callbacks));
}

void PictureDownloads::Finish(corvane::String* url, corvane::Object*)
{
    // The count drops only when an entry was really removed, so a second call for the same address
    // does not lower it twice.
    if (s_Callers != nullptr && s_Callers->Remove(url))
        --s_Running;
}

// Forgets the bookkeeping but does not stop running coroutines; each holds its own callback list
// and still calls it.
void PictureDownloads::Reset()
{
    s_Callers = System::Collections::Generic::Dictionary<corvane::String*, Callbacks*>::New();
    s_WaitingCallers = System::Collections::Generic::Dictionary<corvane::String*, Callbacks*>::New();
    s_Waiting = System::Collections::Generic::List<corvane::String*>::New();
    s_Running = 0;
}

CORVANE_DEFINE_CLASS(PictureDownloads, GameAssembly, "", "PictureDownloads",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_Callers, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_WaitingCallers, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Waiting, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Running, corvane::kFieldPrivate), CORVANE_METHOD(Request),
                     CORVANE_METHOD(Finish), CORVANE_METHOD(Reset))
