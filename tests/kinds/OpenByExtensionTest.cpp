// Choosing the archive kind by the path's extension.
#include "archive/kinds/OpenByExtension.h"

#include <filesystem>

#include "tests/kinds/KindTest.h"

namespace vantelm::test {
namespace {

class OpenByExtensionTest : public KindTest {};

enum class Kind { Lod, Snd, Vid };

// Opens each case by path alone and casts the result to all three kind bases. Exactly one cast may
// succeed, so a wrong choice fails even where the load itself happens to work.
TEST_P(OpenByExtensionTest, ExtensionPicksTheKindIgnoringAsciiCase) {
    const std::pair<const char*, Kind> cases[] = {
        {"a.snd", Kind::Snd},
        {"A.SND", Kind::Snd},
        {"a.Snd", Kind::Snd},
        {"a.vid", Kind::Vid},
        {"b.VID", Kind::Vid},
        {"a.lod", Kind::Lod},
        {"save.qv6", Kind::Lod},
        {"save.qv7", Kind::Lod},
        {"save.kyr", Kind::Lod},
        {"noextension", Kind::Lod},
        {"a.snd.bak", Kind::Lod},
        {"a.sn", Kind::Lod},
        {"sounds.snd/inner", Kind::Lod},  // the dot lies before the last separator
    };
    // The last case writes a file inside this folder, so it has to exist before the loop. The
    // folder's own .snd must not count, as the last path component, inner, has no extension.
    std::filesystem::create_directory(dir / "sounds.snd");
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        const std::string path = dir / name;
        // content valid for the expected kind only: another kind would fail or misread it
        const Bytes content = kind == Kind::Snd   ? Snd({{"one", Wave(20)}}, true)
                              : kind == Kind::Vid ? Vid({{"one.bik", BinkVideo(64)}})
                                                  : NewLod("QVVI", "bitmaps", {{"one", PatternBytes(9, 1)}});
        // Spellings that differ only in case expect the same kind, so a file system that ignores
        // case merely gets the same content written again.
        WriteFileBytes(path, content);
        const auto archive = OpenByExtension(path, variant());
        EXPECT_EQ(dynamic_cast<TKtSndBase*>(archive.get()) != nullptr, kind == Kind::Snd);
        EXPECT_EQ(dynamic_cast<TKtVidBase*>(archive.get()) != nullptr, kind == Kind::Vid);
        EXPECT_EQ(dynamic_cast<TKtLodBase*>(archive.get()) != nullptr, kind == Kind::Lod);
        EXPECT_EQ(archive->Variant(), variant());
        ASSERT_EQ(archive->Count(), 1);  // loaded
        EXPECT_EQ(archive->GetName(0), kind == Kind::Vid ? "one.bik" : "one");
    }
}

// A missing file surfaces as the operating system error, while three bytes, too few even for the
// 32-bit count, surface as the archive error.
TEST_P(OpenByExtensionTest, LoadFailuresReachTheCaller) {
    EXPECT_THROW(OpenByExtension(dir / "missing.lod", variant()), EOSError);
    WriteFileBytes(dir / "wrong.snd", {1, 2, 3});
    EXPECT_THROW(OpenByExtension(dir / "wrong.snd", variant()), EKtLodException);
}

VANTELM_BOTH_VARIANTS(OpenByExtensionTest);

}  // namespace
}  // namespace vantelm::test
