// What both programs do before they make their window.
#pragma once

#include <QFont>
#include <QString>

class QApplication;
class QWidget;

namespace vantelm {

// The application's title, also every main window's caption.
inline constexpr const char* kApplicationTitle = "Vantelm";

// Names the program (programName is also the X11 instance name; its desktop
// entry and Wayland app id are DesktopEntryName's), sets the project's
// version, the title and the windows' font.
void StartApplication(QApplication& application, const QString& programName);

// Tahoma at 8 points where it is installed, else the desktop's sans-serif
// family at 8 points: the windows are laid out for that size.
QFont WindowFont();

// Centres the window on the screen it will appear on. Only a platform that
// lets a program place its windows (X11) honours it.
void CentreOnScreen(QWidget& window);

}  // namespace vantelm
