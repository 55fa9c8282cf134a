// Playing a sound through the desktop's own player: the wave goes to a
// temporary file, which the desktop's handler for it opens. Nothing to
// install, and the files go when the player goes.
#pragma once

#include <QTemporaryDir>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "archive/common/ByteSource.h"

namespace vantelm {

// Opens a file with the desktop's handler for its type; the desktop's in
// the program, a stand-in in tests.
class TUrlOpener {
public:
    virtual ~TUrlOpener() = default;
    // False when the desktop has no handler for it.
    virtual bool Open(const QUrl& url) = 0;
};

class TDesktopUrlOpener : public TUrlOpener {
public:
    bool Open(const QUrl& url) override;
};

class TSoundPlayer {
public:
    explicit TSoundPlayer(TUrlOpener& opener) : FOpener(opener) {}

    // Writes wave as fileName (a plain name, ".wav" at its end) into the
    // player's folder and opens it. Raises when it cannot be written or
    // nothing opens it.
    void Play(const std::vector<uint8_t>& wave, const QString& fileName);
    // The same with the wave written a piece at a time by write, to the
    // sink it is given: a long sound never held whole.
    void Play(const std::function<void(const TKtByteSink&)>& write, const QString& fileName);

private:
    TUrlOpener& FOpener;
    std::unique_ptr<QTemporaryDir> FFolder;  // made at the first sound
};

}  // namespace vantelm
