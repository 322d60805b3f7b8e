#pragma once

#include "Runtime/ObjectModel/Objects/Object.h"

// The base of the manager singletons that sit in the manager slot table. Abstract, with no
// serialized fields of its own.
class GameManager : public Object
{
public:
    static constexpr int32_t kClassID = 9;
    static constexpr char kClassName[] = "GameManager";
    typedef Object Super;

    GameManager(MemoryLabel label, ObjectCreationMode mode);
    ~GameManager() override;

    // Empties every slot of the manager table that holds this manager.
    void CleanupBeforeDelete() override;
    int32_t GetDynamicClassID() const override;

    // Per-frame and quit hooks of the network managers; nothing for the others.
    virtual void NetworkUpdate();
    virtual void NetworkOnApplicationQuit();
};

// A project-wide manager, loaded once from the global managers file.
class GlobalGameManager : public GameManager
{
public:
    static constexpr int32_t kClassID = 6;
    static constexpr char kClassName[] = "GlobalGameManager";
    typedef GameManager Super;

    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode);
    ~GlobalGameManager() override;

    // The registered class name.
    const char* GetName() const override;
    int32_t GetDynamicClassID() const override;
};

// A per-scene manager, stored in every scene file.
class LevelGameManager : public GameManager
{
public:
    static constexpr int32_t kClassID = 3;
    static constexpr char kClassName[] = "LevelGameManager";
    typedef GameManager Super;

    LevelGameManager(MemoryLabel label, ObjectCreationMode mode);
    ~LevelGameManager() override;

    // The registered class name.
    const char* GetName() const override;
    int32_t GetDynamicClassID() const override;
};

// The legacy network managers of the manager table (the network manager, then the master server
// interface), each when its slot holds one: their per-frame step, once a frame from the player
// loop, and their quit notification when the player quits.
void UpdateNetworkManagers();
void NotifyNetworkManagersOfQuit();

// The three bases are registered, never produced.
template<>
inline constexpr bool kIsAbstractClass<GameManager> = true;
template<>
inline constexpr bool kIsAbstractClass<GlobalGameManager> = true;
template<>
inline constexpr bool kIsAbstractClass<LevelGameManager> = true;
