#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace corvane
{
class String;
}

class BuiltNotification;
class NotificationBuilder;
class NotificationDefinitionSet;

// The platform side of local notifications. This build has none: the base sends and cancels
// nothing and knows no time.
class NotificationBackend : public corvane::Object
{
    CORVANE_CLASS(NotificationBackend, corvane::Object)

public:
    static NotificationBackend* New();
    virtual void Send(BuiltNotification* notification);
    virtual void Cancel(int32_t id);
    virtual void CancelAll();
    virtual int64_t GetTimeValue();
};

// Local notifications as data: the definitions asset, builders from it, and the platform calls.
class NotificationService : public corvane::Object
{
    CORVANE_CLASS(NotificationService, corvane::Object)

public:
    static constexpr char kDefinitionsPath[] = "Notifications/NotificationDefinitions";
    static constexpr char kLoadingLine[] = "Loading local notification definitions";

    // Once, on first use: the definitions asset (null when the resource is missing).
    static void LoadDefinitions();
    // The first definition of the name (ordinal), as a builder; null when none has it.
    static NotificationBuilder* FindByName(corvane::String* name);
    static NotificationBuilder* BuildFromIndex(int32_t index);
    static void Send(BuiltNotification* notification);
    static void Cancel(int32_t id);
    static void CancelAll();
    // Minus one in this build.
    static int64_t GetTimeValue();

    static NotificationDefinitionSet* get_Definitions();
    // For a host that knows its platform, and for tests.
    static void SetBackend(NotificationBackend* backend);
    // Replaces the loaded definitions (null: load again on next use).
    static void SetDefinitions(NotificationDefinitionSet* definitions);

private:
    static NotificationBackend* Backend();

    static inline NotificationDefinitionSet* definitionSet = nullptr;
    static inline bool definitionsLoaded = false;
    static inline NotificationBackend* backend = nullptr;
};

// Notification ids remembered across runs in one preference text ("4;7;"), to cancel them later.
class NotificationIdStore : public corvane::Object
{
    CORVANE_CLASS(NotificationIdStore, corvane::Object)

public:
    static constexpr char kIdsKey[] = "LocalNotificationIds";
    static constexpr char kBadPieceError[] = "Skipping stored notification ids that are not numbers: ";

    static void RememberId(int32_t id);
    // Cancels every remembered id through the service and deletes the key, also when the text
    // holds pieces that are not numbers (skipped, one error line).
    static void CancelRemembered();
};
