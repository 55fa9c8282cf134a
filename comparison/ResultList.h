// The result list a comparison fills: one entry per reported file, a text
// (the file's name) and a value (its index in the modified archive). The
// window binds it to its list box; the command line and the tests use
// TResultEntries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantelm {

class TResultList {
public:
    virtual ~TResultList() = default;

    virtual void Clear() = 0;
    virtual void Append(const std::string& text, int32_t value) = 0;
    // Positions run from 0 to Count() - 1; any other raises EListError
    // ("List index out of bounds (%d)").
    virtual void Delete(int32_t position) = 0;
    virtual int32_t Count() const = 0;
    virtual std::string Text(int32_t position) const = 0;
    virtual int32_t Value(int32_t position) const = 0;
};

// The list held in memory.
class TResultEntries : public TResultList {
public:
    struct TEntry {
        std::string Text;
        int32_t Value;
    };

    void Clear() override { FEntries.clear(); }
    void Append(const std::string& text, int32_t value) override { FEntries.push_back({text, value}); }
    void Delete(int32_t position) override;
    int32_t Count() const override { return static_cast<int32_t>(FEntries.size()); }
    std::string Text(int32_t position) const override { return At(position).Text; }
    int32_t Value(int32_t position) const override { return At(position).Value; }

    const std::vector<TEntry>& Entries() const { return FEntries; }

private:
    const TEntry& At(int32_t position) const;

    std::vector<TEntry> FEntries;
};

}  // namespace vantelm
