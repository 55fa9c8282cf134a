// The result list shown in the window's list box: each item's text is the
// file's name, its user data the file's index in the modified archive.
#pragma once

#include "comparison/ResultList.h"

class QListWidget;
class QString;

namespace vantelm {

class TListBoxResults : public TResultList {
public:
    explicit TListBoxResults(QListWidget& box) : FBox(box) {}

    void Clear() override;
    void Append(const std::string& text, int32_t value) override;
    void Delete(int32_t position) override;
    int32_t Count() const override;
    std::string Text(int32_t position) const override;
    int32_t Value(int32_t position) const override;

private:
    void Check(int32_t position) const;

    QListWidget& FBox;
};

// Names inside archives are bytes; each shows as the character of the same
// code, so the text turns back into the same bytes.
QString NameText(const std::string& name);

}  // namespace vantelm
