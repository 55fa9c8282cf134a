/*
 * Drives the comparison window for the tests through its named controls. A test usually calls
 * WritePair, then Open, then TypePaths, and clicks; the controls belong to the form, so Open must
 * come before anything that touches them.
 */
#include "tests/deltascan/WindowKit.h"

#include <QTest>

#include "tests/kit/Bytes.h"

namespace vantelm::test {

// Destroys the window while the clipboard and dialogs it was given still exist.
WindowTest::~WindowTest() { form.reset(); }

TForm1& WindowTest::Open() {
    // Calling Open again destroys the previous window, and references to its controls with it.
    form = std::make_unique<TForm1>(dialogs, clipboard, settings);
    return *form;
}

QStringList WindowTest::Entries() {
    QStringList texts;
    for (int i = 0; i < List().count(); ++i) texts << List().item(i)->text();
    return texts;
}

void WindowTest::Click(const char* name) { QTest::mouseClick(&Button(name), Qt::LeftButton); }

void WindowTest::WritePair() {
    WriteFileBytes(original,
                   OldLod({{"a", PatternBytes(10, 1)}, {"b", PatternBytes(10, 2)}, {"c", PatternBytes(10, 3)}}));
    WriteFileBytes(modified, OldLod({{"a", PatternBytes(10, 1)},
                                     {"b", PatternBytes(10, 12)},
                                     {"c", PatternBytes(11, 3)},
                                     {"d", PatternBytes(10, 4)}}));
}

void WindowTest::TypePaths() {
    Edit1().setText(QString::fromStdString(original));
    Edit2().setText(QString::fromStdString(modified));
}

std::string FileText(const std::string& path) {
    const Bytes bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

}  // namespace vantelm::test
