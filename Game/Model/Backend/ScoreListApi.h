#pragma once

#include "Game/Model/Backend/BackendResponse.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"

// One scored entry of a list: its name, a second text, the value and the position.
class ScoreEntry : public corvane::Object
{
    CORVANE_CLASS(ScoreEntry, corvane::Object)

    corvane::String* Name = nullptr;
    corvane::String* SecondText = nullptr;
    double Value = 0.0;
    int32_t Position = 0;
};

// Takes (the entries, the backend's answer).
class ScoreListCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(ScoreListCallback, System::MulticastDelegate)
    void Invoke(System::Collections::Generic::List<ScoreEntry*>* entries, BackendResponse* response);
};

// Takes (the position, 0 when the answer gives none; the backend's answer).
class ScorePositionCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(ScorePositionCallback, System::MulticastDelegate)
    void Invoke(int32_t position, BackendResponse* response);
};

// A list of scored entries and one position in it, for the signed-in account; only its own
// diagnostic routine asks for them.
class ScoreListApi : public corvane::Object
{
    CORVANE_CLASS(ScoreListApi, corvane::Object)

    static void GetEntries(corvane::String* listName, int32_t first, int32_t second, ScoreListCallback* callback);
    static void GetPosition(corvane::String* listName, ScorePositionCallback* callback);
    static ScoreEntry* ParseEntry(corvane::Object* value);
    // Logs the entries 0 to 1000 of the diagnostic list and the account's position in it.
    static void RunDiagnostic();
    static void LogEntries(System::Collections::Generic::List<ScoreEntry*>* entries, BackendResponse* response);
    static void LogPosition(int32_t position, BackendResponse* response);

    static constexpr char kScorePath[] = "scores/";
    static constexpr char kRangePiece[] = "/range/";
    static constexpr char kRangeSeparator[] = "/";
    static constexpr char kPositionPiece[] = "/position";
    static constexpr char kEntriesKey[] = "entries";
    static constexpr char kPositionKey[] = "position";
    static constexpr char kNameKey[] = "name";
    static constexpr char kSecondTextKey[] = "country";
    static constexpr char kValueKey[] = "score";
    static constexpr char kDiagnosticList[] = "weekly";
    static constexpr char kOpeningLine[] = "Score list:";
    static constexpr char kEntrySeparator[] = ". ";
    static constexpr char kValueSeparator[] = ": ";
    static constexpr char kClosingLine[] = "End of the score list";
    static constexpr char kPositionLine[] = "Score list position: ";

    static inline ScoreListCallback* s_LogEntries = nullptr;
    static inline ScorePositionCallback* s_LogPosition = nullptr;
};

// One score request waiting for its answer.
class ScoreListRequest : public corvane::Object
{
    CORVANE_CLASS(ScoreListRequest, corvane::Object)

    void OnEntries(BackendResponse* response);
    void OnPosition(BackendResponse* response);

    ScoreListCallback* entriesCallback = nullptr;
    ScorePositionCallback* positionCallback = nullptr;
};
