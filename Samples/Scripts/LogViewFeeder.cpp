/*
 * One behaviour seeds the random generator in Awake; the other builds a list of test lines in
 * Start and hands it to a log view. The lines mix plain, warning, error, overlong and multi-line
 * entries by index.
 */
#include "Samples/Scripts/LogViewFeeder.h"

#include "Game/Base/Services/GameLog.h"
#include "Game/Views/Scenes/Views/LogView.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/UI/RectTransform.h"

#include <string>

namespace Showcase
{
void SeededRandom::Awake()
{
    KestrumEngine::Random::set_seed(seed);
}

void LogViewFeeder::Start()
{
    if (!KestrumEngine::Object::op_Implicit(view))
        return;
    auto* lines = LogView::Lines::New();
    for (int32_t i = 0; i < lineCount; ++i)
    {
        std::string line;
        if (i % 7 == 6)
            line = std::string(GameLog::kErrorPrefix) + "line " + std::to_string(i) + " could not be saved";
        else if (i % 4 == 3)
            line = std::string(GameLog::kWarningPrefix) + "line " + std::to_string(i) + " is late";
        else if (i == 4)
            line = "line 4 goes on " + std::string(1500, '.');
        else if (i == 5)
            line = "line 5 was\nbroken in\nthree";
        else
            line = "line " + std::to_string(i);
        lines->Add(corvane::String::New(line.c_str()));
    }
    view->set_Lines(lines);
    // Rows become a distance: 3 rows of height 20 give 60.
    if (KestrumEngine::Object::op_Implicit(view->content))
        view->content->set_anchoredPosition(KestrumEngine::Vector2(0, scrollRows * view->get_RowHeight()));
}
}

CORVANE_DEFINE_CLASS(Showcase::SeededRandom, SamplesAssembly, "Showcase", "SeededRandom", corvane::kClassPublic,
                     CORVANE_FIELD(seed, corvane::kFieldPublic), CORVANE_METHOD(Awake))
CORVANE_DEFINE_CLASS(Showcase::LogViewFeeder, SamplesAssembly, "Showcase", "LogViewFeeder", corvane::kClassPublic,
                     CORVANE_FIELD(view, corvane::kFieldPublic), CORVANE_FIELD(lineCount, corvane::kFieldPublic),
                     CORVANE_FIELD(scrollRows, corvane::kFieldPublic), CORVANE_METHOD(Start))
