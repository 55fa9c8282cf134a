// Failures the controls raise besides those of the platform.
#pragma once

#include "platform/Exceptions.h"

namespace vantelm {

// The system refused a resource, such as a timer.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

// A copy between objects that cannot take each other's values.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace vantelm
