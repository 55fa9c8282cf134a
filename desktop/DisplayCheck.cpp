#include "desktop/DisplayCheck.h"

#include <cstdio>

#include "desktop/CommandLinePaths.h"

namespace vantelm {

namespace {

// Whether an X display is named. Asking the server itself would be surer,
// but a client that comes and goes can make a server without other clients
// (Xvfb, xvfb-run) reset just as the window connects.
bool XDisplayNamed() { return !qEnvironmentVariableIsEmpty("DISPLAY"); }

// -platform NAME on the command line wins over QT_QPA_PLATFORM, as in Qt.
QString PlatformsAsked(const QStringList& arguments) {
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == QLatin1String("-platform") || arguments[i] == QLatin1String("--platform"))
            return arguments[i + 1];
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

}  // namespace

bool PlatformHasDisplay(const QString& platforms, const std::function<bool()>& xConnects, bool waylandDisplay) {
    if (platforms.trimmed().isEmpty()) return waylandDisplay || xConnects();
    for (const QString& entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name == QLatin1String("xcb")) {
            if (xConnects()) return true;
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (waylandDisplay) return true;
        } else {
            // offscreen, minimal, vnc, linuxfb, eglfs: they ask no display
            // server; any other name is Qt's to judge.
            return true;
        }
    }
    return false;
}

std::optional<int> EndWithoutDisplay(int argc, char** argv, const QString& program, const QStringList& names) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const QString platforms = PlatformsAsked(arguments);
    if (PlatformHasDisplay(platforms, XDisplayNamed, !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")))
        return std::nullopt;
    const TCommandLinePaths read = ReadCommandLinePaths(arguments, program, names);
    if (read.Help) {
        std::printf("%s\n", qPrintable(read.Usage));
        return 0;
    }
    const QString which = platforms.isEmpty() ? QString() : QStringLiteral(" for the platform %1").arg(platforms);
    std::fprintf(stderr,
                 "%s: there is no display%s: no display is set (DISPLAY or WAYLAND_DISPLAY). Start it from a "
                 "desktop session, over ssh -X, or on a virtual display: xvfb-run -a %s\n",
                 qPrintable(program), qPrintable(which), qPrintable(program));
    return 1;
}

}  // namespace vantelm
