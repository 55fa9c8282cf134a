// A comparison run through deltascan's window (shown, offscreen: the list,
// the progress bar and the message pump after every file) against the same
// comparison with the engine alone. Each iteration times both back to back on
// the same files, in the page cache. Run with --benchmark_repetitions=5 and
// read the median of "ratio".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "bench/LodFixture.h"
#include "bench/Timing.h"
#include "comparison/ArchiveComparer.h"
#include "controls/KtEdit.h"
#include "deltascan/MainForm.h"
#include "desktop/Clipboard.h"
#include "desktop/FileDialog.h"

namespace vantelm::bench {
namespace {

class NoDialogs : public TFileDialogs {
public:
    bool Execute(TFileDialog&) override { return false; }
};

class NoClipboard : public TClipboard {
public:
    void SetText(const QString&) override {}
};

void BM_CompareInWindow(benchmark::State& state) {
    static const LodPair pair(20'000, 10 * 1024);
    NoDialogs dialogs;
    NoClipboard clipboard;
    const std::string settings = (pair.Folder / "deltascan.ini").string();
    Pair timing;
    bool windowFirst = false;
    for (auto _ : state) {
        // A window of its own each time, so that every run compares afresh.
        TForm1 form(dialogs, clipboard, settings);
        form.findChild<TKtEdit*>("KtEdit1")->setText(QString::fromStdString(pair.Original));
        form.findChild<TKtEdit*>("KtEdit2")->setText(QString::fromStdString(pair.Modified));
        form.show();
        // Painted once before the clock starts, as a window is when its
        // user presses Compare.
        for (int round = 0; round < 3; ++round) QApplication::processEvents();
        form.repaint();
        auto* compare = form.findChild<QPushButton*>("Button1");

        TResultEntries list;
        TSilentProgress progress;
        TArchiveComparer comparer(list, progress);
        const auto engineAlone = [&] {
            const Stopwatch floor;
            comparer.CompareAndExport(pair.Original, pair.Modified);
            timing.Floor(floor.Stop());
        };
        // Taking turns, so that neither side always meets the caches the
        // other left.
        windowFirst = !windowFirst;
        if (!windowFirst) engineAlone();
        const Stopwatch ours;
        compare->click();
        const Elapsed e = ours.Stop();
        timing.Ours(e);
        state.SetIterationTime(e.wall);
        if (windowFirst) engineAlone();
        if (form.findChild<QListWidget*>("ListBox1")->count() != pair.Changed || list.Count() != pair.Changed)
            std::abort();
    }
    timing.Report(state);
}
BENCHMARK(BM_CompareInWindow)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantelm::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
