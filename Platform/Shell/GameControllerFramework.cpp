/*
 * Owns the connected controllers and hands out references to them. Each one is a separate heap
 * object, so a reference from Connect survives later connections and ends with Disconnect or
 * Reset.
 */
#include "Platform/Shell/GameControllerFramework.h"

#include <algorithm>

namespace shell
{
void GameController::PressPause()
{
    if (pausedHandler)
        pausedHandler(*this);
}

GameController& GameControllerFramework::Connect()
{
    m_Controllers.push_back(std::make_unique<GameController>());
    return *m_Controllers.back();
}

void GameControllerFramework::Disconnect(const GameController& controller)
{
    // Matched by address, not by content; a controller that is not held removes nothing.
    std::erase_if(m_Controllers,
                  [&](const std::unique_ptr<GameController>& held) { return held.get() == &controller; });
}

int32_t GameControllerFramework::IndexOf(const GameController& controller) const
{
    for (size_t i = 0; i < m_Controllers.size(); ++i)
    {
        if (m_Controllers[i].get() == &controller)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void GameControllerFramework::Reset()
{
    m_Available = false;
    m_Controllers.clear();
}

GameControllerFramework& GetGameControllerFramework()
{
    static GameControllerFramework framework;
    return framework;
}
}
