// What the bound on the wait stopped: the graphs it cut short, and those the
// cap of one evaluation left empty, reported once for each command.
#include "app/main_window.h"

#include "app/pointset.h"
#include "formula/formula.h"
#include "mathlib/error_unit.h"

#include <QMetaObject>

#include <algorithm>

namespace {

// "1", "1 and 3", "1, 3 to 5 and 9": the numbers in order, runs of three or
// more as ranges.
QString number_list(std::vector<int> numbers)
{
    // Sorting and dropping repeats means each number appears once and in order, so {9, 3, 1, 4, 5,
    // 3} becomes 1, 3, 4, 5, 9.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QStringList parts;
    // Each pass takes one run of consecutive numbers from i to j and then jumps past it. For 1, 3,
    // 4, 5, 9 this gives the parts "1", "3 to 5" and "9". A run of only two, such as 3 and 4,
    // gives "3" and "4" as separate parts.
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        if (j >= i + 2) {
            parts << QString::number(numbers[i]) + " to " + QString::number(numbers[j]);
        } else {
            for (std::size_t k = i; k <= j; ++k)
                parts << QString::number(numbers[k]);
        }
        i = j + 1;
    }
    if (parts.size() == 1)
        return parts[0];
    // The last part is joined with "and" and the earlier ones with commas: "1, 3 to 5 and 9".
    const QString last = parts.takeLast();
    return parts.join(", ") + " and " + last;
}

// True only when at least two different numbers are present, so a list holding one number several
// times still takes the singular wording. An empty list gives false.
bool several(const std::vector<int>& numbers)
{
    return std::any_of(numbers.begin(), numbers.end(), [&](int n) { return n != numbers.front(); });
}

const char* const stopped_more_info =
    "So that the window keeps answering, Kurvex spends about a second on the formulas of each command; what "
    "was plotted in that time is shown. Fewer terms in a sum, a wider scan interval or shading spacing, or a "
    "smaller window plot faster.";

} // namespace

// Numbers graphs from 1, counting only graphs that are not partners. A partner is counted as the
// first graph of its pair. For pointsets [A, A's partner, B], B is graph 2.
int TForm2::graph_number(const tpointset& graph) const
{
    const tpointset* first = graph.is_partner && graph.first_of_pair ? graph.first_of_pair : &graph;
    int number = 0;
    for (int i = 0; i < pointsets.count(); ++i) {
        const tpointset& g = pointsets[i];
        if (!g.is_partner)
            ++number;
        if (&g == first)
            return number;
    }
    return number;
}

// Compares the wait-bound event counters taken before the evaluation with their present values. A
// cap event lists the graph as capped only if its first graph ended with no x values. Otherwise a
// refusal lists it as stopped. Returns whether the graph was listed.
bool TForm2::note_wait(const tpointset& graph, const wait_bound::Tevents& before)
{
    const wait_bound::Tevents& now = wait_bound::events;
    const tpointset& first = graph.is_partner && graph.first_of_pair ? *graph.first_of_pair : graph;
    const bool empty = !first.x_values || first.x_values->size == 0;
    std::vector<int>* list = nullptr;
    if (empty && now.capped != before.capped)
        list = &capped_graphs;
    else if (now.refused != before.refused)
        list = &stopped_graphs;
    if (!list)
        return false;
    const int number = graph_number(graph);
    // A graph that is noted again in the same command is listed once.
    if (std::find(list->begin(), list->end(), number) == list->end())
        list->push_back(number);
    // Only one report is queued per batch. It runs after control returns to the event loop, so one
    // command that stops many graphs gives a single message.
    if (!stop_report_queued) {
        stop_report_queued = true;
        QMetaObject::invokeMethod(this, [this] { report_stopped_graphs(); }, Qt::QueuedConnection);
    }
    return true;
}

void TForm2::report_stopped_graphs()
{
    // The flag is cleared first, so notes made from here on queue a new report. Swapping empties
    // the member lists even when nothing is shown.
    stop_report_queued = false;
    std::vector<int> stopped, capped;
    stopped.swap(stopped_graphs);
    capped.swap(capped_graphs);
    // A graph left empty by the cap says why, not that it was stopped.
    std::erase_if(stopped, [&](int n) { return std::find(capped.begin(), capped.end(), n) != capped.end(); });
    if ((stopped.empty() && capped.empty()) || !show_stopped_graphs)
        return;
    QStringList lines;
    if (!stopped.empty())
        lines << (several(stopped) ? "Graphs " + number_list(stopped) + " were stopped: they take too long to plot"
                                   : "Graph " + number_list(stopped) + " was stopped: it takes too long to plot");
    if (!capped.empty()) {
        const QString terms = QString::number(Tformula::max_loop_passes);
        lines << (several(capped) ? "Graphs " + number_list(capped) +
                                        " were not drawn: a sum or product in each has more than " + terms + " terms"
                                  : "Graph " + number_list(capped) +
                                        " was not drawn: a sum or product in it has more than " + terms + " terms");
    }
    // A true result from the box, which carries the "Do not show this message again" item, turns
    // off every later report.
    show_stopped_graphs =
        !information_box_check(198, stopped_more_info, lines.join("\n"), "Do not show this message again");
}
