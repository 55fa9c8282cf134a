/*
 * Asks the user the browser's questions in modal Qt dialogs, so a call returns once its dialog is
 * closed. The extract dialog is built by hand from a TExtractChoice and writes the answers back
 * into it; the replace question maps the clicked button to a TReplaceAnswer; the yes-or-no
 * question, the warning and the About text use QMessageBox's ready-made boxes. The dialogs share
 * FParent as their parent, and nothing is remembered between calls: what must last, such as the
 * chosen folder, is up to the caller.
 */
#include "browser/BrowserQuestions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <utility>
#include <vector>

#include "desktop/ApplicationStart.h"

namespace vantelm {

namespace {

// The dialog has two rows of options with the same parent, so each row needs its own group:
// without one, checking a button in one row would uncheck the button in the other. The accessible
// name drops the "&" that marks the Alt key.
QRadioButton* Option(const QString& text, QWidget* parent, QButtonGroup& group, bool checked) {
    auto* button = new QRadioButton(text, parent);
    button->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    button->setChecked(checked);
    group.addButton(button);
    return button;
}

}  // namespace

// The choice is written after exec has returned Accepted, so on Cancel or Escape the caller's
// values stay as they came in.
bool TQtBrowserQuestions::ChooseExtract(TExtractChoice& choice) {
    QDialog dialog(FParent);
    dialog.setWindowTitle(QStringLiteral("Extract"));
    auto* form = new QFormLayout(&dialog);

    auto* folderRow = new QHBoxLayout;
    auto* folder = new QLineEdit(choice.Folder, &dialog);
    folder->setAccessibleName(QStringLiteral("Folder"));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), &dialog);
    browse->setAccessibleName(QStringLiteral("Browse for the folder"));
    folderRow->addWidget(folder, 1);
    folderRow->addWidget(browse);
    // Alt+F goes to the folder edit, and the label reads without its "&".
    auto* folderLabel = new QLabel(QStringLiteral("&Folder"), &dialog);
    folderLabel->setBuddy(folder);
    form->addRow(folderLabel, folderRow);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, folder] {
        const QString chosen = QFileDialog::getExistingDirectory(&dialog, QStringLiteral("Extract to"), folder->text());
        if (!chosen.isEmpty()) folder->setText(chosen);
    });

    // Declared after the dialog and so destroyed before it. The other way round, the dialog would
    // delete these stack objects as its children.
    QButtonGroup which(&dialog), how(&dialog);
    // Without a selection this option is off and unchecked even if SelectedOnly came in true, and
    // "All files" takes the check instead.
    auto* selected =
        Option(QStringLiteral("&Selected files"), &dialog, which, choice.HasSelection && choice.SelectedOnly);
    selected->setEnabled(choice.HasSelection);
    auto* all = Option(QStringLiteral("&All files"), &dialog, which, !selected->isChecked());
    auto* whichRow = new QHBoxLayout;
    whichRow->addWidget(selected);
    whichRow->addWidget(all);
    form->addRow(QStringLiteral("Files"), whichRow);

    auto* decoded = Option(QStringLiteral("&Decoded (as vantelm extract)"), &dialog, how, !choice.Raw);
    auto* raw = Option(QStringLiteral("&Raw (the stored bytes)"), &dialog, how, choice.Raw);
    auto* howRow = new QHBoxLayout;
    howRow->addWidget(decoded);
    howRow->addWidget(raw);
    form->addRow(QStringLiteral("Write"), howRow);

    auto* overwrite = new QCheckBox(QStringLiteral("&Overwrite existing files"), &dialog);
    overwrite->setAccessibleName(QStringLiteral("Overwrite existing files"));
    overwrite->setChecked(choice.Overwrite);
    form->addRow(overwrite);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return false;
    choice.Folder = folder->text();
    choice.SelectedOnly = selected->isChecked();
    choice.Raw = raw->isChecked();
    choice.Overwrite = overwrite->isChecked();
    return true;
}

// No is the default button, so an Enter pressed by habit changes nothing.
bool TQtBrowserQuestions::Confirm(const QString& title, const QString& question) {
    return QMessageBox::question(FParent, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

TReplaceAnswer TQtBrowserQuestions::AskReplace(const QString& path) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("File Exists"),
                    QStringLiteral("%1 exists.\nReplace it with the file from the archive?").arg(path),
                    QMessageBox::NoButton, FParent);
    const std::pair<const char*, TReplaceAnswer> choices[] = {{"&Replace", TReplaceAnswer::Replace},
                                                              {"&Skip", TReplaceAnswer::Skip},
                                                              {"Replace &All", TReplaceAnswer::ReplaceAll},
                                                              {"S&kip All", TReplaceAnswer::SkipAll}};
    QPushButton* first = nullptr;
    std::vector<std::pair<QAbstractButton*, TReplaceAnswer>> buttons;
    for (const auto& [text, answer] : choices) {
        QPushButton* button = box.addButton(QString::fromLatin1(text), QMessageBox::AcceptRole);
        // The name is the text without "&" and spaces: "Replace &All" becomes ReplaceAll.
        button->setObjectName(QString::fromLatin1(text).remove(QLatin1Char('&')).remove(QLatin1Char(' ')));
        if (first == nullptr) first = button;
        buttons.emplace_back(button, answer);
    }
    box.addButton(QMessageBox::Cancel)->setToolTip(QStringLiteral("Stop the extract; the files written stay"));
    box.setDefaultButton(first);
    // With buttons of its own kind in the box, exec's result does not tell which was pressed;
    // clickedButton does.
    box.exec();
    for (const auto& [button, answer] : buttons)
        if (box.clickedButton() == button) return answer;
    // The Cancel button, Escape and closing the box all end here.
    return TReplaceAnswer::Cancel;
}

void TQtBrowserQuestions::Warn(const QString& title, const QString& text) {
    QMessageBox::warning(FParent, title, text);
}

void TQtBrowserQuestions::Inform(const QString& title, const QString& text) {
    QMessageBox::about(FParent, title, text);
}

}  // namespace vantelm
