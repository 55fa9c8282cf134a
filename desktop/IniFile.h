// A settings file in the INI form that Windows programs write: "key=value"
// without spaces around "=", CR LF line ends, no byte-order mark. Sections
// and keys this program does not know are kept as they are.
#pragma once

#include <memory>
#include <string>

#include "platform/Exceptions.h"

namespace vantelm {

class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

class TIniFile {
public:
    // Reads the file as it is now; a file that is missing or cannot be read
    // reads as empty.
    explicit TIniFile(std::string path);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const { return FPath; }
    // Sections and keys match without regard to ASCII letter case.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback = {}) const;
    // Changes the copy in memory; UpdateFile writes it.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    // Writes the whole file, with its missing folders; "Unable to write to %s"
    // when that fails.
    void UpdateFile() const;

private:
    struct TData;
    std::string FPath;
    std::unique_ptr<TData> FData;
};

}  // namespace vantelm
