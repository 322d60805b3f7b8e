#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class LogView;

namespace Showcase
{
// Seeds the script random generator on awake, so that a sample's random placement repeats itself.
class SeededRandom : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SeededRandom, KestrumEngine::CorvaneBehaviour)

    void Awake();

    int32_t seed = 1;
};

// Hands a log view its lines at start: lineCount numbered lines, every fourth a warning and every
// seventh an error, one far too long and one with line breaks; the view's content is scrolled down
// by scrollRows rows.
class LogViewFeeder : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LogViewFeeder, KestrumEngine::CorvaneBehaviour)

    void Start();

    LogView* view = nullptr;
    int32_t lineCount = 40;
    int32_t scrollRows = 0;
};
}
