/*
 * Turns a caught exception into text and shows it in a modal box. ShowErrorsIn installs a handler
 * that passes an exception through ErrorText for the message and ErrorDetails for the lines below
 * it. Both find out the exception's type by rethrowing the pointer and catching it again, so the
 * pointer must not be null.
 */
#include "desktop/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

#include "archive/kinds/ExplainedFailure.h"
#include "controls/ApplicationErrors.h"
#include "platform/Exceptions.h"

namespace vantelm {

void TMessageErrorBox::ShowError(const QString& message, const QString& details) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vantelm"), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setInformativeText(details);
    // Returns only once the user has closed the box.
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

// A failure with the file /a.lod and the hint "try another folder" gives "File: /a.lod" and, on
// the next line, "Try another folder."; with neither, the text is empty.
QString ErrorDetails(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const EExplainedFailure& failure) {
        QStringList lines;
        if (!failure.File().empty()) lines << QStringLiteral("File: %1").arg(QString::fromLocal8Bit(failure.File()));
        for (const std::string& hint : failure.Hints()) {
            QString sentence = QString::fromLocal8Bit(hint);
            if (!sentence.isEmpty()) sentence[0] = sentence[0].toUpper();
            lines << WithFullStop(sentence);
        }
        return lines.join(QLatin1Char('\n'));
    } catch (...) {
        return {};
    }
}

void ShowErrorsIn(TErrorBox& box) {
    // The handler keeps a reference, so box must outlive any error that can still reach it.
    SetApplicationExceptionHandler(
        [&box](std::exception_ptr error) { box.ShowError(ErrorText(error), ErrorDetails(error)); });
}

}  // namespace vantelm
