// The two looks of the speed button: the plain push-button look drawn with
// the widget's style, and the styled look drawn from the colour theme.
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>

#include "controls/KtColorPainting.h"
#include "controls/KtSpeedButton.h"

namespace vantelm {

namespace {

using enum TThemeColor;

// TextShowMnemonic matches the flag CaptionSize measures with, so an ampersand that marks a
// mnemonic is neither counted in the width nor drawn.
constexpr int kCaptionFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip | Qt::TextShowMnemonic;

// A rectangle from its left and top to its right and bottom, both exclusive.
QRect Bounds(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

// Exclusive counts as pressed too, so both looks draw it sunken or checked like a button held
// down.
bool IsPressed(TButtonState state) { return state == TButtonState::Down || state == TButtonState::Exclusive; }

}  // namespace

// Measures with the canvas's font, so FCanvas must already point to the painter in use. An empty
// caption has no height either, where the font metrics could still report a line.
QSize TKtSpeedButton::CaptionSize() const {
    if (text().isEmpty()) return QSize(0, 0);
    return FCanvas->fontMetrics().size(Qt::TextShowMnemonic, text());
}

// Draws the edge as four one-pixel strips that leave out the corner pixels, which gives a slightly
// rounded look. At 20 by 10 the top strip covers x 1 to 18 and the left one y 1 to 8, so (0, 0)
// keeps what was there. The pen stays changed, so callers set their own before drawing text.
void TKtSpeedButton::DrawButtonFrame(const QColor& color) {
    QPainter& canvas = *FCanvas;
    canvas.setPen(color);
    const int w = width(), h = height();
    canvas.fillRect(Bounds(1, 0, w - 1, 1), color);
    canvas.fillRect(Bounds(1, h - 1, w - 1, h), color);
    canvas.fillRect(Bounds(0, 1, 1, h - 1), color);
    canvas.fillRect(Bounds(w - 1, 1, w, h - 1), color);
}

void TKtSpeedButton::PaintStyledButton() {
    QPainter& canvas = *FCanvas;
    TKtColorTheme& theme = Theme();
    theme.CheckSystemColors();
    const auto color = [&theme](TThemeColor which) { return ToQColor(theme.EffectiveColor(which)); };
    const bool hot = FMouseInControl;
    const int w = width(), h = height();
    const TButtonPlacement place =
        PlaceGlyphAndCaption(size(), FGlyph.size(), CaptionSize(), FLayout, FMargin, FSpacing);
    // Kept as a TColor because DrawGlyph and MixColors take that, while the painter needs the
    // QColor the lambda returns.
    const TColor buttonColor = theme.EffectiveColor(ButtonColor);

    // Enabled is tested before the state, so a disabled widget takes the last branch even while
    // FState is still Down or Exclusive.
    if (isEnabled() && IsPressed(FState)) {
        canvas.fillRect(Bounds(1, 1, w - 1, h - 1), color(CheckedButtonColor));
        DrawButtonFrame(color(SelBorderColor));
        const TColor light = theme.EffectiveColor(LightColor), checked = theme.EffectiveColor(CheckedButtonColor),
                     dark = theme.EffectiveColor(DarkColor);
        // Two bands of four rows need ten rows in all: at h = 10 they cover rows 1 to 4 and 5 to
        // 8. At h = 9 they would overlap on row 4, so the inside is split at h / 2 instead, into
        // rows 1 to 3 and 4 to 7.
        if (h >= 10) {
            FillGradient(canvas, Bounds(1, 1, w - 1, 5), light, checked);
            FillGradient(canvas, Bounds(1, h - 5, w - 1, h - 1), checked, dark);
        } else {
            FillGradient(canvas, Bounds(1, 1, w - 1, h / 2), light, checked);
            FillGradient(canvas, Bounds(1, h / 2, w - 1, h - 1), checked, dark);
        }
        canvas.drawPixmap(place.Glyph, FGlyph);
    } else if (isEnabled() && hot) {
        FillGradient(canvas, Bounds(1, 1, w - 1, h - 1), theme.EffectiveColor(SelButtonColor1),
                     theme.EffectiveColor(SelButtonColor2));
        theme.DrawGlyph(canvas, place.Glyph.x(), place.Glyph.y(), FGlyph, ODS_HOTLIGHT, buttonColor, false);
        DrawButtonFrame(color(SelBorderColor));
    } else if (isEnabled()) {
        canvas.setBrush(color(ButtonColor));
        if (FTransparent)
            canvas.setBrush(Qt::NoBrush);
        else
            canvas.fillRect(rect(), color(ButtonColor));
        canvas.drawPixmap(place.Glyph, FGlyph);
    } else {
        // A transparent button fills nothing here, so what lies behind it stays visible around the
        // glyph.
        if (!FTransparent) canvas.fillRect(rect(), color(ButtonColor));
        theme.DrawGlyph(canvas, place.Glyph.x(), place.Glyph.y(), FGlyph, ODS_DISABLED, buttonColor, false);
        // A disabled button that is down has no checked fill, and this frame is what still tells
        // it apart.
        if (FDown) DrawButtonFrame(ToQColor(MixColors(theme.EffectiveColor(DisabledColor), buttonColor, 160)));
    }

    canvas.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : color(DisabledColor));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawText(place.Caption, kCaptionFlags, text());

