// A console report that ends with ratios of median CPU times: benchmarks
// run five times each on a shared machine, and their targets are ratios.
#ifndef QX_BENCH_RATIO_REPORTER_H
#define QX_BENCH_RATIO_REPORTER_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct BenchRatio {
    const char *what;
    std::string numerator, denominator;  // "BM_Name" or "BM_Name/arg"
    double target;                       // at most
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<BenchRatio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                times_[r.run_name.function_name +
                       (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] =
                    r.GetAdjustedCPUTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const BenchRatio &r : ratios_) {
            auto x = times_.find(r.numerator), y = times_.find(r.denominator);
            if (x == times_.end() || y == times_.end() || y->second <= 0)
                continue;
            std::printf("%s: %.2f (target <= %g)\n", r.what, x->second / y->second, r.target);
        }
    }

private:
    std::vector<BenchRatio> ratios_;
    std::map<std::string, double> times_;
};

// Runs the benchmarks with the report above.
inline int run_with_ratios(int argc, char **argv, std::vector<BenchRatio> ratios)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

#endif
