// What the browser's archive-manager actions ask and tell besides a yes or
// a no: a file's new name, and a report to read (a file's properties, what
// Test Archive found). Behind an interface, so that tests answer without a
// modal window.
#pragma once

#include <QString>
#include <utility>
#include <vector>

class QWidget;

namespace vantelm {

// Lines of a report: a caption and its text.
using TReportLines = std::vector<std::pair<QString, QString>>;

class TEntryQuestions {
public:
    virtual ~TEntryQuestions() = default;
    // The new name for the file shown as oldName, starting from name; true
    // when the user confirmed one.
    virtual bool AskNewName(const QString& oldName, QString& name) = 0;
    // Shows the lines under title until the user closes them.
    virtual void ShowReport(const QString& title, const TReportLines& lines) = 0;
};

class TQtEntryQuestions : public TEntryQuestions {
public:
    explicit TQtEntryQuestions(QWidget* parent) : FParent(parent) {}
    bool AskNewName(const QString& oldName, QString& name) override;
    void ShowReport(const QString& title, const TReportLines& lines) override;

private:
    QWidget* FParent;
};

}  // namespace vantelm
