/*
 * Makes file contents that can be recognised from their bytes alone, and checks a folder against
 * them. Size and noise both follow from the version number, so VersionOf can rebuild the whole
 * content and compare it, and HoldsTheFiles needs no record of what was written. Fixed file k
 * holds version 1000 + k.
 */
#include "tests/cli/FileVersions.h"

#include <algorithm>
#include <filesystem>

namespace vantelm::test {

namespace {

// Sizes run from 30000 to 79999: version 0 gives 30000, version 1 gives 37919, version 1000 gives
// 49000. 7919 shares no factor with 50000, so neighbouring versions differ in size.
size_t SizeOfVersion(uint32_t version) { return 30'000 + (version * 7919u) % 50'000; }

}  // namespace

Bytes VersionBytes(uint32_t version) {
    const size_t size = SizeOfVersion(version);
    return ByteBuilder().U32(version).U32(static_cast<uint32_t>(size)).Raw(NoiseBytes(size - 8, version)).Build();
}

std::optional<uint32_t> VersionOf(const Bytes& bytes) {
    if (bytes.size() < 8) return std::nullopt;
    const auto version = static_cast<uint32_t>(I32At(bytes, 0));
    // The cheap size check comes first. A header of version 3 over noise of version 4 fails the
    // full comparison.
    if (SizeOfVersion(version) != bytes.size() || VersionBytes(version) != bytes) return std::nullopt;
    return version;
}

std::string FixedName(int k) { return "f0" + std::to_string(k) + ".bin"; }

std::vector<std::string> FixedNames() {
    std::vector<std::string> names;
    for (int k = 0; k < kFixedFiles; ++k) names.push_back(FixedName(k));
    return names;
}

bool IsChurnedVersion(uint32_t version) { return version < kFixedVersions; }

bool IsChurnedSize(int64_t size) {
    for (uint32_t version = 0; IsChurnedVersion(version); ++version)
        if (static_cast<int64_t>(SizeOfVersion(version)) == size) return true;
    return false;
}

::testing::AssertionResult HoldsTheFiles(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) found.push_back(entry.path().filename());
    // Directory order is unspecified, so both lists are sorted before they are compared.
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    if (found != expected) return ::testing::AssertionFailure() << "files written: " << ::testing::PrintToString(found);
    for (int k = 0; k < kFixedFiles; ++k) {
        const std::string name = FixedName(k);
        if (std::find(names.begin(), names.end(), name) == names.end()) continue;
        // An empty optional is unequal to any number, so torn bytes fail here too; f03.bin must
        // hold version 1003.
        if (VersionOf(ReadFileBytes(folder + "/" + name)) != kFixedVersions + static_cast<uint32_t>(k))
            return ::testing::AssertionFailure() << name << " holds bytes that are not its own";
    }
    if (std::find(names.begin(), names.end(), kChurnedName) != names.end()) {
        const std::optional<uint32_t> version = VersionOf(ReadFileBytes(folder + "/" + kChurnedName));
        if (!version || !IsChurnedVersion(*version))
            return ::testing::AssertionFailure() << kChurnedName << " holds bytes that are not its own";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace vantelm::test
