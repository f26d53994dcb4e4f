// A whole sample against one process per case: kelvane-report --batch over
// 10,000 rows with random missing Indexes under one set of options, and
// kelvane-report --scores run as its own process for cases of the same
// sample. Compare the per-row times (items per second) of one run; other
// work on the machine moves both.
//
//   batch_bench --write-sample FILE   writes the sample as a CSV file, for
//                                     /usr/bin/time -v kelvane-report --batch FILE
#include "Research/BatchRun.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kelvane {
namespace {

constexpr int kSampleRows = 10000;

// Each Index's valid range, in Index order.
constexpr std::array<std::array<int, 2>, kIndexCount> kRanges { { { 40, 152 }, { 50, 136 }, { 40, 137 },
    { 40, 154 }, { 40, 137 }, { 40, 160 } } };

// Each Index is missing with probability 0.3; at least two of the first five
// are given. Scores are whole numbers across each Index's range.
std::vector<std::array<std::string, kIndexCount>> SampleScores(int rows)
{
    std::mt19937 random(20240601);
    std::bernoulli_distribution missing(0.3);
    std::vector<std::array<std::string, kIndexCount>> sample;
    while (static_cast<int>(sample.size()) < rows) {
        std::array<std::string, kIndexCount> scores;
        int given = 0;
        for (std::size_t i = 0; i < kIndexCount; ++i) {
            if (missing(random))
                continue;
            scores[i]
                = std::to_string(std::uniform_int_distribution<int>(kRanges[i][0], kRanges[i][1])(random));
            given += i < kProfileIndexCount ? 1 : 0;
        }
        if (given >= 2)
            sample.push_back(scores);
    }
    return sample;
}

std::string SampleCsv(int rows)
{
    std::string csv = "id,IM,VC,La,At,DM,TS\n";
    int id = 0;
    for (const auto& scores : SampleScores(rows)) {
        csv += 'p';
        csv += std::to_string(++id);
        for (const std::string& score : scores) {
            csv += ',';
            csv += score;
        }
        csv += '\n';
    }
    return csv;
}

void BM_BatchOf10000Rows(benchmark::State& state)
{
    const std::string csv = SampleCsv(kSampleRows);
    for (auto _ : state) {
        std::istringstream in(csv);
        std::ostringstream out;
        const BatchSummary summary = RunBatch(in, out, BatchSettings {});
        state.counters["simulations"] = static_cast<double>(summary.simulations);
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetItemsProcessed(state.iterations() * kSampleRows);
}
BENCHMARK(BM_BatchOf10000Rows)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// One kelvane-report process per case, as a script calling it row by row
// would; 200 cases of the sample.
void BM_SingleCaseProcess(benchmark::State& state)
{
    const auto sample = SampleScores(200);
    std::size_t next = 0;
    posix_spawn_file_actions_t discardOutput;
    posix_spawn_file_actions_init(&discardOutput);
    posix_spawn_file_actions_addopen(&discardOutput, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        std::string scores;
        for (std::size_t i = 0; i < kIndexCount; ++i)
            scores += (i == 0 ? "" : ",") + sample[next % sample.size()][i];
        ++next;
        std::vector<std::string> arguments { KELVANE_REPORT_PROGRAM, "--scores", scores, "--format", "json" };
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], &discardOutput, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start kelvane-report");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kelvane-report failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&discardOutput);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SingleCaseProcess)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

} // namespace
} // namespace kelvane

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--write-sample") == 0) {
        std::ofstream(argv[2], std::ios::binary) << kelvane::SampleCsv(kelvane::kSampleRows);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
