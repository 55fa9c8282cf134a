// Archives of every kind written in tests, and a comparer wired to a fake
// list, progress display and message pump.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "archive/kinds/OpenByExtension.h"
#include "comparison/ArchiveComparer.h"
#include "support/FileAge.h"
#include "tests/kit/TempDir.h"
#include "tests/kit/TestKind.h"

namespace vantelm::test {

enum class Kind { OldLod, NewLod, Snd, Vid };

inline void PrintTo(Kind kind, std::ostream* out) {
    static const char* const names[] = {"OldLod", "NewLod", "Snd", "Vid"};
    *out << names[static_cast<int>(kind)];
}

// ".lod", ".lod", ".snd", ".vid": the extension that opens the kind.
std::string ExtensionOf(Kind kind);
// Whether the kind's entries carry an unpacked size besides the stored one.
bool HasUnpackedSize(Kind kind);
// size bytes of file content as the kind holds it: a sound starting "RI", a
// Bink video whose header gives size (56 bytes at least), else plain bytes.
Bytes Content(Kind kind, size_t size, uint32_t seed);
// The archive file of the kind holding the entries, data in table order.
// Old LOD entries with `packed` record the data as packed; SND entries whose
// unpacked size differs from their data's size count as packed.
Bytes ArchiveBytes(Kind kind, const std::vector<TestEntry>& entries);
// Writes it and gives the file the stamp kStamp.
void WriteArchive(Kind kind, const std::string& path, const std::vector<TestEntry>& entries);

// A fixed modification time (seconds since 1970), even so that it starts a
// two-second step of FileAgeOf.
inline constexpr int64_t kStamp = 1'600'000'000;
void SetStamp(const std::string& path, int64_t seconds);

// Every call, in order, as text: "position 0", "step 1", "show", "max 3",
// "hide"; StepIt only counts.
class RecordingProgress : public TSilentProgress {
public:
    void SetPosition(int32_t position) override { Events.push_back("position " + std::to_string(position)); }
    void SetMax(int32_t max) override { Events.push_back("max " + std::to_string(max)); }
    void SetStep(int32_t step) override { Events.push_back("step " + std::to_string(step)); }
    void StepIt() override { ++Steps; }
    void Show() override {
        Events.push_back("show");
        Visible = true;
    }
    void Hide() noexcept override {
        Events.push_back("hide");
        Visible = false;
    }

    std::vector<std::string> Events;
    int Steps = 0;
    bool Visible = false;
};

// Runs OnMessages on every ProcessMessages, with the call's number from 1.
class ScriptedPump : public TSilentProgress {
public:
    void ProcessMessages() override {
        ++Calls;
        if (OnMessages) OnMessages(Calls);
    }
    bool Terminated() const override { return Terminate; }

    std::function<void(int call)> OnMessages;
    bool Terminate = false;
    int Calls = 0;
};

// The display's calls to one, the message loop's to the other.
class SplitRun : public TRunProgress {
public:
    SplitRun(TRunProgress& display, TRunProgress& pump) : FDisplay(display), FPump(pump) {}
    void SetPosition(int32_t position) override { FDisplay.SetPosition(position); }
    void SetMax(int32_t max) override { FDisplay.SetMax(max); }
    void SetStep(int32_t step) override { FDisplay.SetStep(step); }
    void StepIt() override { FDisplay.StepIt(); }
    void Show() override { FDisplay.Show(); }
    void Hide() noexcept override { FDisplay.Hide(); }
    void FileStepDone(int32_t done, int32_t steps) noexcept override { FDisplay.FileStepDone(done, steps); }
    void ProcessMessages() override { FPump.ProcessMessages(); }
    bool Terminated() const override { return FPump.Terminated(); }

private:
    TRunProgress& FDisplay;
    TRunProgress& FPump;
};

// A comparer over two archives in a fresh folder.
class ComparerTest : public ::testing::Test {
protected:
    // SND archives: original a, b, c; modified a, b with other bytes, c
    // longer, and the new d. A comparison lists b, c and d.
    void WriteSoundPair();
    void Compare() { comparer.CompareAndExport(original, modified); }
    void Export(const std::string& target) { comparer.CompareAndExport(original, modified, target); }
    // The list's texts, and the list as "text=value" items.
    std::vector<std::string> Texts() const;
    std::vector<std::string> Listed() const;

    TempDir dir;
    std::string original = dir / "original.snd";
    std::string modified = dir / "modified.snd";
    TResultEntries list;
    RecordingProgress progress;
    ScriptedPump pump;
    SplitRun run{progress, pump};
    TArchiveComparer comparer{list, run};
};

// What an archive holds, in table order, as the comparer's library reads it.
struct StoredFileView {
    std::string name;
    Bytes stored;
    int32_t unpacked;
    bool packed;
    friend bool operator==(const StoredFileView&, const StoredFileView&) = default;
};
std::vector<StoredFileView> StoredFiles(const std::string& path);

}  // namespace vantelm::test
