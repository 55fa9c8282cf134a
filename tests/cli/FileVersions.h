// Files whose content tells which version of which file they are, for
// readers racing writers: bytes of another file, another version or two
// versions torn together show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/kit/Bytes.h"

namespace vantelm::test {

// Version and size in the first eight bytes, then noise seeded by the
// version. Each version has a size of its own.
Bytes VersionBytes(uint32_t version);
// The version these bytes are, if they are one whole.
std::optional<uint32_t> VersionOf(const Bytes& bytes);

// The fixed files of an archive, each with a version of its own from
// kFixedVersions on; the churned file, which writers replace, holds the
// versions below.
constexpr int kFixedFiles = 10;
constexpr uint32_t kFixedVersions = 1000;
std::string FixedName(int k);
inline const std::string kChurnedName = "churn.bin";
constexpr uint32_t kOriginalChurnedVersion = 0;  // the churned file's version in an original archive
std::vector<std::string> FixedNames();
bool IsChurnedVersion(uint32_t version);
// Whether a file of size bytes may be a version of the churned file.
bool IsChurnedSize(int64_t size);

// The folder holds exactly the files named, each fixed one with its own
// version, the churned one with any of its own.
::testing::AssertionResult HoldsTheFiles(const std::string& folder, const std::vector<std::string>& names);

}  // namespace vantelm::test
