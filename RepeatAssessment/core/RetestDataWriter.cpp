/*
 * Builds the JSON text of a retest data set and writes it to disk. Keys are added to an ordered
 * object one by one, so the order of the statements below is the order in the file. What the set
 * leaves empty is either left out or written as null, matching what the parser accepts in each
 * place.
 */
#include "RepeatAssessment/core/RetestDataWriter.h"

#include "TemplateForm/core/NormativeModel.h"
#include "files/WholeFile.h"

#include <nlohmann/json.hpp>

#include <cstddef>

namespace kelvane {
namespace {

// Keys in the order the documentation shows them, not sorted.
using OrderedJson = nlohmann::ordered_json;

OrderedJson IndexObject(const RetestIndexNorms& norms)
{
    return OrderedJson { { "m1", norms.m1 }, { "sd1", norms.sd1 }, { "m2", norms.m2 }, { "sd2", norms.sd2 },
        { "r12", norms.r12 }, { "n", norms.n } };
}

} // namespace

std::string RetestDataText(const RetestDataSet& set)
{
    OrderedJson root;
    root["kelvane_retest_data"] = kRetestDataVersion;
    root["name"] = set.name;
    root["citation"] = set.citation;
    root["sample"] = set.sample;
    root["interval"] = set.interval;
    root["forms"] = set.forms;
    // Made an object explicitly, because a default-constructed JSON value is null and a set
    // without Indexes would then be written as null instead of {}.
    OrderedJson indexes = OrderedJson::object();
    for (int k = 1; k <= kIndexCount; ++k)
        if (const auto& norms = set.indexes[static_cast<std::size_t>(k - 1)])
            indexes[kIndexAbbreviations[static_cast<std::size_t>(k)]] = IndexObject(*norms);
    root["indexes"] = indexes;
    if (set.betweenOccasions) {
        // Empty entries are written as null and not skipped, since an entry's position alone tells
        // which pair of Indexes it belongs to.
        OrderedJson rows = OrderedJson::array();
        for (const auto& row : *set.betweenOccasions) {
            OrderedJson entries = OrderedJson::array();
            for (const auto& entry : row)
                entries.push_back(entry ? OrderedJson(*entry) : OrderedJson(nullptr));
            rows.push_back(entries);
        }
        root["between_occasions"] = rows;
    }
    // The texts are UTF-8 already; a character outside ASCII stays itself.
    return root.dump(2) + '\n';
}

void SaveRetestDataFile(const std::string& path, const RetestDataSet& set)
{
    WriteWholeFile(path, RetestDataText(set), { .kind = "retest data file" });
}

} // namespace kelvane
