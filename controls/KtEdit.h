// The single-line edit of the path fields: a QLineEdit with the window hooks
// and Ctrl+A selecting all the text.
#pragma once

#include <QLineEdit>

#include <functional>

#include "controls/KtCommon.h"

namespace vantelm {

class TKtEdit : public QLineEdit {
    Q_OBJECT

public:
    // Sees each typed character; may change it, and #0 drops it.
    using TKeyPressEvent = std::function<void(TKtEdit& sender, QChar& key)>;

    explicit TKtEdit(QWidget* parent = nullptr);

    TKtWndProcEvent OnWndProc;
    TKtCreateParamsEvent OnCreateParams;
    TKeyPressEvent OnKeyPress;
    TKtControlEvents Events;

    // The control's own event handling, behind the OnWndProc hook.
    virtual void WndProc(TKtMessage& message);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Filled in just before the widget is first polished, which is where a
    // Windows control gets its window; the hook runs last.
    virtual void CreateParams(TKtCreateParams& params);
    virtual void KeyPress(QChar& key);

private:
    void CreateWnd();

    bool FWindowCreated = false;
};

}  // namespace vantelm
