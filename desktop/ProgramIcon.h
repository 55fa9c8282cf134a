// A program's window icon, drawn from the SVG icon built into the program,
// so that a copy that was never installed shows it too.
#pragma once

#include <QIcon>
#include <QString>

namespace vantelm {

// The SVG at resourcePath (":/icons/deltascan.svg") drawn at the sizes
// desktops ask for; a null icon when there is no such resource.
QIcon ProgramIcon(const QString& resourcePath);

}  // namespace vantelm
