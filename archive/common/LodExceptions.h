// The exceptions the archive library raises about an archive's content.
#pragma once

#include "platform/Exceptions.h"

namespace vantelm {

// A failure about an archive's content.
class EKtLodException : public Exception {
public:
    using Exception::Exception;
};

// A file name that the table cannot hold.
class EKtLodWrongFileName : public EKtLodException {
public:
    using EKtLodException::EKtLodException;
};

}  // namespace vantelm
