// The bound on the wait on the shown main window at 1920 x 1080 after the
// real start-up: from the command until the window answers again (drawn,
// flushed, its report shown), each within limit_ms whatever the document.
// Beside them an ordinary document of 100 graphs opened in the same run.
//
//   heavy: 100 graphs y = sum_{k=1}^{10^6} sin(kx)/k, opened
//   edges: plot edges of +-100000 pixels and one implicit curve, opened
//          (scan interval 10 and 1)
//   ordinary: the mixed document of 100 graphs, opened
//   implicit: y + 5 = sum_{k=1}^{1000} sin(kx)/k entered at scan interval 1
//   fit: Optimize on y = a x sum_{k=1}^{100000} 1/(kk) + b, 13 points
#include "app/main_window.h"
#include "app/pointset.h"
#include "entry_pupil.h"
#include "files/document_file.h"
#include "mixed_document.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int client_width = 1920, client_height = 1080;
constexpr double limit_ms = 1500;

bench::Pupil pupil;
const char* const heavy_keys = "y={sum}k=1]1000000](1/k]){sin}(kx)";
const char* const fit_keys = "y=ax{sum}k=1]100000]1/kk]]+b";
QTemporaryDir folder;

enum Document { heavy, edges, ordinary };
QString paths[3];

void write(const QString& path, const std::string& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        std::abort();
}

// The newest graph's formula at x, y = 0 with its dummy variables as they are
// (a = b = 1): checks that the keys typed gave the formula meant (value NAN:
// only that it evaluates).
void expect_newest(double x, double value, const char* keys)
{
    if (Form2->pointsets.count() == 0 || !Form2->pointsets[Form2->pointsets.count() - 1].formula) {
        std::fprintf(stderr, "%s was not entered\n", keys);
        std::abort();
    }
    tpointset& g = Form2->pointsets[Form2->pointsets.count() - 1];
    g.restore_variables();
    g.formula->set_variable(variable_index::x, x);
    g.formula->set_variable(variable_index::y, 0);
    int err = 0;
    g.formula->evaluate(err);
    const double got = double(g.formula->variable_value(g.formula->formula_kind == formula_kind::implicit
                                                              ? variable_index::y
                                                              : variable_index::y));
    const double residual = double(g.formula->residual);
    if (err != 0 || !(std::isnan(value) || std::fabs(got - value) < 1e-6 || std::fabs(residual - value) < 1e-6)) {
        std::fprintf(stderr, "%s gives %.9g (residual %.9g), not %.9g\n", keys, got, residual, value);
        std::abort();
    }
}

// Enters keys at the entry window with no time to plot: the formula only is wanted.
void enter_unplotted(const char* keys)
{
    pupil.keys = keys;
    const wait_bound::Tscope none(0);
    Form2->Formula1->trigger();
}

// The documents, made with the program's own writer (and kept in the folder
// that KURVEX_WAIT_DOCUMENTS names, when it is set, for a look by hand).
void make_documents()
{
    TForm2& form = *Form2;
    paths[heavy] = folder.filePath("heavy.tl2");
    paths[edges] = folder.filePath("edges.tl2");
    paths[ordinary] = folder.filePath("ordinary.tl2");
    write(paths[ordinary], bench::mixed_graphs_document(form));

    bench::clear_document(form);
    enter_unplotted(heavy_keys);
    expect_newest(1, 1.070795294, heavy_keys);
    for (int i = 1; i < 100; ++i)
        enter_unplotted(heavy_keys);
    write(paths[heavy], document_text(form));

    bench::clear_document(form);
    pupil.keys = "x^2]+y^2]=4";
    form.Formula1->trigger();
    const std::int32_t edges_before[4] = {form.plot_left, form.plot_top, form.plot_right, form.plot_bottom};
    form.setup_axes(-100000, -100000, -6, 6, -4, 4, 100000, 100000, form.margin, form.axes_flags);
    write(paths[edges], document_text(form));
    form.setup_axes(edges_before[0], edges_before[1], -6, 6, -4, 4, edges_before[2], edges_before[3], form.margin,
                    form.axes_flags);
    bench::clear_document(form);
    if (const char* keep = std::getenv("KURVEX_WAIT_DOCUMENTS")) {
        const QString kept = QString::fromLocal8Bit(keep);
        for (const QString& name : {QString("heavy.tl2"), QString("edges.tl2"), QString("ordinary.tl2")})
            QFile::copy(folder.filePath(name), kept + "/" + name);
        const char* const series = "y={sum}k=1]10000]1/kk";
        enter_unplotted(series);
        expect_newest(1, 1.6448340718, series);
        write(kept + "/series.tl2", document_text(form));
        bench::clear_document(form);
        // The sum checked as an equation, then shaded below.
        const char* const sines = "y={sum}k=1]2000](1/kk]){sin}(kx)";
        enter_unplotted(sines);
        expect_newest(1, 1.013959332, sines);
        bench::clear_document(form);
        enter_unplotted("y<{sum}k=1]2000](1/kk]){sin}(kx)");
        write(kept + "/shading.tl2", document_text(form));
        bench::clear_document(form);
        bench::clear_document(form);
    }
    form.refresh_calc(false);
}

