// A sound: its length and format, and a button that plays it.
#pragma once

#include <QWidget>
#include <functional>

#include "viewing/WaveFormat.h"

namespace vantelm {

class TSoundView : public QWidget {
public:
    // playText is the button's caption ("&Play original").
    TSoundView(const TWaveFormat& format, const QString& playText, QWidget* parent);

    // Called when the user asks to hear it.
    std::function<void()> OnPlay;
};

}  // namespace vantelm
