// The archive paths a window program was started with, as a terminal or a
// file manager's "Open with" gives them: "deltascan ORIGINAL [MODIFIED]",
// "packfill ARCHIVE". They only fill the path edits; no work starts.
#pragma once

#include <QString>
#include <QStringList>

namespace vantelm {

struct TCommandLinePaths {
    QStringList Paths;     // absolute, at most as many as the program takes
    QString Usage;         // "Usage: deltascan [ORIGINAL [MODIFIED]]"
    bool Help = false;     // -h or --help: show the usage and end
    bool Version = false;  // --version: show the program's version and end
    QString Error;         // empty, or why the arguments were refused
    QString Warning;       // empty, or which paths were left out
};

// arguments: the program's, Qt's own options removed (QApplication::arguments),
// the program's name first. names: what each path is ("ORIGINAL",
// "MODIFIED"). "--" ends the options; a path may begin with "-" after it.
TCommandLinePaths ReadCommandLinePaths(const QStringList& arguments, const QString& program, const QStringList& names);

}  // namespace vantelm
