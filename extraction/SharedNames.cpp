#include "extraction/SharedNames.h"

#include <algorithm>
#include <map>
#include <set>

#include "archive/common/NameEscapes.h"
#include "archive/common/NameExtension.h"
#include "extraction/SafeName.h"

namespace vantelm {

namespace {

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return text;
}

}  // namespace

std::vector<std::string> NameSharedEntries(std::vector<WrittenName>& files) {
    std::map<std::string, std::vector<size_t>> byStored;  // positions in files, in table order
    for (size_t i = 0; i < files.size(); ++i) byStored[files[i].stored].push_back(i);
    std::set<std::string> taken;
    for (const WrittenName& file : files) taken.insert(SafeFileName(file.name));

    std::vector<std::vector<size_t>> groups;
    for (auto& [stored, positions] : byStored) {
        if (positions.size() < 2) continue;
        std::sort(positions.begin(), positions.end(),
                  [&](size_t a, size_t b) { return files[a].index < files[b].index; });
        groups.push_back(std::move(positions));
    }
    std::sort(groups.begin(), groups.end(),
              [&](const auto& a, const auto& b) { return files[a.front()].index < files[b.front()].index; });

    std::vector<std::string> lines;
    for (const std::vector<size_t>& positions : groups) {
        const std::string stored = files[positions.front()].stored;
        std::vector<std::string> indices{std::to_string(files[positions[0]].index)};
        std::vector<std::string> written{ShowName(files[positions[0]].name)};
        int suffix = 2;
        for (size_t k = 1; k < positions.size(); ++k) {
            WrittenName& file = files[positions[k]];
            const std::string stem = WithoutExtension(file.name), extension = NameExtension(file.name);
            std::string name;
            do {
                name = stem + "~" + std::to_string(suffix++) + extension;
            } while (taken.count(SafeFileName(name)) > 0);
            taken.insert(SafeFileName(name));
            file.name = name;
            indices.push_back(std::to_string(file.index));
            written.push_back(ShowName(name));
        }
        lines.push_back("entries " + Listed(indices) + " share the name " + ShowName(stored) +
                        "; they are written as " + Listed(written));
    }
    return lines;
}

}  // namespace vantelm
