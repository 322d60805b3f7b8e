#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class PeriodicGrant;
class Selectable;
class Text;

// The periodic grant as the player sees it: the amount ready to collect, the time until the next
// period adds to it, and the collect button, live only while there is something to collect. The
// grant's period, amount and currency are the panel's own settings; its record is the progress's.
class PeriodicGrantPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PeriodicGrantPanel, KestrumEngine::CorvaneBehaviour)

public:
    // A panel that woke before the game session started catches up once it starts.
    void Start();
    void OnEnable();
    void Update();
    void Refresh();
    void Collect();

    static constexpr char kAmountKey[] = "grant.amount";
    static constexpr char kNextKey[] = "grant.next";

    corvane::String* currencyKey = nullptr;
    int32_t periodMinutes = 30;
    int32_t amountPerPeriod = 0;
    bool cumulative = true;
    ::Text* amountText = nullptr;
    ::Text* timeText = nullptr;
    Selectable* collectButton = nullptr;

private:
    PeriodicGrant* Grant();
    PeriodicGrant* grant = nullptr;
    float refreshTimer = 0.0f;
};
