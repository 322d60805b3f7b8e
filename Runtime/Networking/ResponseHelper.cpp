/*
 * Keeps one response's status in an atomic and sorts it into redirect, interim or final; 0, before
 * a response arrives, counts as final.
 */
#include "Runtime/Networking/ResponseHelper.h"

int32_t StatusHelper::SetStatusCode(int64_t status)
{
    m_StatusCode.store(status, std::memory_order_release);
    return 0;
}

bool StatusHelper::IsFinal() const
{
    if (IsRedirect())
        return false;
    const int64_t status = GetStatusCode();
    return status != 100 && status != 101;
}

bool StatusHelper::IsRedirect() const
{
    const int64_t status = GetStatusCode();
    return status >= 300 && status <= 307 && status != 304 && status != 306;
}
