// Writing and reading document files: one of 100 graphs of mixed kinds with
// formulas of about 20 glyphs, one of 64 000 scatter points and 50 chalk
// marks of 2 000 points; beside the limit, the text writer and reader alone
// over the same values. Reading includes swapping the document in (no replot);
// opening the graphs' document also recalculates and draws it.
#include "mixed_document.h"
#include "app/main_window.h"
#include "app/pointset.h"
#include "files/document_file.h"
#include "formula/formula.h"
#include "formula/glyph_codes.h"
#include "formula/hyglif.h"
#include "mathlib/text_values.h"
#include "platform/application.h"
#include "shapes/chalk.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

TForm2* window = nullptr;
TForm2* reader = nullptr;

void clear(TForm2& form)
{
    bench::clear_document(form);
    form.scatter_x->clear();
    form.scatter_y->clear();
}

std::string graphs_document()
{
    return bench::mixed_graphs_document(*window);
}

std::string points_document()
{
    clear(*window);
    // Arrays made at the largest size, as a file of 64 000 points asks for.
    window->scatter_x = std::make_unique<Trealdata>(0, 0, Tdata::max_capacity, 1000, true);
    window->scatter_y = std::make_unique<Trealdata>(0, 0, Tdata::max_capacity, 1000, true);
    for (int i = 0; i < 64000; ++i) {
        window->scatter_x->add(i * 0.001L);
        window->scatter_y->add(i * -0.37L);
    }
    for (int m = 0; m < 50; ++m) {
        Tchalk& mark = Tchalk::Create(window->chalks, 100 + m, 200, window->chalk_pen, *window);
        for (int i = 0; i < 2000; ++i)
            mark.add_point(m + i * 0.01L, i * 0.02L);
    }
    return document_text(*window);
}

const std::string& graphs_text()
{
    static const std::string text = graphs_document();
    return text;
}
const std::string& points_text()
{
    static const std::string text = points_document();
    return text;
}

// The limit: every value of the text through the text reader, then through
// the writer: a line of numbers as integers and reals, any other line as a
// line of text.
struct Tline {
    std::string numbers;  // 'i' an integer, 'r' a real, a token each
    bool text = false;
};

std::vector<Tline> line_shapes(const std::string& text)
{
    std::vector<Tline> shapes;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        Tline shape;
        while (words >> word)
            if (parse_int_token(word))
                shape.numbers += 'i';
            else if (parse_real_token(word))
                shape.numbers += 'r';
            else
                shape.text = true;
        shapes.push_back(shape);
    }
    return shapes;
}

struct Tvalues {
    std::vector<extended> numbers;
    std::vector<int> integers;
    std::vector<std::string> lines;
    std::vector<Tline> shapes;
};

void read_values(const std::string& text, Tvalues& v)
{
    v.numbers.clear();
    v.integers.clear();
    v.lines.clear();
    std::istringstream in(text);
    TextReader file(in);
    for (const Tline& shape : v.shapes) {
        if (shape.text) {
            v.lines.push_back(file.read_line());
            continue;
        }
        for (char kind : shape.numbers)
            if (kind == 'i')
                v.integers.push_back(file.read_int());
            else
                v.numbers.push_back(file.read_real());
        file.skip_line();
    }
}

std::string write_values(const Tvalues& v)
{
    std::ostringstream out;
    TextWriter file(out);
    std::size_t number = 0, integer = 0, line = 0;
    for (const Tline& shape : v.shapes) {
        if (shape.text) {
            file.write_line(v.lines[line++]);
            continue;
        }
        for (char kind : shape.numbers)
            if (kind == 'i')
                file.write_int(v.integers[integer++]);
            else
                file.write_real(v.numbers[number++]);
        file.end_line();
    }
    return out.str();
}

void text_alone(benchmark::State& state, const std::string& text)
{
    Tvalues v;
    v.shapes = line_shapes(text);
    for (auto _ : state) {
        read_values(text, v);
        benchmark::DoNotOptimize(write_values(v));
    }
}

void BM_WriteGraphs(benchmark::State& state)
{
    graphs_text();
    for (auto _ : state)
        benchmark::DoNotOptimize(document_text(*window));
    state.counters["bytes"] = static_cast<double>(graphs_text().size());
}

void BM_ReadGraphs(benchmark::State& state)
{
    const std::string& text = graphs_text();
    for (auto _ : state)
        read_document(*reader, text, false);
    if (reader->pointsets.count() != 100)
        state.SkipWithError("graphs not read");
}

// The document of 100 graphs read, swapped in, recalculated and drawn on
// 1920 x 1080, beside the time it should stay within.
void BM_OpenAndDrawGraphs(benchmark::State& state)
{
    const std::string& text = graphs_text();
    reader->set_client_size(1920, 1080);
    for (auto _ : state) {
        read_document(*reader, text, false);
        reader->refresh_calc(false);
    }
    if (reader->pointsets.count() != 100)
        state.SkipWithError("graphs not read");
    state.counters["limit_ms"] = 200;
}

void BM_TextAloneGraphs(benchmark::State& state)
{
    text_alone(state, graphs_text());
}

void BM_WritePoints(benchmark::State& state)
{
    points_text();
    for (auto _ : state)
        benchmark::DoNotOptimize(document_text(*window));
    state.counters["bytes"] = static_cast<double>(points_text().size());
}

void BM_ReadPoints(benchmark::State& state)
{
    const std::string& text = points_text();
    for (auto _ : state)
        read_document(*reader, text, false);
    if (reader->scatter_x->size != 64000 || reader->chalks.count() != 50)
        state.SkipWithError("points not read");
}

void BM_TextAlonePoints(benchmark::State& state)
{
    text_alone(state, points_text());
}

BENCHMARK(BM_WriteGraphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGraphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextAloneGraphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndDrawGraphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextAlonePoints)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::setlocale(LC_ALL, "C");
    platform::Application app(argc, argv);
    TForm2 form, other;
    form.create();
    other.create();
    window = &form;
    reader = &other;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window = reader = nullptr;
    return 0;
}
