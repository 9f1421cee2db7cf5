/*
 * Turns a list of tones into mono signed 16-bit samples at 22050 Hz and plays them through a
 * QAudioSink reading from an in-memory buffer. Each call replaces the previous sink and buffer, so
 * a new sequence cuts off one still playing. Without a default output or support for the format,
 * the call does nothing.
 */
#include "sineplayer.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <cmath>
#include <numbers>

namespace {

constexpr int SampleRate = 22050;

QByteArray samples(const QList<Tone> &tones)
{
    QByteArray pcm;
    for (const Tone &tone : tones) {
        // For example, a 250 ms tone gives 22050 * 250 / 1000 = 5512 samples.
        const int count = SampleRate * tone.ms / 1000;
        for (int i = 0; i < count; ++i) {
            // A short fade at both ends keeps the tone from clicking.
            const double edge = std::min({1.0, i / 200.0, (count - i) / 200.0});
            // A peak of 0.4 of full scale leaves headroom below 32767.
            const double value = 0.4 * edge * std::sin(2 * std::numbers::pi * tone.hz * i / SampleRate);
            const auto sample = qint16(value * 32767);
            pcm.append(reinterpret_cast<const char *>(&sample), sizeof sample);
        }
    }
    return pcm;
}

} // namespace

SinePlayer::SinePlayer(QObject *parent)
    : QObject(parent)
{
}

SinePlayer::~SinePlayer() = default;

void SinePlayer::play(const QList<Tone> &tones)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(SampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return;
    // The old sink is deleted before its buffer is replaced, so it never reads from a freed
    // buffer.
    delete m_sink;
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->setData(samples(tones));
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(device, format, this);
    m_sink->start(m_buffer.get());
}
