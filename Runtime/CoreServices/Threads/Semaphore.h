#pragma once

#include <semaphore.h>

// A counting semaphore over POSIX, created with count 0.
class Semaphore
{
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Waits without a time limit.
    void WaitForSignal();
    void Signal();

private:
    sem_t m_Semaphore;
};
