#include "desktop/IniFile.h"

#include <SimpleIni.h>

#include <cstdio>
#include <filesystem>

namespace vantelm {

struct TIniFile::TData {
    // In order: not UTF-8, one value per key, no values over several lines.
    CSimpleIniA Ini{false, false, false};
};

TIniFile::TIniFile(std::string path) : FPath(std::move(path)), FData(std::make_unique<TData>()) {
    FData->Ini.SetSpaces(false);
    // An unreadable file gives empty values; what it failed on is not kept. A folder
    // in the file's place opens for reading too, and its length reads as 2^63 - 1:
    // only a regular file is read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(FPath, error)) return;
    if (FData->Ini.LoadFile(FPath.c_str()) < 0) FData->Ini.Reset();
}

TIniFile::~TIniFile() = default;

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
    return FData->Ini.GetValue(section.c_str(), key.c_str(), fallback.c_str());
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    if (FData->Ini.SetValue(section.c_str(), key.c_str(), value.c_str()) < 0)
        throw EIniFileException(FormatText("Unable to write to %s", FPath.c_str()));
}

namespace {

std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // A line feed that already follows a carriage return is left alone: "a\nb" becomes
        // "a\r\nb", and "a\r\nb" stays as it is.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// Closes the file on every path out.
struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void TIniFile::UpdateFile() const {
    std::string text;
    const auto fail = [this] { return EIniFileException(FormatText("Unable to write to %s", FPath.c_str())); };
    if (FData->Ini.Save(text, false) < 0) throw fail();
    text = WithCrLf(text);

    // A folder that cannot be made is not reported here; the fopen below then fails and is.
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::path(FPath).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(FPath.c_str(), "wb"));
    if (!file) throw fail();
    // Only noted here, so that the file is closed first either way; release keeps the deleter from
    // closing it a second time.
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    // A full disk may only show when the buffer is flushed.
    if (std::fclose(file.release()) != 0 || !written) throw fail();
}

}  // namespace vantelm
