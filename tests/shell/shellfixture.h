#pragma once

#include "shell/session.h"
#include "shell/toneplayer.h"

#include "language/language.h"
#include "language/messages.h"
#include "storage/tdm.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// Records tones instead of playing them.
class RecordingTonePlayer : public TonePlayer
{
public:
    void play(const QList<Tone> &tones) override { played << tones; }
    QList<QList<Tone>> played;
};

// A data folder with the data module, the shipped language files, and message
// boxes that record what they would have shown.
struct ShellFixture
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    QStringList shown;
    RecordingTonePlayer tones;

    explicit ShellFixture(const QString &language = QStringLiteral("English"))
    {
        setAppDir(dir.path());
        Session::makeWorkingFolders(AppDir(), QDate::currentDate());
        Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
        setCurLanguage(language);
        Language::load(language);
        data = std::make_unique<Tdm>(AppDir());
        setMessageHandlers([this](const QString &, const QString &text) { shown << text; },
                           [](const QString &, const QString &) { return true; });
        setTonePlayer(&tones);
        setCurUserName(QString());
    }

    ~ShellFixture()
    {
        setTonePlayer(nullptr);
        setMessageHandlers({}, {});
        data.reset();
    }

    [[nodiscard]] QString path(const QString &relative) const { return dir.filePath(relative); }
};
