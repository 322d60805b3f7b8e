#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Holds a gameplay lock under its key while it is enabled. Holders with one key share one lock.
class GameplayLockHolder : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GameplayLockHolder, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    void OnDisable();

    static constexpr char kDefaultLockKey[] = "lockHolder";

    corvane::String* lockKey = nullptr;

private:
    corvane::String* Key();
};
