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
    virtual void ShowError(const QString& message) = 0;
};

// "Vantelm", the critical icon and one OK button, over the active window.
class TMessageErrorBox : public TErrorBox {
public:
    void ShowError(const QString& message) override;
};

// A full stop is added unless the text is empty or already ends with a
// character that sorts at or before the full stop.
QString WithFullStop(const QString& message);

// The message an exception carries, as the user sees it (full stop
// included).
QString ErrorText(std::exception_ptr error);

}  // namespace vantelm
