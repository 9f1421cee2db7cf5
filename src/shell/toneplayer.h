#pragma once

#include <QList>

// A tone: a frequency for a duration.
struct Tone
{
    int hz = 0;
    int ms = 0;
    friend bool operator==(const Tone &, const Tone &) = default;
};

// Plays tones one after another. The program uses one player; tests put in
// one that records what would have sounded.
class TonePlayer
{
public:
    virtual ~TonePlayer() = default;
    virtual void play(const QList<Tone> &tones) = 0;
};

// The two tones after a failed login, and the four after a tray signal.
namespace Tones {
inline const QList<Tone> FailedLogin{{85, 180}, {105, 180}};
inline const QList<Tone> Attention{{55, 180}, {105, 180}, {150, 180}, {250, 180}};
} // namespace Tones

// The player in use; never null (a silent one until the program sets its own).
[[nodiscard]] TonePlayer &tonePlayer();
void setTonePlayer(TonePlayer *player);
