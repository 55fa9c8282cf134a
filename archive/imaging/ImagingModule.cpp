/*
 * Hands out, through one unmangled exported function, a single image work object that is built on
 * the first call and counts Qt's warnings from then on.
 */
#include "archive/records/ImageWorkModule.h"

#include "archive/imaging/ImageWarnings.h"
#include "archive/imaging/QtImageWork.h"

namespace vantelm {

namespace {

class TModuleWork : public TKtQtImageWork {
public:
    TWarnings Warnings() const override { return {TKtImageWarnings::Count(), TKtImageWarnings::First()}; }

private:
    TKtImageWarnings FWarnings;
};

}  // namespace

}  // namespace vantelm

extern "C" __attribute__((visibility("default"))) vantelm::TKtImageWork* VantelmImagingModule() {
    static vantelm::TModuleWork work;
    return &work;
}
