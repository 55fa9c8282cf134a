// File dialogs answered by the test instead of the user.
#pragma once

#include <functional>
#include <vector>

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

}  // namespace vantelm::test
