#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

class PlayerListEntry;
class PictureCallback;

// Downloads of players' pictures into textures: requests for one address (ordinal equality) share
// one download whose texture goes to every requester, at most kMaxRunning run at once and the
// others start in the order asked. Only http and https addresses are fetched; an empty, other or
// failed address, or a download that is no image, gives no texture (null), always on a later
// frame. A callback that raises is logged and the others, and the next waiting download, go on.
class PictureDownloads : public corvane::Object
{
    CORVANE_CLASS(PictureDownloads, corvane::Object)
    using Callbacks = System::Collections::Generic::List<PictureCallback*>;

    static void Request(PlayerListEntry* entry, PictureCallback* callback);
    static void Reset();

    static constexpr int32_t kMaxRunning = 15;
    static constexpr char kFailedDownload[] = "A player's picture could not be downloaded: ";
    static constexpr char kNotFetched[] = "A player's picture address is not http or https and was not fetched: ";
    static constexpr char kNotAnImage[] = "A player's picture is no image: ";
    static constexpr char kCallbackFailed[] = "A player's picture could not be handed over";
    static constexpr char kAllDone[] = "All players' pictures are downloaded";

    // The callbacks of each running download by its address, and the waiting addresses in order.
    static inline System::Collections::Generic::Dictionary<corvane::String*, Callbacks*>* s_Callers = nullptr;
    static inline System::Collections::Generic::Dictionary<corvane::String*, Callbacks*>* s_WaitingCallers = nullptr;
    static inline System::Collections::Generic::List<corvane::String*>* s_Waiting = nullptr;
    static inline int32_t s_Running = 0;

    // Ends the download of the address, on the frame its callers hear the texture, just before.
    static void Finish(corvane::String* url, corvane::Object* texture);

private:
    static void Start(corvane::String* url, Callbacks* callbacks);
};
