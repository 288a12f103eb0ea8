// A driver for fuzz targets built without libFuzzer: runs every file given
// (folders: every file in them), then seeded mutations of them until
// -runs=N mutations or -max_total_time=S seconds. Flags as libFuzzer's.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Declared here and defined by the fuzz target linked in, so this driver serves any target that
// provides it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void run(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// Applies one to eight random edits to its own copy of s; the position is drawn before the kind of
// edit, so every kind works at the same at.
std::string mutated(std::string s, std::mt19937& random)
{
    // Short texts inserted whole, among them the 32-bit integer limits, an overflowing exponent,
    // nan, line breaks, a blank and a letter.
    static const char* const pieces[] = {"-1", "0", "1", "2", "7", "-7", "121", "64001", "2147483647",
                                         "-2147483648", "1e4000", "nan", "\n", "\r\n", " ", "x"};
    const int steps = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < steps; ++i) {
        // On an empty string at is 0, which insert, erase, resize and the line search all accept;
        // only the byte change needs a character to overwrite.
        const std::size_t at = s.empty() ? 0 : random() % s.size();
        switch (random() % 5) {
        case 0: // a byte changed
            if (!s.empty())
                s[at] = static_cast<char>(random());
            break;
        case 1: // a piece put in
            s.insert(at, pieces[random() % std::size(pieces)]);
            break;
        case 2: // a stretch taken out
            // erase clamps the count to what is left, so a stretch near the end just removes the
            // tail.
            s.erase(at, random() % 64);
            break;
        case 3: { // a line repeated
            // The copied line runs from after the previous break through its own break and is
            // inserted at its start, doubling it: s = "ab\ncd", at = 4 gives from 3, end npos,
            // line "cd" and "ab\ncdcd". When s[at] is itself a break the line is empty and nothing
            // changes.
            const std::size_t start = s.rfind('\n', at);
            const std::size_t from = start == std::string::npos ? 0 : start + 1;
            const std::size_t end = s.find('\n', at);
            const std::string line = s.substr(from, end == std::string::npos ? std::string::npos : end - from + 1);
            s.insert(from, line);
            break;
        }
        default: // cut short
            // at is below the size, so this always shortens a non-empty string.
            s.resize(at);
            break;
        }
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    // runs -1 means no run limit and max_time 0 no time limit; seed 1 makes the mutations repeat
    // from one run to the next unless -seed is given.
    long runs = -1;
    double max_time = 0;
    unsigned seed = 1;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // rfind with start 0 can only match at position 0, so this is a prefix test.
        if (arg.rfind("-runs=", 0) == 0)
            runs = std::atol(arg.c_str() + 6);
        else if (arg.rfind("-max_total_time=", 0) == 0)
            max_time = std::atof(arg.c_str() + 16);
        else if (arg.rfind("-seed=", 0) == 0)
            seed = static_cast<unsigned>(std::atol(arg.c_str() + 6));
        else if (arg.rfind("-", 0) == 0)
            continue; // other libFuzzer flags
        else if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path().string());
        } else
            inputs.push_back(arg);
    }
    std::vector<std::string> corpus;
    for (const std::string& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as empty and is still run.
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        run(corpus.back());
    }
    std::printf("replayed %zu inputs\n", corpus.size());
    // Mutation needs inputs to draw from and at least one limit; with neither limit the driver
    // only replays.
    if (corpus.empty() || (runs < 0 && max_time <= 0))
        return 0;

    std::mt19937 random(seed);
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    while (runs < 0 || done < runs) {
        // Time is checked before each mutation, so one slow input can carry the run past the
        // limit.
        if (max_time > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= max_time)
            break;
        run(mutated(corpus[random() % corpus.size()], random));
        ++done;
    }
    std::printf("ran %ld mutations\n", done);
    return 0;
}
