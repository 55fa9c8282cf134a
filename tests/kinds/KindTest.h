// What every archive-kind suite shares: a temporary folder, loading a kind
// from bytes, and the short-read failure that differs between the variants.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "archive/kinds/KtLod.h"
#include "tests/kit/Archives.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {

class KindTest : public ::testing::TestWithParam<TKtVariant> {
protected:
    TKtVariant variant() const { return GetParam(); }

    // Writes the bytes as name in the test's folder and loads them as Kind.
    template <class Kind>
    std::unique_ptr<Kind> LoadAs(const Bytes& bytes, const std::string& name = "a.arc") {
        WriteFileBytes(dir / name, bytes);
        auto kind = std::make_unique<Kind>(variant());
        kind->Load(dir / name);
        return kind;
    }

    // The adder's library fails a short read with the offending count and
    // position; the comparer's with the platform's plain read error.
    template <class Action>
    void ExpectShortRead(Action&& action, int64_t count, int64_t offset) {
        try {
            action();
            ADD_FAILURE() << "no failure; expected a short read of " << count << " at " << offset;
        } catch (const EAssertionFailed& e) {
            EXPECT_EQ(variant(), TKtVariant::Adder) << e.Message();
            EXPECT_EQ(e.Message(),
                      "Failed to read " + std::to_string(count) + " bytes at offset " + std::to_string(offset));
        } catch (const EReadError& e) {
            EXPECT_EQ(variant(), TKtVariant::Comparer) << e.Message();
        }
    }

    TempDir dir;
};

// The stored bytes of file index, read as a comparison reads them.
inline Bytes StoredBytes(TKtQvFiles& files, int32_t index) {
    TKtStoredData data = files.OpenStoredData(index);
    TMemoryStream bytes;
    ReadIntoMemory(files.Variant(), data.Stream(), bytes, files.StoredSize(index));
    files.CloseStoredData(index, data);
    return Bytes(bytes.Bytes().begin(), bytes.Bytes().end());
}

inline std::string VariantName(const ::testing::TestParamInfo<TKtVariant>& info) {
    return info.param == TKtVariant::Adder ? "Adder" : "Comparer";
}

#define VANTELM_BOTH_VARIANTS(Suite)                                                                          \
    INSTANTIATE_TEST_SUITE_P(BothVariants, Suite, ::testing::Values(TKtVariant::Adder, TKtVariant::Comparer), \
                             VariantName)

}  // namespace vantelm::test
