// Files on the clipboard, for Copy and Paste between browser windows and
// with file managers. Behind an interface, so that tests share one without
// the desktop's clipboard.
#pragma once

#include <QList>
#include <QUrl>

namespace vantelm {

class TFileClipboard {
public:
    virtual ~TFileClipboard() = default;
    virtual void SetFiles(const QList<QUrl>& files) = 0;
    // The files the clipboard holds now; none when it holds something else.
    virtual QList<QUrl> Files() const = 0;
};

// The desktop's clipboard, in the forms file managers copy and paste files in.
class TQtFileClipboard : public TFileClipboard {
public:
    void SetFiles(const QList<QUrl>& files) override;
    QList<QUrl> Files() const override;
};

}  // namespace vantelm
