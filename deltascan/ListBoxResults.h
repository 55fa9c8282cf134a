// The result list shown in the window's list box: each item's text is the
// file's name, its user data the file's index in the modified archive, its
// tooltip why the file is listed.
#pragma once

#include <functional>
#include <optional>

#include "comparison/ArchiveComparer.h"
#include "comparison/ResultList.h"

class QListWidget;
class QString;

namespace vantelm {

class TListBoxResults : public TResultList {
public:
    // reasonOf: why the file of that index is listed, when known.
    TListBoxResults(QListWidget& box, std::function<std::optional<TListReason>(int32_t)> reasonOf)
        : FBox(box), FReasonOf(std::move(reasonOf)) {}

    void Clear() override;
    void Append(const std::string& text, int32_t value) override;
    void Delete(int32_t position) override;
    int32_t Count() const override;
    std::string Text(int32_t position) const override;
    int32_t Value(int32_t position) const override;

private:
    void Check(int32_t position) const;

    QListWidget& FBox;
    std::function<std::optional<TListReason>(int32_t)> FReasonOf;
};

// Whether a listed file is new or changed, and what changed: the command
// line's A and M with their reasons, as a sentence.
QString ReasonToolTip(TListReason reason);

// Names inside archives are bytes; shown as every program shows them, each
// byte the character of the same code, control codes escaped.
QString NameText(const std::string& name);
// A name's bytes unescaped, each the character of the same code (for the clipboard).
QString NameBytesText(const std::string& name);

}  // namespace vantelm
