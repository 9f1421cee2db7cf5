/*
 * Holds the player in use in a function-local static that starts at a do-nothing player; passing
 * null to setTonePlayer puts the silent one back.
 */
#include "toneplayer.h"

namespace {

class SilentPlayer : public TonePlayer
{
public:
    void play(const QList<Tone> &) override {}
};

SilentPlayer &silent()
{
    static SilentPlayer player;
    return player;
}

TonePlayer *&current()
{
    static TonePlayer *player = &silent();
    return player;
}

} // namespace

TonePlayer &tonePlayer()
{
    return *current();
}

void setTonePlayer(TonePlayer *player)
{
    current() = player ? player : &silent();
}
