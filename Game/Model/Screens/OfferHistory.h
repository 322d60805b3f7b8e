#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

class OfferEntry;
class OfferTable;

// How often one offer was shown, and when last. The offer's id travels with it in storage, where
// the usages are one list.
class OfferUsage : public corvane::Object
{
    CORVANE_CLASS(OfferUsage, corvane::Object)

    static OfferUsage* New(corvane::String* id);
    static auto PersistedFields()
    {
        return std::tuple{Persist("id", &OfferUsage::id), Persist("count", &OfferUsage::count),
                          Persist("lastShown", &OfferUsage::lastShown)};
    }

    corvane::String* id = nullptr;
    int32_t count = 0;
    System::DateTime lastShown{};
};

// Which offers were shown how often and when: after the welcome-back screen closes it picks one
// allowed offer of the offer table (past its cool-down, under its limit, of the best priority, at
// random among equals) and opens the reveal screen with it.
class OfferHistory : public FeatureModel
{
    CORVANE_CLASS(OfferHistory, FeatureModel)

public:
    using Usage = System::Collections::Generic::Dictionary<corvane::String*, OfferUsage*>;
    using UsageList = System::Collections::Generic::List<OfferUsage*>;
    using Candidates = System::Collections::Generic::List<OfferEntry*>;

    static OfferHistory* New(KeyValueStore* store, bool passive);

    void Write() override;
    void Load() override;
    void Delete() override;
    void Initialise() override;
    void Release() override;

    // Null when no offer is allowed now.
    OfferEntry* PickOffer();
    // Opens the reveal screen with the picked offer and counts the showing; without an offer,
    // nothing happens.
    void ShowRandomOffer();
    // Null for an offer never shown.
    OfferUsage* GetUsage(corvane::String* id);
    Usage* get_Usage() { return usage; }
    OfferTable* get_Table() { return table; }
    void set_Table(OfferTable* value) { table = value; }

    static constexpr char kStoreKey[] = "offerHistory";

    Usage* usage = nullptr;
    OfferTable* table = nullptr;
    System::MulticastDelegate* closedHandler = nullptr;

private:
    void Clear();
    bool IsCandidate(OfferEntry* entry);
};
