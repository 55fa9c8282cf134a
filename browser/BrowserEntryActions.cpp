// The browser's archive-manager actions: Rename, Properties and Test
// Archive, each a thin handler over the library's rename, the entry facts
// show tells and check.
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <utility>

#include "archive/common/LodExceptions.h"
#include "archive/common/NameEscapes.h"
#include "browser/ArchiveModel.h"
#include "browser/BrowserQuestions.h"
#include "browser/BrowserWindow.h"
#include "browser/EntryQuestions.h"
#include "browser/EntryTableView.h"
#include "browser/EntryWork.h"
#include "browser/InputLock.h"

namespace vantelm {

namespace {

QString Text(const std::string& bytes) { return QString::fromLocal8Bit(bytes); }

// For display only: the text offered for editing and the comparison in RenameClick use Text.
QString Shown(const std::string& name) { return QString::fromUtf8(ShowName(name).c_str()); }

// Hands back the same action, so that creating, describing and storing it fit in one expression.
QAction* Described(QAction* action, const QString& tip) {
    action->setToolTip(tip);
    action->setStatusTip(tip);
    return action;
}

}  // namespace

void TBrowserWindow::CreateEntryActions(QMenu* edit) {
    edit->addSeparator();
    // The assignment inside the call sets FActions.Copy and passes the same pointer on to
    // Described.
    FArchiveActions.push_back(
        Described(FActions.Copy = AddAction(edit, "CopyAction", QStringLiteral("Cop&y"),
                                            QKeySequence::keyBindings(QKeySequence::Copy), &TBrowserWindow::CopyClick),
                  QStringLiteral("Copy the selected files, to paste them into an archive (Ctrl+C)")));
    FArchiveActions.push_back(Described(
        FActions.Paste = AddAction(edit, "PasteAction", QStringLiteral("Pa&ste"),
                                   QKeySequence::keyBindings(QKeySequence::Paste), &TBrowserWindow::PasteClick),
        QStringLiteral("Add the files copied, as Add Files does (Ctrl+V)")));
    // back() is the action pushed just above, so this must directly follow that push. Copy and
    // Properties only read the archive and are not listed here.
    FWriteActions.push_back(FArchiveActions.back());
    FArchiveActions.push_back(
        Described(FActions.Rename = AddAction(edit, "RenameAction", QStringLiteral("&Rename..."),
                                              {QKeySequence(Qt::Key_F2)}, &TBrowserWindow::RenameClick),
                  QStringLiteral("Give the selected file another name (F2)")));
    FWriteActions.push_back(FArchiveActions.back());
    // Qt tells the main Return key from the keypad's Enter, hence two shortcuts.
    FArchiveActions.push_back(Described(
        FActions.Properties = AddAction(edit, "PropertiesAction", QStringLiteral("Proper&ties..."),
                                        {QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)},
                                        &TBrowserWindow::PropertiesClick),
        QStringLiteral("The selected file's table entry and record, as vantelm show tells them (Alt+Enter)")));
}

void TBrowserWindow::CreateToolActions() {
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    FArchiveActions.push_back(Described(
        FActions.Test = AddAction(tools, "TestAction", QStringLiteral("&Test Archive"),
                                  {QKeySequence(Qt::CTRL | Qt::Key_T)}, &TBrowserWindow::TestArchiveClick),
        QStringLiteral("Read and decode every file, as vantelm check does, and list what is damaged (Ctrl+T)")));
}

// Starts with both rules off and lets the library's exceptions say which question to ask. Each yes
// switches on one rule and the rename is tried again; a no leaves the handler.
void TBrowserWindow::RenameClick() {
    if (FPath.empty()) return;
    const std::vector<TEntryRef> entries = SelectedEntries();
    if (entries.size() != 1) {
        SetStatus(QStringLiteral("Select one file to rename"));
        return;
    }
    const TEntryRef entry = entries.front();
    QString typed = Text(entry.Name);
    // Left as shown: nothing to do, also for a name whose bytes the text
    // cannot hold exactly.
    if (!FEntryQuestions->AskNewName(Shown(entry.Name), typed) || typed == Text(entry.Name)) return;
    // The reverse of Text, so the name goes back to the archive in the local 8-bit encoding.
    const std::string newName = typed.toLocal8Bit().toStdString();
    TKtRenameRules rules;
    TKtRenameResult result;
    // Each rule is asked about once, when the table needs it.
    for (;;) {
        // At most three attempts: if the old name is shared and the new one is taken, the first
        // two can each fail with one of these exceptions, and the third runs with both rules set.
        // RunChange has to let both exceptions through for this to work.
        try {
            RunChange([&] { result = RenameArchiveEntry(FPath, entry, newName, rules); });
            break;
        } catch (const EKtSharedName& failure) {
            // The user has agreed to this already, so asking again could loop without end; the
            // failure goes to the caller.
            if (rules.All) throw;
            if (!FServices.Questions.Confirm(
                    QStringLiteral("Rename"),
                    QStringLiteral("%1.\nRename every file of that name?").arg(Text(failure.what()))))
                return;
            rules.All = true;
        } catch (const EKtNameTaken& failure) {
            if (rules.Replace) throw;
            if (!FServices.Questions.Confirm(
                    QStringLiteral("Rename"),
                    QStringLiteral("%1.\nReplace it? The file of that name is taken out, as Delete does.")
                        .arg(Text(failure.what()))))
                return;
            rules.Replace = true;
        }
    }
    // Selected by the new name, with -1 for the index: a replacement takes an entry out of the
    // table, so the old index may no longer fit.
    SelectEntries({{-1, newName}});
    if (result.Unchanged) {
        SetStatus(QStringLiteral("%1 has that name already").arg(Shown(newName)));
        return;
    }
    QString status = QStringLiteral("Renamed %1 to %2").arg(Shown(entry.Name), Shown(newName));
    if (result.Renamed.size() > 1) status += QStringLiteral(" (%1 files of that name)").arg(result.Renamed.size());
    if (!result.Taken.empty()) status += QStringLiteral("; replaced the file of that name");
    SetStatus(status);
}

