// How an error reaches the user: a message box captioned with the
// application's title. Behind an interface, so that tests see the text
// instead of a modal box nobody answers.
#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace vantelm {

class TErrorBox {
public:
    virtual ~TErrorBox() = default;
    // details: what the message alone does not say (the file concerned and
    // the ways out), shown below it; empty for none.
    virtual void ShowError(const QString& message, const QString& details = {}) = 0;
};

// "Vantelm", the critical icon and one OK button, over the active window.
class TMessageErrorBox : public TErrorBox {
public:
    void ShowError(const QString& message, const QString& details = {}) override;
};

// A full stop is added unless the text is empty or already ends with a
// character that sorts at or before the full stop.
QString WithFullStop(const QString& message);

// The message an exception carries, as the user sees it (full stop
// included).
QString ErrorText(std::exception_ptr error);

// What an explained failure adds to its message: the file it concerns on a
// line of its own, then each way out as a sentence. Empty for any other
// error.
QString ErrorDetails(std::exception_ptr error);

// Installs the handler that shows every error no handler caught in the box.
void ShowErrorsIn(TErrorBox& box);

}  // namespace vantelm
