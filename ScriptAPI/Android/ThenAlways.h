#pragma once

#include <type_traits>

namespace KestrumEngine
{
// Runs the body, then the clean-up whether the body returned or raised; the body's result or
// exception stands (unless the clean-up itself raises).
template<class Body, class Cleanup>
auto ThenAlways(Body body, Cleanup cleanup) -> decltype(body())
{
    using Result = decltype(body());
    try
    {
        if constexpr (std::is_void_v<Result>)
        {
            body();
            cleanup();
        }
        else
        {
            Result result = body();
            cleanup();
            return result;
        }
    }
    catch (...)
    {
        cleanup();
        throw;
    }
}
}