void TBrowserWindow::PropertiesClick() {
    const QModelIndex current = FTable->selectionModel()->currentIndex();
    if (FPath.empty() || !current.isValid()) return;
    // The view's rows are sorted and filtered, while Entry wants a row of the source model.
    // Without the mapping, another file's facts could be shown.
    const TEntrySummary& entry = FModel->Entry(FFilter->mapToSource(current).row());
    const TEntryFacts facts = EntryFactsOf(FPath, {entry.Index, entry.Name});
    TReportLines lines;
    for (const auto& [what, value] : facts) lines.emplace_back(Text(what), QString::fromUtf8(value.c_str()));
    FEntryQuestions->ShowReport(QStringLiteral("Properties of %1").arg(Shown(entry.Name)), lines);
}

// The test runs inside this handler, and its callback, called with the number of files checked,
// keeps the window alive. Cancel and closing the window take effect through flags read there and
// after the run.
void TBrowserWindow::TestArchiveClick() {
    if (FPath.empty()) return;
    FProgress->setRange(0, FModel->rowCount());
    FProgress->setValue(0);
    FProgress->show();
    // Cleared before the run, or an earlier Cancel would stop this test at its first callback.
    FStopRequested = false;
    SetStatus(QStringLiteral("Testing %1; Cancel (Esc) stops").arg(QFileInfo(Text(FPath)).fileName()));
    TKtCheckReport report;
    int32_t checkedCount = 0;
    {
        // The extract's Cancel, saying what it stops now.
        const QString name = FCancel->accessibleName(), tip = FCancel->toolTip();
        FCancel->setAccessibleName(QStringLiteral("Cancel the test"));
        FCancel->setToolTip(QStringLiteral("Stop testing; what was found so far is listed (Esc)"));
        // Declared before the scope guard and so destroyed after it: the button's texts and the
        // flags are restored while input is still locked.
        const TInputLock lock(*this, *FCancel);
        // Closing the window stops the test as Cancel does, as for an
        // extract, and another program's change waits for the end.
        FExtracting = true;
        // The earlier value is kept and put back, as the window may have been busy already.
        const bool wasBusy = std::exchange(FBusy, true);
        // Runs on an exception too, so a failed test leaves no progress bar or busy state behind.
        const auto done = qScopeGuard([this, name, tip, wasBusy] {
            FExtracting = false;
            FBusy = wasBusy;
            FProgress->hide();
            FCancel->setAccessibleName(name);
            FCancel->setToolTip(tip);
        });
        report = TestArchive(FPath, [&](int32_t checked) {
            checkedCount = checked;
            FProgress->setValue(checked);
            // Delivers the waiting clicks and keys. The flag is read after it, so a Cancel handled
            // just now stops the test at this file.
            QApplication::processEvents();
            return !FStopRequested;
        });
    }
    UpdateActions();
    // A close asked for during the test is carried out now, without a report. The zero timer lets
    // this handler return first, and exchange clears the request.
    if (std::exchange(FCloseWhenStopped, false)) {
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    const QString found =
        report.Sound() ? QStringLiteral("sound") : QStringLiteral("%1 damaged").arg(report.Damaged.size());
    // A Cancel that comes after the last file does not count: stopped at 120 of 500 it reads "Test
    // cancelled after 120 of 500 files", but at 500 of 500 the ordinary "500 files" summary is
    // used.
    const QString summary = FStopRequested && checkedCount < report.Count
                                ? QStringLiteral("Test cancelled after %1 of %2 files; so far %3")
                                      .arg(checkedCount)
                                      .arg(report.Count)
                                      .arg(found)
                                : QStringLiteral("%1 %2, %3")
                                      .arg(report.Count)
                                      .arg(report.Count == 1 ? QStringLiteral("file") : QStringLiteral("files"), found);
    TReportLines lines;
    for (const std::string& problem : report.TableProblems)
        lines.emplace_back(QStringLiteral("the table"), QString::fromUtf8(ShowName(problem).c_str()));
    for (const TKtEntryDamage& damage : report.Damaged) {
        QStringList problems;
        for (const std::string& problem : damage.Problems) problems << QString::fromUtf8(ShowName(problem).c_str());
        lines.emplace_back(QStringLiteral("%1 (index %2)").arg(Shown(damage.Name)).arg(damage.Index),
                           problems.join(QStringLiteral("; ")));
    }
    // Added in every case, so the report has a line even when nothing is damaged.
    lines.emplace_back(QStringLiteral("in all"), summary);
    SetStatus(summary);
    FEntryQuestions->ShowReport(QStringLiteral("Test of %1").arg(QFileInfo(Text(FPath)).fileName()), lines);
}

}  // namespace vantelm
