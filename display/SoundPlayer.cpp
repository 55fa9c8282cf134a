/*
 * Writes a wave into a temporary folder the player keeps and hands the finished file to a URL
 * opener. Both ways to play end in the streaming one: it makes the folder when there is none yet,
 * writes and flushes the file, closes it and only then has it opened. The folder outlives the
 * call, as the program that opens the file may still be reading it after the call has returned.
 */
#include "display/SoundPlayer.h"

#include <QDesktopServices>
#include <QFile>

#include "platform/Exceptions.h"

namespace vantelm {

bool TDesktopUrlOpener::Open(const QUrl& url) { return QDesktopServices::openUrl(url); }

void TSoundPlayer::Play(const std::vector<uint8_t>& wave, const QString& fileName) {
    Play([&wave](const TKtByteSink& sink) { sink(wave); }, fileName);
}

void TSoundPlayer::Play(const std::function<void(const TKtByteSink&)>& write, const QString& fileName) {
    if (!FFolder) {
        auto folder = std::make_unique<QTemporaryDir>();
        if (!folder->isValid())
            throw Exception(FormatText("Cannot make a temporary folder for the sound (%s): free some space in %s",
                                       folder->errorString().toLocal8Bit().constData(),
                                       QDir::tempPath().toLocal8Bit().constData()));
        // Kept only once it is known to be valid, so after a failure the next sound tries again.
        FFolder = std::move(folder);
    }
    const QString path = FFolder->filePath(fileName);
    QFile file(path);
    const auto failed = [&] {
        return Exception(FormatText("Cannot write %s (%s): free some space in the temporary folder",
                                    path.toLocal8Bit().constData(), file.errorString().toLocal8Bit().constData()));
    };
    if (!file.open(QIODevice::WriteOnly)) throw failed();
    try {
        write([&](std::span<const uint8_t> piece) {
            if (file.write(reinterpret_cast<const char*>(piece.data()), static_cast<qint64>(piece.size())) !=
                static_cast<qint64>(piece.size()))
                throw failed();
        });
        // QFile buffers what it is given, so a full disk may show only here; inside the try, that
        // still removes the file.
        if (!file.flush()) throw failed();
    } catch (...) {
        // No part of a sound is left for the player to find.
        file.remove();
        throw;
    }
    file.close();
    if (!FOpener.Open(QUrl::fromLocalFile(path)))
        throw Exception(
            FormatText("Nothing on this desktop plays %s: install a sound player, or open the file "
                       "yourself while this viewer is open",
                       path.toLocal8Bit().constData()));
}

}  // namespace vantelm
