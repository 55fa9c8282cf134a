#include "cli/Failure.h"

#include "archive/common/LodExceptions.h"
#include "archive/kinds/ArchiveKinds.h"
#include "cli/Text.h"
#include "archive/kinds/OpenByExtension.h"
#include "platform/Paths.h"

namespace vantelm::cli {

namespace {

// Opening failed before the file was read: it is missing, unreadable or
// locked, and the system's text says so.
bool FailedToOpen(const std::exception& failure) {
    return dynamic_cast<const EOSError*>(&failure) != nullptr || dynamic_cast<const EFOpenError*>(&failure) != nullptr;
}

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

template <typename Open>
std::unique_ptr<TKtQvArchive> OpenNamingFailures(const std::string& path, Open open) {
    try {
        return open();
    } catch (const std::exception& failure) {
        CommandFailure about = AboutFile(path, failure);
        if (!FailedToOpen(failure))
            about.AddHint("not " + KindWithArticle(path) +
                          " archive, the kind its extension chooses (" + KindChoiceText() + ")");
        throw about;
    }
}

}  // namespace

std::string CommandFailure::Text() const {
    std::string text = "vantelm: " + (FFile.empty() ? "" : ShowPath(FFile) + ": ") + FMessage + '\n';
    for (const std::string& hint : FHints) text += "vantelm: " + hint + '\n';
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
    if (const auto* own = dynamic_cast<const Exception*>(&failure)) return ShowMessage(SystemErrorOnOneLine(own->Message()));
    return ShowMessage(SystemErrorOnOneLine(failure.what()));
}

std::vector<std::string> HintsFor(const std::exception& failure) {
    const std::string_view message = failure.what();
    if (message == "Palette index for sprite must be specified")
        return {"give the sprite's palette number with --palette NUMBER"};
    return {};
}

CommandFailure AboutFile(const std::string& file, const std::exception& failure) {
    if (const auto* already = dynamic_cast<const CommandFailure*>(&failure)) return *already;
    return CommandFailure(file, MessageOf(failure), HintsFor(failure));
}

const char* KindOfPath(const std::string& path) { return ArchiveFilesOf(path).KindName.data(); }

std::string KindWithArticle(const std::string& path) {
    const TKtArchiveFiles& files = ArchiveFilesOf(path);
    return std::string(files.Article) + ' ' + std::string(files.KindName);
}

std::unique_ptr<TKtQvArchive> OpenArchive(const std::string& path, TKtVariant variant) {
    return OpenNamingFailures(path, [&] { return OpenByExtension(path, variant); });
}

std::unique_ptr<TKtQvArchive> OpenArchiveToRead(const std::string& path, TKtVariant variant) {
    return OpenNamingFailures(path, [&] { return OpenToRead(path, variant); });
}

}  // namespace vantelm::cli
