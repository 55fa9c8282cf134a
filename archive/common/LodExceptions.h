// The exceptions the archive library raises about an archive's content.
#pragma once

#include "platform/Exceptions.h"

namespace vantelm {

// A failure about an archive's content.
class EKtLodException : public Exception {
public:
    using Exception::Exception;
};

// An outside library (zlib) failed at its work: what was
// being done, which library and its own reason. Where the file concerned is
// known, NameFile puts it first.
class EKtLibraryError : public EKtLodException {
public:
    EKtLibraryError(const std::string& work, const std::string& library, const std::string& reason)
        : EKtLodException(work + " (" + library + ": " + reason + ")") {}
    void NameFile(const std::string& path) { SetMessage(path + ": " + Message()); }
};

// A write that would carry the archive past what its 32-bit offsets
// reach: a failure of the archive, not of the file being added.
class EKtArchiveTooLarge : public EKtLodException {
public:
    EKtArchiveTooLarge() : EKtLodException("The archive cannot grow past 2 GB") {}
};

// Qt's image reader refused a bitmap that looked sound: its reason.
class EKtImageReaderError : public EInvalidGraphic {
public:
    explicit EKtImageReaderError(const std::string& reason)
        : EInvalidGraphic("Bitmap image is not valid (Qt's image reader: " + reason + ")") {}
    void NameFile(const std::string& path) { SetMessage(path + ": " + Message()); }
};

// A new-style LOD header whose directory name no row of the version table
// has ("Unknown LOD version"): what the header says, as its bytes, so that
// those who explain the failure can show it.
class EKtLodUnknownVersion : public EKtLodException {
public:
    EKtLodUnknownVersion(std::string version, std::string dirName)
        : EKtLodException("Unknown LOD version"), FVersion(std::move(version)), FDirName(std::move(dirName)) {}
    const std::string& Version() const noexcept { return FVersion; }
    const std::string& DirName() const noexcept { return FDirName; }

private:
    std::string FVersion;
    std::string FDirName;
};

// A file name that the table cannot hold.
class EKtLodWrongFileName : public EKtLodException {
public:
    using EKtLodException::EKtLodException;
};

// A rename of a name that several entries share, when it was not asked to
// rename them all.
class EKtSharedName : public EKtLodException {
public:
    using EKtLodException::EKtLodException;
};

// A rename to a name that another entry holds, when it was not asked to
// replace that entry.
class EKtNameTaken : public EKtLodException {
public:
    using EKtLodException::EKtLodException;
};

}  // namespace vantelm
