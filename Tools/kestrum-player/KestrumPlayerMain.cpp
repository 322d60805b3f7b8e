#include "Tools/kestrum-player/HeadlessPlayer.h"

int main(int argc, char** argv)
{
    HeadlessPlayerOptions options;
    if (!ParseHeadlessPlayerOptions(argc, argv, options))
        return 2;
    return RunHeadlessPlayer(options, argc, argv);
}
