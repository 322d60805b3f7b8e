#pragma once

// Facts of the built client.
struct ClientBuild
{
    // The version this build reports; a development override may only lower it.
    static constexpr char kVersion[] = "1.4.2";
};
