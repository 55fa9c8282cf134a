#include "cli/Failure.h"

#include "archive/common/LodExceptions.h"
#include "archive/kinds/KindMatch.h"
#include "cli/Text.h"

namespace vantelm::cli {

namespace {

std::string SystemErrorOnOneLine(std::string_view message) {
    std::string line;
    for (size_t i = 0; i < message.size(); ++i) {
        if (message.substr(i).starts_with("\r\n")) {
            line += ' ';
            ++i;
        } else {
            line += message[i];
        }
    }
    return line;
}

// Calls show with what the failure's cause was raised as; false when it has
// none.
template <typename Show>
bool WithCause(const CommandFailure& failure, Show show) {
    if (!failure.Cause()) return false;
    try {
        std::rethrow_exception(failure.Cause());
    } catch (const std::exception& cause) {
        show(cause);
        return true;
    } catch (...) {
    }
    return false;
}

}  // namespace

std::string TerminalText(const CommandFailure& failure) {
    std::string message;
    std::vector<std::string> hints;
    if (!WithCause(failure, [&](const std::exception& cause) {
            message = MessageOf(cause);
            hints = HintsFor(cause);
        }))
        message = ShowMessage(failure.Message());
    for (const std::string& hint : failure.Hints()) hints.push_back(ShowMessage(hint));

    const std::string& file = failure.File();
    std::string text = "vantelm: " + (file.empty() ? "" : ShowPath(file) + ": ") + message + '\n';
    for (const std::string& hint : hints) text += "vantelm: " + hint + '\n';
    return text;
}

std::string OneLine(std::string_view message) {
    std::string line;
    for (size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < message.size() && message[i + 1] == '\n') ++i;
            line += ' ';
        } else {
            line += c;
        }
    }
    return line;
}

std::string MessageOf(const std::exception& failure) {
    // The library's own texts are fixed, but one of them quotes the refused name.
    if (const auto* lod = dynamic_cast<const EKtLodException*>(&failure)) return ShowName(lod->Message());
    // Other messages may quote paths: their control codes are escaped, and
    // the line break of a system error's text becomes a space.
    if (const auto* own = dynamic_cast<const Exception*>(&failure))
        return ShowMessage(SystemErrorOnOneLine(own->Message()));
    return ShowMessage(SystemErrorOnOneLine(failure.what()));
}

std::vector<std::string> HintsFor(const std::exception& failure) {
    const std::string_view message = failure.what();
    if (message == "Palette index for sprite must be specified")
        return {"give the sprite's palette number with --palette NUMBER"};
    if (dynamic_cast<const EKtOtherDirectory*>(&failure) != nullptr)
        return {"the game reads the entries of such archives as other things; --force merges them all the same"};
    return {};
}

}  // namespace vantelm::cli
