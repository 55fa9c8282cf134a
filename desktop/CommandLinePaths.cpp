/*
 * Sorts the arguments into paths, flags and one error or warning in a single pass. Nothing is
 * printed here: the caller acts on the result, and the usage text is ready whatever the arguments
 * hold.
 */
#include "desktop/CommandLinePaths.h"

#include <QFileInfo>

namespace vantelm {

namespace {

// Each name opens a bracket and all of them close at the end, so ORIGINAL and MODIFIED give "
// [ORIGINAL [MODIFIED]]": the second path needs the first.
QString UsageOf(const QString& program, const QStringList& names) {
    QString usage = QStringLiteral("Usage: ") + program;
    QString closing;
    for (const QString& name : names) {
        usage += QStringLiteral(" [") + name;
        closing += QLatin1Char(']');
    }
    return usage + closing;
}

}  // namespace

TCommandLinePaths ReadCommandLinePaths(const QStringList& arguments, const QString& program, const QStringList& names) {
    TCommandLinePaths read;
    read.Usage = UsageOf(program, names);
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (options && argument == QLatin1String("--")) {
            options = false;
        } else if (options && (argument == QLatin1String("-h") || argument == QLatin1String("--help"))) {
            read.Help = true;
        } else if (options && argument == QLatin1String("--version")) {
            read.Version = true;
        } else if (options && argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            // A lone "-" is no option and counts as a path. Help and Version let the loop go on,
            // but an error ends it.
            read.Error = QStringLiteral("unknown option %1").arg(argument);
        } else if (read.Paths.size() == names.size()) {
            // A file manager passes every chosen file: the first ones count.
            read.Warning = QStringLiteral("%1 takes %2; %3 and the paths after it are left out")
                               .arg(program, names.join(QStringLiteral(" and ")), argument);
            // Options after the surplus path stay unread: with two names, "a b c --help" warns
            // about c and leaves Help false.
            break;
        } else {
            // Saved in the settings and read again from anywhere.
            read.Paths << QFileInfo(argument).absoluteFilePath();
        }
        if (!read.Error.isEmpty()) break;
    }
    return read;
}

}  // namespace vantelm
