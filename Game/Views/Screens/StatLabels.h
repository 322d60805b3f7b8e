#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;
namespace KestrumEngine::UI
{
class Image;
}

// A localized label and one value of the running game's progress beside it, written when the
// label refreshes (at start, or when a caller asks); nothing is kept between refreshes.
class ProgressValueLabel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ProgressValueLabel, KestrumEngine::CorvaneBehaviour)

public:
    void Start() { Refresh(); }
    // The label's localized text, then the value's.
    void Refresh();
    virtual corvane::String* GetValueText() = 0;

    Text* labelText = nullptr;
    corvane::String* labelKey = nullptr;
    Text* valueText = nullptr;
};

// A stat of the player: its bonus above 1 as a percentage, or the stat as a multiplier.
class StatValueLabel : public ProgressValueLabel
{
    CORVANE_CLASS(StatValueLabel, ProgressValueLabel)

public:
    corvane::String* GetValueText() override { return FormatValue(GetValue()); }
    // The stat's base value.
    virtual float GetValue();
    corvane::String* FormatValue(float value);

    int32_t statId = 0;
    bool asPercent = false;
    bool plainPercent = false;
};

// The value of one of the player's stat entries.
class StatEntryLabel : public StatValueLabel
{
    CORVANE_CLASS(StatEntryLabel, StatValueLabel)

public:
    float GetValue() override;

    int32_t entryId = 0;
};

// A named value of the progress (0 when it has none).
class NamedValueLabel : public ProgressValueLabel
{
    CORVANE_CLASS(NamedValueLabel, ProgressValueLabel)

public:
    corvane::String* GetValueText() override;

    corvane::String* valueKey = nullptr;
};

// The highest stage reached.
class StageNumberLabel : public ProgressValueLabel
{
    CORVANE_CLASS(StageNumberLabel, ProgressValueLabel)

public:
    corvane::String* GetValueText() override;
};

// One figure of the player's progress chosen by its kind (stages, counts, play time, damage, coins
// earned ...), written into a localized format; the coin kinds also show their coin's icon.
class ProgressSummaryLabel : public ProgressValueLabel
{
    CORVANE_CLASS(ProgressSummaryLabel, ProgressValueLabel)

public:
    corvane::String* GetValueText() override;
    // The figure of the kind as text; null for a kind without one.
    corvane::String* ValueOfKind();

    // The format when no format key is set.
    static constexpr char kDefaultFormat[] = "{0}";
    static constexpr char kShortFormat[] = "0.##";

    int32_t kind = 0;
    corvane::String* formatKey = nullptr;
    KestrumEngine::UI::Image* coinIcon = nullptr;
};
