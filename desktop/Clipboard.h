// Writing the clipboard, behind an interface so that tests read what was put
// there.
#pragma once

#include <QString>

namespace vantelm {

class TClipboard {
public:
    virtual ~TClipboard() = default;
    virtual void SetText(const QString& text) = 0;
};

// The desktop's clipboard, as plain text.
class TQtClipboard : public TClipboard {
public:
    void SetText(const QString& text) override;
};

}  // namespace vantelm
