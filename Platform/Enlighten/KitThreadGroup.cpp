#include "Platform/Enlighten/KitThreadGroup.h"

namespace gikit
{
WorkerContext::WorkerContext(std::vector<Unit> units) : m_Units(std::move(units)) {}

bool WorkerContext::RunNext()
{
    const size_t index = m_Next.fetch_add(1);
    if (index >= m_Units.size())
        return false;
    try
    {
        m_Units[index]();
    }
    catch (...)
    {
        // A unit that raised must not take its thread down: the caller waits for every thread.
        m_Failed.fetch_add(1);
    }
    return true;
}

bool RunTask(WorkerContext* context, int32_t)
{
    return context != nullptr && context->RunNext();
}
}
