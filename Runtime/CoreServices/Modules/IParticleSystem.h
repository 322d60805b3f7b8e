#pragma once

// The particle module as the rest of the engine reaches it.
class IParticleSystem
{
public:
    virtual ~IParticleSystem() = default;
    // Completes the frame's particle work if any is pending, then waits until the last particle
    // draw's CPU fence has passed.
    virtual void SyncJobs() = 0;
};
