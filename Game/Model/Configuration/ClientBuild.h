#pragma once

// Facts of the built client.
struct ClientBuild
{
    // The version this build reports: in the game configuration, where a development override may
    // only lower it, in every backend request's header and in the analytics events.
    static constexpr char kVersion[] = "1.4.2";
};
