/*
 * Builds the window that shows one listed file. OpenViewer reads both records into a TRecordView,
 * and the constructor moves that view into MakePage, which picks the one child widget that fills
 * the window. The window itself keeps only the sound player.
 */
#include "deltascan/ViewerWindow.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "controls/ApplicationErrors.h"
#include "deltascan/ComparisonPages.h"
#include "deltascan/ImageComparison.h"
#include "deltascan/ListBoxResults.h"
#include "desktop/ApplicationStart.h"
#include "viewing/RecordReading.h"

namespace vantelm {

namespace {

QWidget* MakePage(TViewerServices services, TSoundPlayer& sounds, const std::string& modifiedPath, TRecordView view,
                  QWidget* parent) {
    switch (view.Kind) {
        case TRecordViewKind::Image:
            return new TImageComparison(std::move(view), modifiedPath, services.Dialogs, services.Palettes, parent);
        case TRecordViewKind::Palette: return MakePaletteComparison(view, parent);
        case TRecordViewKind::Text: return MakeTextComparison(view, parent);
        case TRecordViewKind::Binary:
        case TRecordViewKind::Sound:
        case TRecordViewKind::Undecodable: break;
    }
    // Binary, sound and undecodable records share the byte page, the only page given the sound
    // player.
    return MakeByteComparison(view, sounds, parent);
}

}  // namespace

TViewerWindow::TViewerWindow(TViewerServices services, const std::string& name, const std::string& modifiedPath,
                             TRecordView view, QWidget* parent)
    : QWidget(parent, Qt::Window), FSounds(services.Opener) {
    // Closing the window deletes it, so a pointer from OpenViewer must not be used after that.
    // This also means the window has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ViewerWindow"));
    setWindowTitle(QStringLiteral("%1 - %2").arg(NameText(name), QString::fromLatin1(kApplicationTitle)));
    setFont(WindowFont());
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakePage(services, FSounds, modifiedPath, std::move(view), this));
}

void TViewerWindow::keyPressEvent(QKeyEvent* event) {
    // Escape goes through close(), so it also deletes the window; other keys keep QWidget's
    // handling.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

TViewerWindow* OpenViewer(TViewerServices services, const std::string& name, int32_t index,
                          const std::string& originalPath, const std::string& modifiedPath, QWidget* parent) {
    // Read before the window is made: if this raises, no half-built viewer is left behind.
    TRecordView view = ReadRecordView(originalPath, modifiedPath, name, index);
    return new TViewerWindow(services, name, modifiedPath, std::move(view), parent);
}

}  // namespace vantelm
