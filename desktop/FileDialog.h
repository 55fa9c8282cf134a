// The file dialogs as data: what a window sets before showing one and reads
// after. The dialog itself sits behind TFileDialogs, so tests answer it
// without a modal window.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vantelm {

struct TFileDialog {
    enum class TKind { Open, Save };

    TKind Kind = TKind::Open;
    QString Title;
    // Description and pattern pairs: "Lod Archives (*.lod)|*.lod|...".
    QString Filter;
    // 1 is the first filter; 0 also shows the first one.
    int FilterIndex = 1;
    // With or without its dot; a name typed without extension gets it.
    QString DefaultExt;
    QString InitialDir;
    // Put into the dialog before it is shown; the chosen full path after.
    QString FileName;
    // An open dialog in which several existing files may be chosen.
    bool MultiSelect = false;
    // Every chosen full path after a confirmed dialog, in the dialog's order.
    QStringList FileNames;
    // Files the first filter also offers, beyond those its patterns match,
    // judged by their path: archives by their first bytes. Qt's own
    // dialog is shown then, as the desktop's own cannot ask.
    std::function<bool(const QString& path)> FirstFilterAlso;
    // The user picked another filter; FilterIndex already tells which. It
    // may change DefaultExt, which the open dialog then takes.
    std::function<void()> OnTypeChange;
};

class TFileDialogs {
public:
    virtual ~TFileDialogs() = default;
    // Shows the dialog; true when the user confirmed a file, which is then in
    // FileName. FilterIndex follows the user's choice either way.
    virtual bool Execute(TFileDialog& dialog) = 0;
};

// Qt's file dialog, or the desktop's own where it provides one. An open
// dialog wants an existing file; a save dialog asks nothing before writing
// over a file and accepts a path whose folder does not exist yet.
class TQtFileDialogs : public TFileDialogs {
public:
    bool Execute(TFileDialog& dialog) override;
};

}  // namespace vantelm
