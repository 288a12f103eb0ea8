// y = sin x through the evaluator beside the hand-written long double sine
// in separate processes of bench_evaluator: where the loader puts the
// stack, the heap and the code differs from process to process (address
// randomisation left on), and each process's environment has a variable of
// a different length, which moves the stack further. For every process the
// ratio of the two (median of the pairs of repetitions, which the
// benchmark interleaves) stands beside the limit.
//
//   bench_sine_layouts [processes] [repetitions]
//
// bench_evaluator is looked for beside this program.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr double allowed = 0.75;

std::string beside_me(const std::string& name)
{
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0)
        return name;
    std::string self(path.data(), static_cast<std::size_t>(n));
    const std::size_t slash = self.rfind('/');
    return slash == std::string::npos ? name : self.substr(0, slash + 1) + name;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The real times (ns) of each repetition by benchmark name, in the order run.
using Times = std::map<std::string, std::vector<double>>;

bool run_one(const std::string& program, std::size_t pad, int repetitions, Times& times)
{
    const std::string command = "env KURVEX_LAYOUT_PAD=" + std::string(pad, 'p') + " '" + program +
                                "' --benchmark_filter='^BM_Sin_(Kurvex|LongDouble)/' --benchmark_format=csv"
                                " --benchmark_min_time=0.05 --benchmark_enable_random_interleaving=true"
                                " --benchmark_repetitions=" +
                                std::to_string(repetitions) + " 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return false;
    char line[1024];
    while (std::fgets(line, sizeof line, out)) {
        // "name",iterations,real_time,cpu_time,time_unit,...
        if (line[0] != '"')
            continue;
        const char* close = std::strchr(line + 1, '"');
        if (!close)
            continue;
        const std::string name(static_cast<const char*>(line + 1), close);
        if (name.find('_', name.rfind('/')) != std::string::npos)
            continue; // an aggregate (_mean, _median, ...)
        double real = 0;
        long iterations = 0;
        if (std::sscanf(close + 1, ",%ld,%lf", &iterations, &real) == 2)
            times[name].push_back(real);
    }
    return pclose(out) == 0;
}

// The median of the pairs' ratios, evaluator over hand-written, at one argument.
double ratio_at(const Times& times, const std::string& arg, double& ours, double& hand)
{
    const auto k = times.find("BM_Sin_Kurvex/" + arg), l = times.find("BM_Sin_LongDouble/" + arg);
    if (k == times.end() || l == times.end())
        return 0;
    std::vector<double> ratios;
    for (std::size_t i = 0; i < std::min(k->second.size(), l->second.size()); ++i)
        ratios.push_back(k->second[i] / l->second[i]);
    ours = median(k->second);
    hand = median(l->second);
    return median(ratios);
}

} // namespace

int main(int argc, char** argv)
{
    const int processes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    const std::string program = beside_me("bench_evaluator");
    std::printf("y = sin x through evaluate / hand-written sinl, %d processes of %s\n", processes,
                program.c_str());
    std::printf("%7s %8s  %24s  %24s  %7s  %s\n", "process", "pad", "x near 0.7: ratio (ns)",
                "x near -0.7: ratio (ns)", "allowed", "");
    int over = 0;
    for (int p = 0; p < processes; ++p) {
        // Lengths that meet the stack's offsets within a page in steps of
        // 16 bytes and beyond.
        const std::size_t pad = 1 + static_cast<std::size_t>(p) * 1237 % 8192;
        Times times;
        if (!run_one(program, pad, repetitions, times)) {
            std::fprintf(stderr, "%s failed\n", program.c_str());
            return 1;
        }
        double ours_plus = 0, hand_plus = 0, ours_minus = 0, hand_minus = 0;
        const double plus = ratio_at(times, "1", ours_plus, hand_plus);
        const double minus = ratio_at(times, "-1", ours_minus, hand_minus);
        const bool within = plus > 0 && minus > 0 && plus <= allowed && minus <= allowed;
        over += !within;
        std::printf("%7d %8zu  %6.3f (%5.1f / %5.1f)  %6.3f (%5.1f / %5.1f)  %7.2f  %s\n", p + 1, pad, plus,
                    ours_plus, hand_plus, minus, ours_minus, hand_minus, allowed, within ? "ok" : "OVER");
        std::fflush(stdout);
    }
    std::printf("%d of %d processes over the limit\n", over, processes);
    return over == 0 ? 0 : 2;
}
