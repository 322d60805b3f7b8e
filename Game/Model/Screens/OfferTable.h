#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// One offer the game may show after the welcome-back screen: a collection item card (kind 1) or a
// prefab (kind 2), with its priority (lower wins), its cool-down between two showings and an
// optional limit on how often it is shown.
class OfferEntry : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(OfferEntry, KestrumEngine::ScriptableObject)

    static constexpr int32_t kCollectionItem = 1;
    static constexpr int32_t kPrefab = 2;
    static constexpr int32_t kDefaultCooldownMinutes = 60;

    // Plain offers are always allowed.
    virtual bool IsAvailable() { return true; }

    int32_t priority = 0;
    corvane::String* id = nullptr;
    int32_t kind = 0;
    int32_t cooldownMinutes = kDefaultCooldownMinutes;
    bool hasMaxCount = false;
    int32_t maxCount = 0;
    // For kind 2 the prefab. Kind 1 names its collection item by contentId (may be empty): a stored
    // reference field cannot hold a text, so the item's id has a field of its own.
    KestrumEngine::Object* content = nullptr;
    corvane::String* contentId = nullptr;
    // Handed to the collection item's card.
    corvane::Object* contentData = nullptr;
};

// An offer allowed only while its condition holds: 1, a player who bought something and went past
// stage 20; 2, a player at stage 56 or beyond without the companion application; any other
// value, always.
class ConditionalOfferEntry : public OfferEntry
{
    CORVANE_CLASS(ConditionalOfferEntry, OfferEntry)

    bool IsAvailable() override;

    static constexpr int32_t kPurchasedPastStage = 1;
    static constexpr int32_t kPurchaseStageFloor = 20;
    static constexpr int32_t kWithoutCompanion = 2;
    static constexpr int32_t kCompanionStage = 56;
    static constexpr char kCompanionLink[] = "kestrum-companion://";

    int32_t condition = 0;
};

// The design table of the offers, a resource of its own.
class OfferTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(OfferTable, KestrumEngine::ScriptableObject)

    static constexpr char kResourcePath[] = "OfferTable";
    // The table in the resources; null when there is none.
    static OfferTable* Load();

    corvane::Array<OfferEntry*>* entries = nullptr;
};
