// The single-line edit of the path fields: a QLineEdit with the window hooks
// and Ctrl+A selecting all the text.
#pragma once

#include <QLineEdit>

#include <functional>

#include "controls/KtCommon.h"

namespace vantelm {

class TKtEdit : public TKtHookedWindow<QLineEdit> {
    Q_OBJECT

public:
    // Sees each typed character; may change it, and #0 drops it.
    using TKeyPressEvent = std::function<void(TKtEdit& sender, QChar& key)>;

    explicit TKtEdit(QWidget* parent = nullptr);

    TKeyPressEvent OnKeyPress;
    TKtControlEvents Events;

    void WndProc(TKtMessage& message) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void CreateWnd() override;
    virtual void KeyPress(QChar& key);
};

}  // namespace vantelm
