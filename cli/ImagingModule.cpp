#include "cli/ImagingModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "archive/records/ImageWorkModule.h"
#include "platform/Exceptions.h"

namespace vantelm::cli {

namespace {

// A run of adds converts bitmaps on several threads: the first to ask loads it.
std::atomic<TKtImageWork*> gWork = nullptr;
std::mutex gLoading;

std::filesystem::path ProgramFolder() {
    std::error_code error;
    // The link names the running binary, so the result does not depend on the current directory.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

// Beside the program first (a build folder), then where an install puts it
// relative to the program's folder (VANTELM_MODULE_FROM_BIN, such as
// "../lib/x86_64-linux-gnu/vantelm").
std::vector<std::filesystem::path> Candidates() {
    const std::filesystem::path folder = ProgramFolder();
    // With the program in /opt/v/bin, "../lib/vantelm" gives /opt/v/lib/vantelm. The order is the
    // order of preference, and LoadImagingModule's message quotes both entries by index.
    return {folder / VANTELM_IMAGING_MODULE_FILE,
            (folder / VANTELM_MODULE_FROM_BIN / VANTELM_IMAGING_MODULE_FILE).lexically_normal()};
}

TKtImageWork* Load(const std::filesystem::path& path) {
    // Never unloaded: the work and the exceptions it raised live in it.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        throw Exception("Cannot load the image module " + path.string() + ": " + dlerror() +
                        ". Reinstall vantelm with its dependencies (Qt 6 Gui)");
    auto entry = reinterpret_cast<TVantelmImagingModuleEntry>(dlsym(module, VANTELM_IMAGING_MODULE_ENTRY));
    if (entry == nullptr)
        throw Exception("The image module " + path.string() +
                        " has no entry " VANTELM_IMAGING_MODULE_ENTRY ". Reinstall vantelm");
    return entry();
}

}  // namespace

TKtImageWork& LoadImagingModule() {
    if (TKtImageWork* const work = gWork.load()) return *work;
    const std::lock_guard lock(gLoading);
    if (TKtImageWork* const work = gWork.load()) return *work;
    const std::vector<std::filesystem::path> candidates = Candidates();
    for (const std::filesystem::path& path : candidates) {
        std::error_code error;
        if (std::filesystem::exists(path, error)) {
            TKtImageWork* const work = Load(path);
            gWork = work;
            return *work;
        }
    }
    throw Exception("Converting bitmaps needs the image module " VANTELM_IMAGING_MODULE_FILE ", which is neither at " +
                    candidates[0].string() + " nor at " + candidates[1].string() +
                    ". Reinstall vantelm, or build the target vantelm_imaging_module");
}

const TKtImageWork* LoadedImagingModule() { return gWork.load(); }

}  // namespace vantelm::cli
