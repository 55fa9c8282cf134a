#include "packfill/MainForm.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "archive/kinds/AddRun.h"
#include "controls/KtEdit.h"
#include "controls/KtSpeedButton.h"
#include "controls/KtSpinEdit.h"
#include "controls/KtSpinEditButton.h"
#include "desktop/ApplicationStart.h"
#include "desktop/ArchiveOpenDialog.h"
#include "desktop/FileDrops.h"
#include "desktop/IniFile.h"
#include "desktop/ProgramIcon.h"
#include "desktop/WindowParts.h"

namespace vantelm::packfill {

namespace {

constexpr const char* kSection = "General";
constexpr const char* kOriginalKey = "Original File";
constexpr QRect kEdit1Bounds{64, 8, 385, 21};
constexpr QRect kButton1Bounds{398, 35, 75, 25};

}  // namespace

QString AddNoteText(int added, int replaced, int unchanged, const QString& archive, int32_t palette) {
    const auto files = [](int count) {
        return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
    };
    QStringList parts;
    if (added > 0 || (replaced == 0 && unchanged == 0)) parts << QStringLiteral("added %1").arg(files(added));
    if (replaced > 0) parts << QStringLiteral("replaced %1").arg(files(replaced));
    if (unchanged > 0) parts << QStringLiteral("kept %1 unchanged").arg(files(unchanged));
    QString text = parts.size() > 1 ? parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) +
                                          QStringLiteral(" and ") + parts.back()
                                    : parts.front();
    text[0] = text[0].toUpper();
    return text + QStringLiteral(" in %1 (palette number %2 for sprites)").arg(archive).arg(palette);
}

QString ChosenFilesText(const QStringList& paths) {
    if (paths.isEmpty()) return QStringLiteral("No files chosen");
    QString text =
        paths.size() == 1 ? QStringLiteral("1 file chosen") : QStringLiteral("%1 files chosen").arg(paths.size());
    for (const QString& path : paths) text += QLatin1Char('\n') + QFileInfo(path).fileName();
    return text;
}

TForm1::TForm1(TFileDialogs& dialogs, std::string settingsPath, QWidget* parent)
    : QWidget(parent), FDialogs(dialogs), FSettingsPath(std::move(settingsPath)), FLayout(QSize(481, 397)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setFont(WindowFont());
    setWindowIcon(ProgramIcon(QStringLiteral(":/icons/packfill.svg")));
    resize(481, 397);
    CreateControls();

    MakeArchiveOpenDialog(OpenDialog1);
    OpenDialog1.OnTypeChange = [this] { OpenDialog1TypeChange(); };
    OpenDialog2.Title = QStringLiteral("Choose Files");
    OpenDialog2.Filter = QStringLiteral("All Files|*.*");
    OpenDialog2.MultiSelect = true;

    OnNote = [this](const QString& text) { QMessageBox::information(this, windowTitle(), text); };
    ConnectHandlers();
    FitClientArea();
    ShowChosenFiles();
    LoadSettings();
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
    KtSpeedButton1 = MakeFolderButton(this, "KtSpeedButton1", QStringLiteral("Browse for the archive"));
    KtSpeedButton1->setToolTip(KtSpeedButton1->accessibleName());
    GiveShortcut(*KtSpeedButton1, FirstButtonKeys());
    FLayout.Place(KtSpeedButton1, {450, 8, 23, 21}, akTop | akRight);
    Label1 = Named(new QLabel(QStringLiteral("Lod"), this), "Label1");
    FLayout.PlaceLabel(Label1, {8, 11, 17, 13});

    KtSpeedButton2 = MakeFolderButton(this, "KtSpeedButton2", QStringLiteral("Files"));
    KtSpeedButton2->SetGlyph(KtSpeedButton1->Glyph());
    GiveShortcut(*KtSpeedButton2, SecondButtonKeys());
    FLayout.Place(KtSpeedButton2, {345, 35, 23, 21}, akTop | akRight);

    Label2 = Named(new QLabel(QStringLiteral("Palette (for sprites)"), this), "Label2");
    FLayout.PlaceLabel(Label2, {8, 38, 98, 13});
    Label3 = Named(new QLabel(QStringLiteral("Files"), this), "Label3");
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // "Files", its button and "Add" keep their distances to the right edge
    // together, so that widening never slides one over the other.
    FLayout.PlaceLabel(Label3, {318, 38, 21, 13}, akTop | akRight);

    KtEdit1 = Named(new TKtEdit(this), "KtEdit1");
    FLayout.Place(KtEdit1, kEdit1Bounds, akLeft | akTop | akRight);
    Button1 = Named(new QPushButton(QStringLiteral("Add"), this), "Button1");
    FLayout.Place(Button1, kButton1Bounds, akTop | akRight);

    KtSpinEdit1 = Named(new TKtSpinEdit(this), "KtSpinEdit1");
    KtSpinEdit1->Button().SpinFactor = 15;
    KtSpinEdit1->Button().SetFocusControl(KtSpinEdit1);
    FLayout.Place(KtSpinEdit1, {128, 35, 121, 21});

    // Accessibility tools name each edit by its label.
    Label1->setBuddy(KtEdit1);
    Label2->setBuddy(KtSpinEdit1);

    // Drops anywhere but on the path edit choose files, also on the palette
    // number, which would otherwise take the dragged text.
    setAcceptDrops(true);
    KtEdit1->installEventFilter(this);
    KtSpinEdit1->installEventFilter(this);

    setTabOrder(KtEdit1, Button1);
    setTabOrder(Button1, KtSpinEdit1);
}

