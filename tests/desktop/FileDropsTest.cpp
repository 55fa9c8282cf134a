// Which drops the windows take, decided from the drag's data alone.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>

#include "desktop/FileDrops.h"

namespace vantelm::test {
namespace {

// One drag and the answers expected from both functions: filesRefusal for LocalFilesDrop,
// singleRefusal for SingleLocalFileDrop.
struct DropCase {
    const char* name;
    QList<QUrl> urls;
    QString text;  // besides the URLs, as a text drag carries it
    // Empty when the drop is taken; otherwise a part of the refusal.
    QString filesRefusal;
    QString singleRefusal;
};

const QUrl kLocal = QUrl::fromLocalFile("/data/games/bitmaps.lod");
const QUrl kOther = QUrl::fromLocalFile("/data/mods/new sprite.bmp");
// Neither of these two has the file scheme, so they have no local path to hand over, even though
// the share names a file.
const QUrl kRemote("https://example.org/bitmaps.lod");
const QUrl kShare("smb://server/share/bitmaps.lod");

TEST(FileDrops, VerdictsAsATable) {
    // Two local files tell the functions apart: the first takes both, the second refuses and names
    // the count. In the last row a single URL that is not local refuses the whole drop, including
    // the local file beside it.
    const std::vector<DropCase> cases = {
        {"one local file", {kLocal}, {}, {}, {}},
        {"two local files", {kLocal, kOther}, {}, {}, "not 2"},
        {"text only", {}, "/data/games/bitmaps.lod", "Only files", "Only files"},
        {"a web address", {kRemote}, {}, "https://example.org/bitmaps.lod", "https://example.org/bitmaps.lod"},
        {"a local file beside a share", {kLocal, kShare}, {}, "smb://server", "smb://server"},
    };
    for (const DropCase& row : cases) {
        SCOPED_TRACE(row.name);
        QMimeData data;
        // Set just what the row has, so that the text row offers no URL list at all.
        if (!row.urls.isEmpty()) data.setUrls(row.urls);
        if (!row.text.isEmpty()) data.setText(row.text);

        const TDropVerdict files = LocalFilesDrop(data);
        const TDropVerdict single = SingleLocalFileDrop(data);
        for (const auto& [verdict, refusal] :
             {std::pair{files, row.filesRefusal}, std::pair{single, row.singleRefusal}}) {
            // Every text contains the empty string, so a row that expects acceptance needs its own
            // branch. There the paths must come back complete and in the drag's order.
            if (refusal.isEmpty()) {
                EXPECT_TRUE(verdict.Accepted()) << verdict.Refusal.toStdString();
                QStringList expected;
                for (const QUrl& url : row.urls) expected << url.toLocalFile();
                EXPECT_EQ(verdict.Paths, expected);
            } else {
                EXPECT_FALSE(verdict.Accepted());
                EXPECT_TRUE(verdict.Refusal.contains(refusal)) << verdict.Refusal.toStdString();
                EXPECT_TRUE(verdict.Paths.isEmpty()) << "a refused drop hands over nothing";
            }
        }
    }
}

}  // namespace
}  // namespace vantelm::test
