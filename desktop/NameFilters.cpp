/*
 * Converts between filter text, Qt filters and 1-based positions, splitting the text anew on each
 * call. Filter n has its description at part 2n-2 and its patterns at part 2n-1, so an index from
 * FilterIndexOf fits FilterPatterns.
 */
#include "desktop/NameFilters.h"

namespace vantelm {

namespace {

QString QtPatterns(const QString& patterns) {
    QStringList parts = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& part : parts) {
        // Trimmed before the comparison, so that "*.lod; *.*" gives "*.lod *".
        part = part.trimmed();
        if (part == QLatin1String("*.*")) part = QStringLiteral("*");
    }
    return parts.join(QLatin1Char(' '));
}

}  // namespace

QStringList QtNameFilters(const QString& filterText) {
    const QStringList parts = filterText.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(parts[i] + QStringLiteral(" (") + QtPatterns(parts[i + 1]) + QLatin1Char(')'));
    return filters;
}

QStringList FilterPatterns(const QString& filterText, int index) {
    const QStringList parts = filterText.split(QLatin1Char('|'));
    // Filter 2 needs four parts: "A|*.a|B" has three and gives no patterns for it.
    if (index < 1 || 2 * index > parts.size()) return {};
    return QtPatterns(parts[2 * index - 1]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

int FilterIndexOf(const QString& filterText, const QString& chosen) {
    const QStringList parts = filterText.split(QLatin1Char('|'));
    const QStringList filters = QtNameFilters(filterText);
    for (qsizetype i = 0; i < filters.size(); ++i) {
        // When two filters share a description, the description alone finds the earlier one.
        if (chosen == filters[i] || chosen == parts[2 * i]) return static_cast<int>(i + 1);
    }
    return 0;
}

}  // namespace vantelm