void TForm1::ConnectHandlers() {
    ConnectGuarded(this, KtSpeedButton1, &QToolButton::clicked, &TForm1::KtSpeedButton1Click);
    ConnectGuarded(this, KtSpeedButton2, &QToolButton::clicked, &TForm1::KtSpeedButton2Click);
    ConnectGuarded(this, Button1, &QPushButton::clicked, &TForm1::Button1Click);
}

// The margin right of and below "Add" equals the margin above the path edit.
// That size is the smallest the window takes; it grows in width only, so
// that a long archive path can be read.
void TForm1::FitClientArea() {
    const int margin = kEdit1Bounds.top();
    const QSize fitted(kButton1Bounds.x() + kButton1Bounds.width() + margin,
                       kButton1Bounds.y() + kButton1Bounds.height() + margin);
    resize(fitted);
    setMinimumSize(fitted);
    setMaximumHeight(fitted.height());
}

void TForm1::resizeEvent(QResizeEvent* event) {
    Guarded([this] { FLayout.Apply(size()); });
    QWidget::resizeEvent(event);
}

void TForm1::OpenPaths(const QStringList& paths) {
    if (!paths.isEmpty()) KtEdit1->setText(paths.first());
}

void TForm1::LoadSettings() {
    const TIniFile ini(FSettingsPath);
    KtEdit1->setText(PathText(ini.ReadString(kSection, kOriginalKey)));
}

void TForm1::SaveSettings() {
    TIniFile ini(FSettingsPath);
    ini.WriteString(kSection, kOriginalKey, PathBytes(KtEdit1->text()));
    ini.UpdateFile();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The window goes whatever happens here: a failed save is shown.
    Guarded([this] { SaveSettings(); });
    event->accept();
}

bool TForm1::event(QEvent* event) {
    if (!IsDragAndDropEvent(*event)) return QWidget::event(event);
    Guarded([&] {
        HandleFileDropEvent(*this, *event, LocalFilesDrop, [this](const QStringList& paths) { ChooseFiles(paths); });
    });
    return true;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (!IsDragAndDropEvent(*event)) return QWidget::eventFilter(watched, event);
    if (watched == KtEdit1) {
        Guarded([&] {
            HandleFileDropEvent(*this, *event, SingleLocalFileDrop,
                                [this](const QStringList& paths) { ReplaceTextAsTyped(*KtEdit1, paths.first()); });
        });
    } else {
        Guarded([&] {
            HandleFileDropEvent(*this, *event, LocalFilesDrop,
                                [this](const QStringList& paths) { ChooseFiles(paths); });
        });
    }
    return true;
}

void TForm1::KtSpeedButton1Click() {
    OpenDialog1.FileName = KtEdit1->text();
    if (FDialogs.Execute(OpenDialog1)) KtEdit1->setText(OpenDialog1.FileName);
}

void TForm1::OpenDialog1TypeChange() { OpenDialog1.DefaultExt = DefaultExtForFilter(OpenDialog1.FilterIndex); }

void TForm1::KtSpeedButton2Click() {
    OpenDialog2.FileNames.clear();
    // Cancelling leaves no files chosen, whatever the dialog did meanwhile.
    if (!FDialogs.Execute(OpenDialog2)) OpenDialog2.FileNames.clear();
    ShowChosenFiles();
}

// As if chosen in the files dialog: the files wait for "Add".
void TForm1::ChooseFiles(const QStringList& paths) {
    OpenDialog2.FileNames = paths;
    OpenDialog2.FileName = paths.value(0);
    ShowChosenFiles();
}

void TForm1::ShowChosenFiles() {
    const QString text = ChosenFilesText(OpenDialog2.FileNames);
    KtSpeedButton2->setToolTip(WithShortcutText(text, *KtSpeedButton2));
    KtSpeedButton2->setAccessibleDescription(text);
}

// Each add is complete on disk when it returns: a failure keeps the files
// added before it, and its explanation says how many they were.
void TForm1::Button1Click() {
    TKtAddRequest request{.ArchivePath = PathBytes(KtEdit1->text()), .PaletteIndex = KtSpinEdit1->GetValue()};
    request.KeepUnchanged = false;  // the adder's own rule: every file replaces its entry
    for (const QString& file : OpenDialog2.FileNames) request.Files.push_back(PathBytes(file));
    TKtAddTally tally;
    // The archive is on its device before the note says what was done.
    AddFiles(request, tally);
    if (request.Files.empty()) return;
    OnNote(AddNoteText(tally.Added, tally.Replaced, tally.Unchanged, QFileInfo(KtEdit1->text()).fileName(),
                       request.PaletteIndex));
}

}  // namespace vantelm::packfill
