/*
 * Filters the comparer's results and checks its two input archives. Each result passes through
 * Append, which drops skipped names and marks the skips that matched; Unmatched reads those marks,
 * so it means something only after a comparison. The marks are never cleared and add up over
 * repeated comparisons.
 */
#include "cli/ComparerSession.h"

#include "archive/container/NamePattern.h"
#include "cli/Failure.h"
#include "cli/Text.h"
#include "platform/Paths.h"

namespace vantelm::cli {

void SkippingEntries::Append(const std::string& text, int32_t value) {
    bool skip = false;
    // The loop goes on after a match so that every skip that fits is marked: for a.bmp, both
    // "a.bmp" and "*.bmp" count as used.
    for (size_t k = 0; k < FSkipped.size(); ++k) {
        const TypedName& skipped = FSkipped[k];
        if (skipped.pattern ? MatchesNamePattern(skipped.bytes, text) : SameTextAscii(text, skipped.bytes)) {
            FMatched[k] = true;
            skip = true;
        }
    }
    if (!skip) TResultEntries::Append(text, value);
}

std::vector<std::string> SkippingEntries::Unmatched() const {
    std::vector<std::string> names;
    for (size_t k = 0; k < FSkipped.size(); ++k)
        if (!FMatched[k]) names.push_back(FSkipped[k].bytes);
    return names;
}

void CheckInputs(const std::string& originalPath, const std::string& modifiedPath, bool quiet, std::ostream& err) {
    // The opened archives are dropped at once; only a failure to open matters here.
    OpenArchive(originalPath, TKtVariant::Comparer);
    OpenArchive(modifiedPath, TKtVariant::Comparer);
    if (!quiet && std::string_view(KindOfPath(originalPath)) != KindOfPath(modifiedPath))
        err << "vantelm: warning: " << ShowPath(originalPath) << " is read as " << KindWithArticle(originalPath)
            << " archive and " << ShowPath(modifiedPath) << " as " << KindWithArticle(modifiedPath)
            << " archive; files of different kinds of archive compare as different\n";
}

}  // namespace vantelm::cli
