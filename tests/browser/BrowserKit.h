// The browser's window driven headless: file dialogs and questions answered
// by the test, the error box replaced by a list of the messages it would show.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/kinds/EntryRecord.h"
#include "archive/kinds/OpenByExtension.h"
#include "browser/ArchiveModel.h"
#include "browser/BrowserQuestions.h"
#include "browser/BrowserWindow.h"
#include "browser/EntryTableView.h"
#include "display/SoundPlayer.h"
#include "tests/kit/Archives.h"
#include "tests/kit/Bytes.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/WindowFixture.h"

namespace vantelm::test {

// Drives a TBrowserWindow with no one at the screen. BrowserTest::Open builds the window around
// the two fakes here and the dialogs of the base fixture, SelectRows and Trigger act on it as a
// user would, and Names reads back what the list shows. The fakes answer from fields a test sets
// and note what they were asked, so a test sets its answers first, triggers the action, then reads
// the notes.
class FakeQuestions : public TBrowserQuestions {
public:
    bool ChooseExtract(TExtractChoice& choice) override {
        // The offer is noted before the test's function edits it, so Extracts holds what the
        // window proposed, not what was answered.
        Extracts.push_back(choice);
        return Extract ? Extract(choice) : false;
    }
    bool Confirm(const QString&, const QString& question) override {
        Questions << question;
        return Yes;
    }
    TReplaceAnswer AskReplace(const QString& path) override {
        Replacing << path;
        // A run that asks more often than the test planned for is told to cancel, and Replacing
        // shows the extra question.
        return Replace.empty() ? TReplaceAnswer::Cancel : Replace.takeFirst();
    }
    void Warn(const QString&, const QString& text) override { Warnings << text; }
    void Inform(const QString&, const QString& text) override { Informed << text; }
    std::function<bool(TExtractChoice&)> Extract;
    QList<TReplaceAnswer> Replace;  // the answers, in turn; then Cancel
    QStringList Replacing;
    QStringList Warnings;
    QStringList Informed;
    std::vector<TExtractChoice> Extracts;
    bool Yes = true;
    QStringList Questions;
};

class RecordingOpener : public TUrlOpener {
public:
    bool Open(const QUrl& url) override {
        // toLocalFile is empty for a URL that is no file; it is noted all the same, so Opened and
        // Urls keep the same indexes.
        Opened << url.toLocalFile();
        Urls << url;
        return Handles;
    }
    QStringList Opened;
    QList<QUrl> Urls;
    bool Handles = true;
};

// A 2 x 1 bitmap record (tests/kit/Archives.h).
inline Bytes BitmapRecord(const std::string& name, const Bytes& pixels, uint8_t red, int32_t unpacked = 0) {
    return BitmapRecordOfPixels(name, 2, 1, pixels, red, unpacked);
}

// The stored bytes of the first entry of name in the archive at path.
inline Bytes StoredBytesOf(const std::string& path, const std::string& name) {
    const auto archive = OpenToRead(path, TKtVariant::Adder);
    TKtEntryReader reader(*archive);
    // The name must be in the archive, since front needs a result.
    const std::vector<uint8_t> bytes = reader.StoredBytes(archive->Files().FindAllByName(name).front());
    return Bytes(bytes.begin(), bytes.end());
}

class BrowserTest : public WindowFixture {
protected:
    // The window goes first, while the services it was given still exist.
    ~BrowserTest() override { window.reset(); }

    TBrowserWindow& Open(const std::string& path = {}) {
        // A second call builds the new window before the old one is destroyed.
        window = std::make_unique<TBrowserWindow>(TBrowserServices{dialogs, questions, opener});
        if (!path.empty()) window->OpenArchive(path);
        return *window;
    }
    // A bitmaps archive of an image (pic) and a text (readme).
    std::string WritePicAndReadme(const std::string& name = "bitmaps.lod") {
        const std::string path = dir / name;
        WriteFileBytes(path, NewLod("QVVI", "bitmaps",
                                    {{"pic", BitmapRecord("pic", {1, 0}, 10)}, {"readme", Bytes{'h', 'i', '\n'}}}));
        return path;
    }
    // The Name cell of every row shown, in the order shown.
    QStringList Names() const {
        QStringList names;
        const TEntryFilter& filter = window->Filter();
        for (int row = 0; row < filter.rowCount(); ++row)
            names << filter.index(row, TArchiveModel::Name).data().toString();
        return names;
    }
    void SelectRows(const std::vector<int>& rows) {
        auto& table = window->Table();
        table.clearSelection();
        for (int row : rows)
            table.selectionModel()->select(table.model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current row without touching the selection just made. An empty list
        // clears the selection and leaves the current row as it was.
        if (!rows.empty())
            table.selectionModel()->setCurrentIndex(table.model()->index(rows.front(), 0),
                                                    QItemSelectionModel::NoUpdate);
    }
    void Trigger(const char* action) {
        auto* found = window->findChild<QAction*>(QString::fromLatin1(action));
        // A failed assert leaves only this method, so the calling test goes on.
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }

    TempDir dir;
    FakeQuestions questions;
    RecordingOpener opener;
    std::unique_ptr<TBrowserWindow> window;
};

}  // namespace vantelm::test
