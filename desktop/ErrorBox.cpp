#include "desktop/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/Exceptions.h"

namespace vantelm {

void TMessageErrorBox::ShowError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vantelm"), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

QString WithFullStop(const QString& message) {
    if (message.isEmpty() || message.back() <= QLatin1Char('.')) return message;
    return message + QLatin1Char('.');
}

QString ErrorText(std::exception_ptr error) {
    // Messages are the system's byte strings: paths as the file system
    // spells them (UTF-8 here), so they are read as the locale's text.
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        message = QString::fromLocal8Bit(e.Message());
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    return WithFullStop(message);
}

}  // namespace vantelm
