/*
 * Translates the edit's base codes, range and separator into what the number reader and writer
 * take. Text crosses over as Latin-1, one byte per character.
 */
#include "controls/SpinValueText.h"

#include <QLocale>

#include <algorithm>

#include "controls/NumberText.h"

namespace vantelm {

int ReadingBase(int base) { return base <= 1 ? 10 : base; }

int WritingBase(int base) {
    if (base == 0) return 10;
    if (base == 1) return 16;
    return base;
}

int InputBase(int base) { return base <= 1 ? 16 : base; }

int32_t ClampValue(int32_t value, int32_t minValue, int32_t maxValue) {
    // std::clamp is undefined for reversed bounds.
    if (maxValue < minValue) return value;
    return std::clamp(value, minValue, maxValue);
}

QString SpinValueText(int32_t value, int base, char separator, int digits) {
    QString text = QString::fromLatin1(FormatInteger(value, WritingBase(base), separator, digits, true));
    // The sign stays in front: -255 is written "-FF" and becomes "-$FF".
    if (base == 1) text.insert(text.startsWith(QLatin1Char('-')) ? 1 : 0, QLatin1Char('$'));
    return text;
}

std::string TextBytes(const QString& text) { return text.toLatin1().toStdString(); }

char SystemThousandsSeparator() {
    const QString separator = QLocale::system().groupSeparator();
    if (separator.size() != 1) return ',';
    const QChar c = separator.at(0);
    // Latin-1 bytes equal the first 256 code points, so the cast loses nothing. Wider spaces, such
    // as the narrow no-break space U+202F, are handled next.
    if (c.unicode() <= 0xFF) return static_cast<char>(c.unicode());
    if (c.isSpace()) return static_cast<char>(0xA0);
    return ',';
}

}  // namespace vantelm
