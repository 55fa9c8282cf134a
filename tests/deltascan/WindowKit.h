// deltascan's window driven headless: the dialogs, the clipboard and the
// error box replaced by stand-ins that record what they were shown.
#pragma once

#include <gtest/gtest.h>

#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/KtEdit.h"
#include "controls/KtSpeedButton.h"
#include "deltascan/MainForm.h"
#include "desktop/Clipboard.h"
#include "desktop/FileDialog.h"
#include "tests/kit/Archives.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/WindowFixture.h"

namespace vantelm::test {

class FakeClipboard : public TClipboard {
public:
    void SetText(const QString& text) override { Texts.push_back(text); }
    std::vector<QString> Texts;
};

class WindowTest : public WindowFixture {
protected:
    ~WindowTest() override;

    // Makes the window, which reads the settings file.
    TForm1& Open();
    template <class T>
    T& Child(const char* name) {
        return NamedChild<T>(*form, name);
    }
    TKtEdit& Edit1() { return Child<TKtEdit>("KtEdit1"); }
    TKtEdit& Edit2() { return Child<TKtEdit>("KtEdit2"); }
    QListWidget& List() { return Child<QListWidget>("ListBox1"); }
    QPushButton& Button(const char* name) { return Child<QPushButton>(name); }
    QStringList Entries();
    void Click(const char* name);

    // Old-style LOD pair: the original holds a, b, c; the modified a, b with
    // other bytes, c longer, and the new d. A comparison lists b, c and d.
    void WritePair();
    // Both paths typed into the edits.
    void TypePaths();

    TempDir dir;
    std::string settings = dir / "deltascan.ini";
    std::string original = dir / "original.lod";
    std::string modified = dir / "modified.lod";
    FakeClipboard clipboard;
    std::unique_ptr<TForm1> form;
};

std::string FileText(const std::string& path);

}  // namespace vantelm::test