    // Comes last because it paints the same edge pixels as the frames above. An Exclusive button
    // with the mouse away therefore ends up with this frame in place of the selection border; with
    // the mouse over it, the selection border stays.
    if ((FState == TButtonState::Disabled || (!hot && FState != TButtonState::Down)) && FDrawFrame)
        DrawButtonFrame(ToQColor(MixColors(clBtnShadow, buttonColor, 180)));
}

// The picture of the glyph for the state, when the glyph holds one per state.
QPixmap TKtSpeedButton::PlainGlyph() const {
    if (FGlyph.isNull()) return FGlyph;
    // FNumGlyphs must be at least 1. A strip 48 pixels wide with 3 glyphs gives pictures 16 wide.
    const int pictureWidth = FGlyph.width() / FNumGlyphs;
    // The state's numeric value picks the picture, so the pictures in the strip must follow the
    // order of TButtonState. A state beyond the end of the strip falls back to the first picture.
    int index = static_cast<int>(FState);
    if (index >= FNumGlyphs) index = 0;
    const QPixmap picture = FGlyph.copy(index * pictureWidth, 0, pictureWidth, FGlyph.height());
    // A disabled button that landed on the first picture has none of its own, so the style makes a
    // disabled version of it.
    if (FState != TButtonState::Disabled || index != 0) return picture;
    QStyleOption option;
    option.initFrom(this);
    return style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
}

void TKtSpeedButton::PaintPlainButton() {
    QPainter& canvas = *FCanvas;
    const bool pressed = IsPressed(FState);
    if (!FTransparent) canvas.fillRect(rect(), palette().button());
    if (!FFlat || pressed || (FMouseInControl && isEnabled())) {
        QStyleOptionToolButton option;
        option.initFrom(this);
        // initFrom takes its flags from the widget. They are cleared so that only FState and
        // FMouseInControl decide how the panel looks.
        option.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On | QStyle::State_Raised);
        if (FMouseInControl && isEnabled()) option.state |= QStyle::State_MouseOver;
        if (pressed) option.state |= QStyle::State_Sunken;
        if (FState == TButtonState::Exclusive) option.state |= QStyle::State_On;
        option.state |= FFlat ? QStyle::State_AutoRaise : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &canvas, this);
    }

    // Placement uses the size of the single picture, not of the whole strip, or the caption would
    // be pushed away by the unseen pictures.
    const QPixmap glyph = PlainGlyph();
    const TButtonPlacement place =
        PlaceGlyphAndCaption(size(), glyph.size(), CaptionSize(), FLayout, FMargin, FSpacing);
    // Glyph and caption move together by one pixel, which keeps their spacing while the button
    // looks pushed in.
    const QPoint shift = pressed ? QPoint(1, 1) : QPoint(0, 0);
    canvas.drawPixmap(place.Glyph + shift, glyph);
    canvas.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawText(place.Caption.translated(shift), kCaptionFlags, text());

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &canvas, this);
    }
}

}  // namespace vantelm
