#pragma once

#include "toneplayer.h"

#include <QObject>

#include <memory>

class QAudioSink;
class QBuffer;

// Plays tones as a sine wave on the default audio output; does nothing where
// there is none.
class SinePlayer : public QObject, public TonePlayer
{
    Q_OBJECT

public:
    explicit SinePlayer(QObject *parent = nullptr);
    ~SinePlayer() override;
    void play(const QList<Tone> &tones) override;

private:
    QAudioSink *m_sink = nullptr;
    std::unique_ptr<QBuffer> m_buffer;
};
