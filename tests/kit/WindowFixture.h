// What every window test stands in for: the file dialogs, answered by the
// test instead of the user; the error box, replaced by a list of the messages
// it would show; and a lookup of a named control that fails loudly.
#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/ApplicationErrors.h"
#include "desktop/ErrorBox.h"
#include "desktop/FileDialog.h"

namespace vantelm::test {

class FakeDialogs : public TFileDialogs {
public:
    bool Execute(TFileDialog& dialog) override {
        Shown.push_back(dialog);
        return Answer ? Answer(dialog) : false;
    }
    // Sets FileName (and may pick a filter) and confirms, or cancels.
    std::function<bool(TFileDialog&)> Answer;
    // Each dialog as it was when shown.
    std::vector<TFileDialog> Shown;
};

// The child of parent named name; a test that names a control the window
// does not have stops there rather than crashing on a null pointer.
template <class T>
T& NamedChild(const QObject& parent, const char* name) {
    auto* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return *child;
}

// A window test's base. A test's window must go before this base does (a
// member of the test class does), for the errors it raises while closing.
class WindowFixture : public ::testing::Test {
protected:
    WindowFixture() {
        SetApplicationExceptionHandler([this](std::exception_ptr error) {
            errors.push_back(ErrorText(error));
            details.push_back(ErrorDetails(error));
        });
    }
    ~WindowFixture() override { SetApplicationExceptionHandler({}); }

    FakeDialogs dialogs;
    std::vector<QString> errors;
    std::vector<QString> details;  // the text the error box shows below each error
};

}  // namespace vantelm::test
