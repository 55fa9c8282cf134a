// What the browser asks the user besides file names: how to extract, and
// whether to go on with a change to the archive. Behind an interface, so
// that tests answer without a modal window.
#pragma once

#include <QString>

class QWidget;

namespace vantelm {

struct TExtractChoice {
    bool HasSelection = false;  // whether "Selected files" can be chosen
    bool SelectedOnly = false;
    bool Raw = false;
    bool Overwrite = false;
    QString Folder;
};

// What to do with a file that an extract finds in its place, as file
// managers ask it; the "all" answers hold for the rest of the run.
enum class TReplaceAnswer { Replace, Skip, ReplaceAll, SkipAll, Cancel };

class TBrowserQuestions {
public:
    virtual ~TBrowserQuestions() = default;
    // Shows the choice as it is; true when the user confirmed it.
    virtual bool ChooseExtract(TExtractChoice& choice) = 0;
    // A yes-or-no question about a change; true for yes.
    virtual bool Confirm(const QString& title, const QString& question) = 0;
    // path exists where an extract writes.
    virtual TReplaceAnswer AskReplace(const QString& path) = 0;
    // Something the user must learn at once, which changes nothing.
    virtual void Warn(const QString& title, const QString& text) = 0;
    // What the user asked to see (About).
    virtual void Inform(const QString& title, const QString& text) = 0;
};

class TQtBrowserQuestions : public TBrowserQuestions {
public:
    explicit TQtBrowserQuestions(QWidget* parent) : FParent(parent) {}
    bool ChooseExtract(TExtractChoice& choice) override;
    bool Confirm(const QString& title, const QString& question) override;
    TReplaceAnswer AskReplace(const QString& path) override;
    void Warn(const QString& title, const QString& text) override;
    void Inform(const QString& title, const QString& text) override;

private:
    QWidget* FParent;
};

}  // namespace vantelm
