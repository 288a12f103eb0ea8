// Replotting on the shown main window at 1920 x 1080 after the real start-up,
// with ten explicit graphs entered through the new-equation command: a full
// recalculation, a plain repaint and one more equation (also with 100 graphs,
// last), each until the window is flushed to the screen. Beside them the two limits: bare evaluation of the
// same formulas at the same columns, and QPainter polylines of the same stored
// points on an image of the same size; the full recalculation stands beside
// their sum in the same run.
#include "app/main_window.h"
#include "app/pointset.h"
#include "entry_pupil.h"
#include "formula/editor_window.h"
#include "formula/formula.h"
#include "formula/glyph_codes.h"
#include "pairs.h"
#include "platform/dialogs.h"
#include "platform/modal.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int client_width = 1920, client_height = 1080;

// Keys as a pupil types them (entry_pupil.h).
const char* const graphs[] = {
    "y={sin}x", "y={cos}x", "y={tan}x", "y=x^[2]", "y=[1]/[x]", "y={root}[][x]",
    "y={ln}x", "y=x^[3]-x", "y={abs}x]", "y={sin}([1]/[x])",
};
constexpr const char* extra_graph = "y={sin}x";

using bench::Pupil;

Pupil pupil;

void new_equation(const char* keys)
{
    pupil.keys = keys;
    Form2->Formula1->trigger();
}

// Shows what was drawn: the pending screen update painted and flushed now.
void show_on_screen()
{
    Form2->flush();
}

// The limit of a full recalculation: the formulas evaluated bare at the columns
// and the stored points drawn once with QPainter (both defined below).
void evaluate_all_bare();
std::vector<QPolygonF> stored_polylines();
void draw_with_qpainter(QImage& image, const std::vector<QPolygonF>& lines);

void BM_FullRecalculation(benchmark::State& state)
{
    Form2->refresh_calc(false);
    show_on_screen();
    const std::vector<QPolygonF> lines = stored_polylines();
    QImage image(client_width, client_height, QImage::Format_RGB32);
    image.fill(Qt::white);
    bench::run_beside_limit(
        state, 1.6,
        [] {
            Form2->refresh_calc(false);
            show_on_screen();
        },
        [&] {
            evaluate_all_bare();
            draw_with_qpainter(image, lines);
        });
    state.counters["graphs"] = Form2->pointsets.count();
}

void BM_PlainRepaint(benchmark::State& state)
{
    for (auto _ : state) {
        Form2->repaint_now();
        show_on_screen();
    }
}

// y = sin x entered from the command to the flushed window with the given
// number of graphs shown before it (more of the ten entered first, outside
// the timing); the graph is deleted again outside the timing. Beside it the
// figure it should stay within, in milliseconds.
void BM_NewEquation(benchmark::State& state)
{
    const int graph_count = static_cast<int>(state.range(0));
    while (Form2->pointsets.count() < graph_count)
        new_equation(graphs[Form2->pointsets.count() % std::size(graphs)]);
    Form2->refresh_calc(false);
    show_on_screen();
    const int before = Form2->pointsets.count();
    for (auto _ : state) {
        new_equation(extra_graph);
        show_on_screen();
        state.PauseTiming();
        if (Form2->pointsets.count() != before + 1) {
            state.SkipWithError("the equation was not entered");
            break;
        }
        Form2->popup_graph = Form2->pointsets.count() - 1;
        Form2->Delete1Click();
        show_on_screen();
        state.ResumeTiming();
    }
    state.counters["graphs"] = before;
    state.counters["limit_ms"] = graph_count <= 10 ? 2 : 2.5;
}

// The limit of one new equation: one bare evaluation of its formula at the columns.
void evaluate_columns(Tformula& f, int& failed)
{
    for (int i = 0; i <= client_width; ++i) {
        f.set_variable(variable_index::x, Form2->getx(i));
        int err = 0;
        f.evaluate(err);
        failed += err;
        benchmark::DoNotOptimize(f.variable_value(variable_index::y));
    }
}

void evaluate_all_bare()
{
    int failed = 0;
    for (int g = 0; g < Form2->pointsets.count(); ++g)
        if (Form2->pointsets[g].formula)
            evaluate_columns(*Form2->pointsets[g].formula, failed);
    benchmark::DoNotOptimize(failed);
}

void BM_BareEvaluationOfAll(benchmark::State& state)
{
    for (auto _ : state)
        evaluate_all_bare();
}

void BM_BareEvaluationOfOne(benchmark::State& state)
{
    Tformula& f = *Form2->pointsets[0].formula; // y = sin x
    for (auto _ : state) {
        int failed = 0;
        evaluate_columns(f, failed);
        benchmark::DoNotOptimize(failed);
    }
}

// The stored points of every graph in pixels, split where the pen lifts.
std::vector<QPolygonF> stored_polylines()
{
    std::vector<QPolygonF> lines;
    for (int g = 0; g < Form2->pointsets.count(); ++g) {
        const tpointset& p = Form2->pointsets[g];
        if (!p.x_values || !p.y_values || !p.pen_status)
            continue;
        const int n = std::min({p.x_values->size, p.y_values->size, p.pen_status->size});
        QPolygonF line;
        for (int i = 0; i < n; ++i) {
            const bool joined = i > 0 && ((*p.pen_status)[i] == point_status::drawn ||
                                          (*p.pen_status)[i - 1] == point_status::drawn) &&
                                (*p.pen_status)[i] != point_status::brk;
            if (!joined && line.size() > 1)
                lines.push_back(line);
            if (!joined)
                line.clear();
            int out = 0;
            line << QPointF(Form2->screenx((*p.x_values)[i], out), Form2->screeny((*p.y_values)[i], out));
        }
        if (line.size() > 1)
            lines.push_back(line);
    }
    return lines;
}

void draw_with_qpainter(QImage& image, const std::vector<QPolygonF>& lines)
{
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    for (const QPolygonF& l : lines)
        p.drawPolyline(l);
}

void BM_QPainterPolylines(benchmark::State& state)
{
    const std::vector<QPolygonF> lines = stored_polylines();
    QImage image(client_width, client_height, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::size_t points = 0;
    for (const QPolygonF& l : lines)
        points += std::size_t(l.size());
    for (auto _ : state)
        draw_with_qpainter(image, lines);
    state.counters["points"] = double(points);
}

// Every formula label laid out and drawn again, as a new equation does.
void BM_AllFormulaLabels(benchmark::State& state)
{
    for (auto _ : state)
        Form2->draw_all_formula(*Form2->screen_canvas);
    state.counters["graphs"] = Form2->pointsets.count();
}

BENCHMARK(BM_FullRecalculation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewEquation)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEvaluationOfAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterPolylines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEvaluationOfOne)->Unit(benchmark::kMillisecond);
// Last: it leaves 100 graphs on the window.
BENCHMARK(BM_NewEquation)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllFormulaLabels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_on_main_window(argc, argv, pupil, client_width, client_height, [] {
        for (const char* keys : graphs)
            new_equation(keys);
        if (Form2->pointsets.count() == int(std::size(graphs)) && Form2->client_width() == client_width)
            return true;
        std::fprintf(stderr, "%d graphs entered on a %d x %d client area\n", Form2->pointsets.count(),
                     Form2->client_width(), Form2->client_height());
        return false;
    });
}
