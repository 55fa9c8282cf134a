/*
 * Keeps the comparison's results in the items of a list widget. Append stores the raw name bytes
 * and the value beside the shown text, and Text and Value read those back, so the escaping done
 * for display does not reach their callers. Access by position passes Check first, which throws
 * EListError outside 0 to Count() - 1.
 */
#include "deltascan/ListBoxResults.h"

#include <QListWidget>

#include "archive/common/NameEscapes.h"
#include "platform/Exceptions.h"

namespace vantelm {

namespace {
// The name's bytes, as the list gives them back: the shown text escapes some.
constexpr int kNameBytesRole = Qt::UserRole + 1;
}  // namespace

QString NameText(const std::string& name) { return QString::fromStdString(ShowName(name)); }

// The length is given, so a zero byte does not end the name; byte 0xE9 becomes U+00E9.
QString NameBytesText(const std::string& name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString ReasonToolTip(TListReason reason) {
    switch (reason) {
        case TListReason::NewFile: return QStringLiteral("New: the original archive has no file of this name");
        case TListReason::StoredSize: return QStringLiteral("Changed: its stored size differs from the original's");
        case TListReason::UnpackedSize: return QStringLiteral("Changed: its unpacked size differs from the original's");
        case TListReason::Content: return QStringLiteral("Changed: its stored bytes differ from the original's");
    }
    return {};
}

void TListBoxResults::Check(int32_t position) const {
    if (position < 0 || position >= Count()) throw EListError(position);
}

void TListBoxResults::Clear() { FBox.clear(); }

void TListBoxResults::Append(const std::string& text, int32_t value) {
    auto* item = new QListWidgetItem(NameText(text));
    item->setData(Qt::UserRole, value);
    item->setData(kNameBytesRole, QByteArray::fromStdString(text));
    // Without a known reason the item gets no tooltip.
    if (const auto reason = FReasonOf(value)) item->setToolTip(ReasonToolTip(*reason));
    FBox.addItem(item);
}

void TListBoxResults::Delete(int32_t position) {
    Check(position);
    // takeItem only detaches the item and leaves it to the caller, so it has to be deleted here.
    delete FBox.takeItem(position);
}

int32_t TListBoxResults::Count() const { return FBox.count(); }

std::string TListBoxResults::Text(int32_t position) const {
    Check(position);
    return FBox.item(position)->data(kNameBytesRole).toByteArray().toStdString();
}

int32_t TListBoxResults::Value(int32_t position) const {
    Check(position);
    return FBox.item(position)->data(Qt::UserRole).toInt();
}

}  // namespace vantelm
