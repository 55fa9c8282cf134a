/*
 * Runs the main window: two archive paths, the list of changed files, and the buttons that
 * compare, copy the list and export. Comparing and exporting both go through CompareAndExport,
 * which records the paths used in FListedOriginal and FListedModified. A path edited away from
 * those empties the list, and viewers are opened with them rather than with the edits' text.
 * Closing sets FTerminated, which the progress object can ask for during a run and the export
 * checks afterwards.
 */
#include "deltascan/MainForm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "comparison/ArchiveComparer.h"
#include "comparison/SaveChoice.h"
#include "controls/ApplicationErrors.h"
#include "controls/KtEdit.h"
#include "controls/KtSpeedButton.h"
#include "deltascan/ListBoxResults.h"
#include "deltascan/ViewerWindow.h"
#include "desktop/ApplicationStart.h"
#include "desktop/ArchiveOpenDialog.h"
#include "desktop/Clipboard.h"
#include "desktop/FileDrops.h"
#include "desktop/IniFile.h"
#include "desktop/ProgramIcon.h"
#include "desktop/WindowParts.h"
#include "desktop/WindowProgress.h"
#include "platform/Paths.h"

namespace vantelm {

namespace {

constexpr const char* kSection = "General";
constexpr const char* kOriginalKey = "Original File";
constexpr const char* kModifiedKey = "Modified File";

}  // namespace

TForm1::TForm1(TFileDialogs& dialogs, TClipboard& clipboard, std::string settingsPath, QWidget* parent)
    : QWidget(parent),
      FDialogs(dialogs),
      FClipboard(clipboard),
      FSettingsPath(std::move(settingsPath)),
      FLayout(QSize(481, 397)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setFont(WindowFont());
    setWindowIcon(ProgramIcon(QStringLiteral(":/icons/deltascan.svg")));
    resize(481, 397);
    CreateControls();

    // The callback looks up FComparer when it is called, so it can be made before the comparer
    // exists. The comparer comes last because it needs both the list and the progress.
    FResults =
        std::make_unique<TListBoxResults>(*ListBox1, [this](int32_t value) { return FComparer->ReasonFor(value); });
    FProgress = std::make_unique<TWindowProgress>(*ProgressBar1, [this] { return FTerminated; });
    FComparer = std::make_unique<TArchiveComparer>(*FResults, *FProgress);

    MakeArchiveOpenDialog(OpenDialog1);
    OpenDialog1.OnTypeChange = [this] { OpenDialog1TypeChange(); };
    MakeArchiveSaveDialog(SaveDialog1);

    // After FComparer is made, because KtEdit1Change uses it, and before LoadSettings, so that the
    // loaded paths pass through that handler and enable the buttons when both files exist.
    ConnectHandlers();
    LoadSettings();
}

// Defined here, where the types behind the smart pointers are complete, as deleting them requires.
TForm1::~TForm1() = default;

void TForm1::CreateControls() {
    KtSpeedButton1 = MakeFolderButton(this, "KtSpeedButton1", QStringLiteral("Browse for the original archive"));
    // 450 + 23 = 473 leaves 8 pixels to the right edge of the 481 wide layout; the edits end at 64
    // + 385 = 449, just before the buttons.
    FLayout.Place(KtSpeedButton1, {450, 8, 23, 21}, akTop | akRight);
    KtSpeedButton2 = MakeFolderButton(this, "KtSpeedButton2", QStringLiteral("Browse for the modified archive"));
    KtSpeedButton2->SetGlyph(KtSpeedButton1->Glyph());
    FLayout.Place(KtSpeedButton2, {450, 35, 23, 22}, akTop | akRight);
    for (TKtSpeedButton* button : {KtSpeedButton1, KtSpeedButton2}) button->setToolTip(button->accessibleName());
    GiveShortcut(*KtSpeedButton1, FirstButtonKeys());
    GiveShortcut(*KtSpeedButton2, SecondButtonKeys());

    Label1 = Named(new QLabel(QStringLiteral("Original"), this), "Label1");
    FLayout.PlaceLabel(Label1, {8, 11, 36, 13});
    Label2 = Named(new QLabel(QStringLiteral("Modified"), this), "Label2");
    FLayout.PlaceLabel(Label2, {8, 38, 40, 13});

    KtEdit1 = Named(new TKtEdit(this), "KtEdit1");
    FLayout.Place(KtEdit1, {64, 8, 385, 21}, akLeft | akTop | akRight);
    KtEdit2 = Named(new TKtEdit(this), "KtEdit2");
    FLayout.Place(KtEdit2, {64, 35, 385, 21}, akLeft | akTop | akRight);
    // Accessibility tools name each edit by its label.
    Label1->setBuddy(KtEdit1);
    Label2->setBuddy(KtEdit2);
    // A file dropped on an edit becomes its path (see eventFilter).
    KtEdit1->installEventFilter(this);
    KtEdit2->installEventFilter(this);

    ListBox1 = Named(new QListWidget(this), "ListBox1");
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets Qt measure one item for all, which keeps long lists quick; it holds as each item is a
    // single line in the same font.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setAccessibleName(QStringLiteral("Changed files"));
    // The filter sees the Delete key before the list does.
    ListBox1->installEventFilter(this);
    // Anchored on all four sides: 8 + 465 = 473 and 93 + 296 = 389 leave 8 pixels to the right and
    // below in the 481 by 397 layout.
    FLayout.Place(ListBox1, {8, 93, 465, 296}, akLeft | akTop | akRight | akBottom);

    Button1 = Named(new QPushButton(QStringLiteral("Compare"), this), "Button1");
    // Stays off until KtEdit1Change finds both files; the same goes for Button3.
    Button1->setEnabled(false);
    FLayout.Place(Button1, {8, 62, 75, 25});
    Button2 = Named(new QPushButton(QStringLiteral("Copy List"), this), "Button2");
    FLayout.Place(Button2, {89, 62, 75, 25});
    Button3 = Named(new QPushButton(QStringLiteral("Create Mod Archive"), this), "Button3");
    Button3->setEnabled(false);
    FLayout.Place(Button3, {170, 62, 127, 25});

    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    FLayout.Place(ProgressBar1, {303, 70, 170, 17}, akLeft | akTop | akRight);
    NoteLabel = Named(new QLabel(this), "NoteLabel");
    NoteLabel->setAccessibleName(QStringLiteral("Status"));
    // Shares its place with the progress bar, whose 70 to 87 lies within the label's 66 to 91. The
    // bar starts hidden, which leaves the label readable.
    FLayout.Place(NoteLabel, {303, 66, 170, 25}, akLeft | akTop | akRight);

    setTabOrder(KtEdit1, KtEdit2);
    setTabOrder(KtEdit2, ListBox1);
    setTabOrder(ListBox1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, ProgressBar1);
}

void TForm1::ConnectHandlers() {
    // textChanged also fires for setText, so paths that are loaded, browsed for or given to
    // OpenPaths are checked like typed ones. Both edits share one handler, as it reads the two
    // paths together.
    ConnectGuarded(this, KtEdit1, &QLineEdit::textChanged, &TForm1::KtEdit1Change);
    ConnectGuarded(this, KtEdit2, &QLineEdit::textChanged, &TForm1::KtEdit1Change);
    ConnectGuarded(this, KtEdit1, &QLineEdit::returnPressed, &TForm1::PathReturnPressed);
    ConnectGuarded(this, KtEdit2, &QLineEdit::returnPressed, &TForm1::PathReturnPressed);
    ConnectGuarded(this, KtSpeedButton1, &QToolButton::clicked, &TForm1::KtSpeedButton1Click);
    ConnectGuarded(this, KtSpeedButton2, &QToolButton::clicked, &TForm1::KtSpeedButton2Click);
    ConnectGuarded(this, ListBox1, &QListWidget::itemActivated, &TForm1::ListBox1Activate);
    ConnectGuarded(this, Button1, &QPushButton::clicked, &TForm1::Button1Click);
    ConnectGuarded(this, Button2, &QPushButton::clicked, &TForm1::Button2Click);
    ConnectGuarded(this, Button3, &QPushButton::clicked, &TForm1::Button3Click);
}

void TForm1::OpenPaths(const QStringList& paths) {
    // The first path is the original, the second the modified archive. A missing one leaves its
    // edit as it was, and further ones are ignored.
    if (paths.size() > 0) KtEdit1->setText(paths[0]);
    if (paths.size() > 1) KtEdit2->setText(paths[1]);
}

void TForm1::LoadSettings() {
    const TIniFile ini(FSettingsPath);
    KtEdit1->setText(PathText(ini.ReadString(kSection, kOriginalKey)));
    KtEdit2->setText(PathText(ini.ReadString(kSection, kModifiedKey)));
}

void TForm1::SaveSettings() {
    TIniFile ini(FSettingsPath);
    ini.WriteString(kSection, kOriginalKey, PathBytes(KtEdit1->text()));
    ini.WriteString(kSection, kModifiedKey, PathBytes(KtEdit2->text()));
    ini.UpdateFile();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The window goes whatever happens here: a failed save is shown, and a
    // running comparison ends after its current file.
    FTerminated = true;
    // Guarded, so that a failed save does not keep the lines below from closing the viewers and
    // accepting the event.
    Guarded([this] { SaveSettings(); });
    // The viewers are windows of their own: they go with this one, so that
    // the program ends as before.
    for (TViewerWindow* viewer : findChildren<TViewerWindow*>(Qt::FindDirectChildrenOnly)) viewer->close();
    event->accept();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    Guarded([this] { FLayout.Apply(size()); });
    QWidget::resizeEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The edits take a dropped file's path in place of Qt's own text drop.
    if ((watched == KtEdit1 || watched == KtEdit2) && IsDragAndDropEvent(*event)) {
        // The cast holds because watched was just found to be one of the two edits.
        auto* edit = static_cast<TKtEdit*>(watched);
        Guarded([&] {
            HandleFileDropEvent(*this, *event, SingleLocalFileDrop,
                                [edit](const QStringList& paths) { ReplaceTextAsTyped(*edit, paths.first()); });
        });
        // The event counts as handled even when nothing usable was dropped, so that the edit does
        // not insert the text of the drop itself.
        return true;
    }
    // Only a key press that ListBox1KeyDown used up is kept from the list; arrows and the rest go
    // on to it.
    bool handled = false;
    if (watched == ListBox1 && event->type() == QEvent::KeyPress)
        Guarded([&] { handled = ListBox1KeyDown(static_cast<const QKeyEvent&>(*event)); });
    return handled || QWidget::eventFilter(watched, event);
}

void TForm1::KtEdit1Change() {
    // Tested at each change of either text, so the buttons follow the paths as they stand; one
    // missing file turns both off.
    const bool ready = FileExists(PathBytes(KtEdit1->text())) && FileExists(PathBytes(KtEdit2->text()));
    Button1->setEnabled(ready);
    Button3->setEnabled(ready);
    // The list and its viewers stand for the paths compared: another path
    // empties it, so that nothing on screen belongs to the old archives.
    if (!FComparer->Running() &&
        (PathBytes(KtEdit1->text()) != FListedOriginal || PathBytes(KtEdit2->text()) != FListedModified)) {
        // After comparing a.x with b.x, one more letter in either path gets here. Typing the old
        // path back does not refill the list; that takes a new comparison.
        FComparer->Forget();
        ShowNote(QString(), QString());
    }
}

void TForm1::PathReturnPressed() {
    if (Button1->isEnabled()) Button1->click();
}

// The path shortened from its start: the file's own name is what tells.
void TForm1::ShowNote(const QString& text, const QString& path) {
    const QFontMetrics metrics = NoteLabel->fontMetrics();
    // The path gets the width that the text leaves: in a label 170 wide, 60 for the text leave
    // 110. The tooltip and the description keep it whole.
    NoteLabel->setText(text +
                       metrics.elidedText(path, Qt::ElideLeft, NoteLabel->width() - metrics.horizontalAdvance(text)));
    NoteLabel->setToolTip(text + path);
    NoteLabel->setAccessibleDescription(text + path);
}

void TForm1::KtSpeedButton1Click() { Browse(*KtEdit1); }

void TForm1::KtSpeedButton2Click() { Browse(*KtEdit2); }

// The dialog keeps the text it was given, also when cancelled: the save
// dialog takes its first folder from it.
void TForm1::Browse(TKtEdit& edit) {
    OpenDialog1.FileName = edit.text();
    if (FDialogs.Execute(OpenDialog1)) edit.setText(OpenDialog1.FileName);
}

void TForm1::OpenDialog1TypeChange() { OpenDialog1.DefaultExt = DefaultExtForFilter(OpenDialog1.FilterIndex); }

void TForm1::Button1Click() { CompareAndExport(QString()); }

void TForm1::Button2Click() {
    QString text;
    // The names as they are, each byte the character of the same code: what the
    // list shows escapes control codes.
    for (int i = 0; i < FResults->Count(); ++i) text += NameBytesText(FResults->Text(i)) + QStringLiteral("\r\n");
    // Each name ends with a line break, the last one too: "a" and "b" give "a\r\nb\r\n".
    FClipboard.SetText(text);
}

void TForm1::Button3Click() {
    // The file type offered for saving is chosen from the modified archive's path as it is now,
    // anew at each press.
    const TSaveDialogChoice choice = SaveDialogChoiceFor(PathBytes(KtEdit2->text()));
    SaveDialog1.FilterIndex = choice.FilterIndex;
    SaveDialog1.DefaultExt = PathText(choice.DefaultExt);
    // Set once, then kept for the life of the window.
    if (SaveDialog1.InitialDir.isEmpty())
        SaveDialog1.InitialDir = PathText(ExtractFilePath(PathBytes(OpenDialog1.FileName)));
    SaveDialog1.FileName.clear();
    if (!FDialogs.Execute(SaveDialog1)) return;
    const QString target = SaveDialog1.FileName;
    // Clears the note of an earlier export, so that it does not stand there while this one runs.
    ShowNote(QString(), QString());
    CompareAndExport(target);
    // Closed meanwhile: the export stopped after its current file.
    if (FTerminated) return;
    const int written = ListBox1->count();
    ShowNote(QStringLiteral("Wrote %1 to ")
                 .arg(written == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(written)),
             target);
}

// Returns true only when an item was removed; other keys, or Delete with nothing selected, are
// left to the list. The entry goes from the list alone, not from an archive.
bool TForm1::ListBox1KeyDown(const QKeyEvent& key) {
    if (key.key() != Qt::Key_Delete) return false;
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty()) return false;
    const int position = ListBox1->row(selected.first());
    FResults->Delete(position);
    // The next item has moved up to the same position and is selected, so Delete can be pressed
    // repeatedly. Of three items, deleting 1 selects the former 2 at position 1; deleting the
    // last, 2, selects 1; deleting a sole item leaves no selection.
    if (position < ListBox1->count())
        ListBox1->setCurrentRow(position);
    else if (position > 0)
        ListBox1->setCurrentRow(position - 1);
    else
        ListBox1->clearSelection();
    return true;
}

void TForm1::ListBox1Activate() {
    const int row = ListBox1->currentRow();
    if (row < 0) return;
    // The value is an index into the modified archive that was compared, so the viewer gets the
    // recorded paths, whatever the edits say by now. This window is passed along so that
    // closeEvent can find the viewer among its children.
    OpenViewer({FDialogs, FSpritePalettes, FUrlOpener}, FResults->Text(row), FResults->Value(row), FListedOriginal,
               FListedModified, this)
        ->show();
}

void TForm1::CompareAndExport(const QString& exportPath) {
    // A press during a comparison changes nothing: its list keeps its paths.
    if (!FComparer->Running()) {
        // Recorded before the run starts, so that KtEdit1Change has the right paths to compare
        // with from then on.
        FListedOriginal = PathBytes(KtEdit1->text());
        FListedModified = PathBytes(KtEdit2->text());
    }
    // Uses the recorded paths, not the edits, whose text may have been changed while a comparison
    // is running.
    FComparer->CompareAndExport(FListedOriginal, FListedModified, PathBytes(exportPath));
}

}  // namespace vantelm