// Times the command, at the scan interval, until the window answers; the
// document is cleared again outside the timing. The points it plotted last.
template <typename Command>
int until_answering(benchmark::State& state, int interval, Command command)
{
    Form2->implicit_scan_interval = interval;
    int points = 0;
    for (auto _ : state) {
        command();
        Form2->flush();
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        points = 0;
        for (int i = 0; i < Form2->pointsets.count(); ++i)
            points += Form2->pointsets[i].x_values->size;
        bench::clear_document(*Form2);
        Form2->refresh_calc(false);
        state.ResumeTiming();
    }
    Form2->implicit_scan_interval = 10;
    state.counters["limit_ms"] = limit_ms;
    return points;
}

// Opens the document as from the command line.
void BM_Open(benchmark::State& state)
{
    const auto which = static_cast<Document>(state.range(0));
    const int interval = static_cast<int>(state.range(1));
    const char* const names[] = {"heavy sums, 100 graphs", "plot edges +-100000", "ordinary, 100 graphs"};
    state.SetLabel(std::string(names[which]) + ", scan interval " + std::to_string(interval));
    state.counters["points"] =
        until_answering(state, interval, [&] { load_command_line_document(*Form2, paths[which]); });
}

// An implicit curve with a sum of 1000 terms entered at scan interval 1.
void BM_EnterImplicitSum(benchmark::State& state)
{
    state.SetLabel("y+5=sum_{k=1}^{1000} sin(kx)/k, scan interval 1");
    state.counters["points"] = until_answering(state, 1, [] {
        pupil.keys = "y+5={sum}k=1]1000](1/k]){sin}(kx)";
        Form2->Formula1->trigger();
    });
}

// Optimize on a graph with a sum of 100000 terms against 13 points.
void BM_FitLongSum(benchmark::State& state)
{
    state.SetLabel("y=ax sum_{k=1}^{100000} 1/(kk)+b, 13 points");
    TForm2& form = *Form2;
    bench::clear_document(form);
    form.scatter_x->clear();
    form.scatter_y->clear();
    for (int i = 0; i < 13; ++i) {
        form.scatter_x->add(-3 + 0.5L * i);
        form.scatter_y->add(2 * (-3 + 0.5L * i) + 1);
    }
    enter_unplotted(fit_keys);
    if (form.pointsets.count() == 0) {
        state.SkipWithError("the equation was not entered");
        return;
    }
    expect_newest(1, 1.64492406689 + 1, fit_keys);
    form.refresh_calc(false);
    form.fit_pointset = &form.pointsets[0];
    for (auto _ : state) {
        form.SpeedButton43->click();
        form.flush();
        QCoreApplication::sendPostedEvents();
    }
    state.counters["limit_ms"] = limit_ms;
    bench::clear_document(form);
    form.scatter_x->clear();
    form.scatter_y->clear();
}

BENCHMARK(BM_Open)
    ->Args({heavy, 10})
    ->Args({ordinary, 10})
    ->Args({edges, 10})
    ->Args({edges, 1})
    ->Args({ordinary, 10})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_EnterImplicitSum)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FitLongSum)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::run_on_main_window(argc, argv, pupil, client_width, client_height, [] {
        if (Form2->client_width() != client_width) {
            std::fprintf(stderr, "a %d x %d client area\n", Form2->client_width(), Form2->client_height());
            return false;
        }
        make_documents();
        return true;
    });
}
