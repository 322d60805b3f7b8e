#pragma once

#include "Game/Model/Screens/Reward.h"
#include "Platform/Corvane/Array.h"

class HeroDefinition;
class HeroReward;

// A granted hero reward and the flag the grant was made with.
class HeroRewardGrant : public corvane::Object
{
    CORVANE_CLASS(HeroRewardGrant, corvane::Object)

    static HeroRewardGrant* New(HeroReward* reward, bool flag);

    HeroReward* reward = nullptr;
    bool flag = false;
};

// Takes (the grant).
class HeroRewardGranted : public System::MulticastDelegate
{
    CORVANE_CLASS(HeroRewardGranted, System::MulticastDelegate)
    void Invoke(HeroRewardGrant* grant);
};

// A reward that gives the player a hero: granting it unlocks the hero without payment and
// announces the grant, which the game answers by showing the hero unlock screen.
class HeroReward : public Reward
{
    CORVANE_CLASS(HeroReward, Reward)

    // The hero the unlock screen presents in its own way.
    static constexpr char kSpecialHeroId[] = "Tobin";

    static HeroReward* New(HeroDefinition* definition);

    HeroDefinition* get_Definition() { return definition; }
    void set_Definition(HeroDefinition* value) { definition = value; }
    bool get_IsNew() { return isNew; }
    void set_IsNew(bool value) { isNew = value; }

    // Unlocks a live definition's hero for free through the running roster; isNew tells whether
    // the player never owned the hero, before any reset either. Granted is raised in every case.
    void Grant(bool flag);
    // False for a definition that is not alive.
    bool IsSpecialHero();
    // Shows the reward's notice on the notice display unless gameplay content is on screen: the
    // two notice texts alternate by the hero's catalogue position (the first for a definition
    // that is not alive or not in the catalogue).
    void ShowNotice();
    // The notice key of a catalogue position.
    static corvane::String* NoticeKeyAt(int32_t position);

    static constexpr char kFirstNoticeKey[] = "HeroReward.Notice";
    static constexpr char kSecondNoticeKey[] = "HeroReward.NoticeAlternate";

    int32_t get_FirstNumber() override { return 6; }
    int32_t get_SecondNumber() override { return 15; }
    bool get_FirstFlag() override { return true; }
    int32_t get_ThirdNumber() override { return 0; }
    bool get_SecondFlag() override { return true; }

    static inline HeroRewardGranted* Granted = nullptr;
    static inline corvane::Array<corvane::String*>* noticeKeys = nullptr;

    HeroDefinition* definition = nullptr;
    bool isNew = true;

private:
    static void InitializeClass();
    // The definition's position in the running catalogue, 0 when it is not there.
    int32_t CataloguePosition();
};
