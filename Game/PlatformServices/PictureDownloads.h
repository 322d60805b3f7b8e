#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

class PlayerListEntry;
class PictureCallback;

// Downloads of players' pictures: one download per address however many ask for it, at most
// kMaxRunning at once, the others started in the order asked.
class PictureDownloads : public corvane::Object
{
    CORVANE_CLASS(PictureDownloads, corvane::Object)

    // The callback hears the loaded texture (null when the download failed, which is logged).
    static void Request(PlayerListEntry* entry, PictureCallback* callback);
    // Called when a download ended: its callers are told, the next waiting download starts.
    static void Finish(corvane::String* url, corvane::Object* texture);
    static void Reset();

    static constexpr int32_t kMaxRunning = 4;
    static constexpr char kFailedDownload[] = "A player's picture could not be downloaded: ";

    static inline System::Collections::Generic::Dictionary<corvane::String*, PictureCallback*>* s_Callers = nullptr;
    static inline System::Collections::Generic::List<corvane::String*>* s_Waiting = nullptr;
    static inline int32_t s_Running = 0;

private:
    static void Start(corvane::String* url);
};
