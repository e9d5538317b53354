#pragma once

// The expected outputs in tests/fixtures/golden/, written by tools/golden.sh (tools/dev.sh golden)
// from raterix-cli and shared by the engine, cli and window suites.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace golden {

inline const std::filesystem::path DataDir = RATERIX_GOLDEN_DIR;
inline const std::filesystem::path SamplesDir = RATERIX_SAMPLES_DIR;

// A missing file throws, so that a table without its expected outputs fails the suite.
inline std::string ReadFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every table the golden files cover: the samples and the extra inputs, each with its path.
struct TTable
{
    std::string Name;
    std::filesystem::path Path;
};

inline std::vector<TTable> Tables()
{
    std::vector<TTable> tables;
    for (const auto &dir : {SamplesDir, DataDir / "input"})
        for (const auto &entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".txt")
                tables.push_back({entry.path().stem().string(), entry.path()});
    std::sort(tables.begin(), tables.end(),
              [](const TTable &a, const TTable &b) { return a.Name < b.Name; });
    return tables;
}

inline std::filesystem::path TablePath(const std::string &table)
{
    for (const TTable &t : Tables())
        if (t.Name == table)
            return t.Path;
    throw std::runtime_error("no table named " + table);
}

// kind is "report", "details" or the agreement's "methods-<coefficient>", language "en" or "de";
// comma picks ',' as decimal separator.
inline std::string Expected(const std::string &table, const std::string &kind,
                            const std::string &language, bool comma)
{
    return ReadFile(DataDir /
                    (table + "." + kind + "." + language + (comma ? "-comma" : "-point") + ".txt"));
}

inline std::string ExpectedJson(const std::string &table)
{
    return ReadFile(DataDir / (table + ".json"));
}

} // namespace golden
