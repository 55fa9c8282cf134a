/*
 * Puts a play button beside a selectable description of the sound's format. Each click looks up
 * OnPlay afresh, so the owner can set it after construction.
 */
#include "display/SoundView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "controls/ApplicationErrors.h"

namespace vantelm {

TSoundView::TSoundView(const TWaveFormat& format, const QString& playText, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* play = new QPushButton(playText, this);
    auto* about = new QLabel(QStringLiteral("Sound: %1").arg(QString::fromStdString(DescribeWave(format))), this);
    about->setTextInteractionFlags(Qt::TextSelectableByMouse);
    play->setAccessibleDescription(about->text());
    layout->addWidget(play);
    layout->addWidget(about, 1);
    connect(play, &QPushButton::clicked, this, [this] {
        // OnPlay may throw, and Qt does not support exceptions leaving a slot, so the call goes
        // through Guarded.
        Guarded([this] {
            if (OnPlay) OnPlay();
        });
    });
}

}  // namespace vantelm
