// vantelm add: the adder's add flow, one file after the other; the first
// failure stops it and the files added before it stay added.
#include <unistd.h>

#include "archive/KtLod.h"
#include "cli/Commands.h"
#include "cli/TerminalProgress.h"
#include "deltascan/OpenByExtension.h"

namespace vantelm::cli {

int RunAdd(const AddOptions& options, std::ostream& out, std::ostream& err) {
    const auto archive = OpenByExtension(options.archive, TKtVariant::Adder);
    TerminalProgress progress(err, STDERR_FILENO);
    progress.SetMax(static_cast<int32_t>(options.files.size()));
    progress.Show();
    for (const std::string& file : options.files) {
        archive->AddFromFile(file, options.palette);
        progress.Hide();
        out << file << '\n' << std::flush;
        progress.Show();
        progress.StepIt();
    }
    return 0;
}

}  // namespace vantelm::cli
