#pragma once

// The chalk panel's stencils and the grouping of chalk marks.

#include <QPoint>

#include <vector>

class TForm2;

// The stencils in list order.
inline constexpr const char* chalk_stencil_names[] = {"Person", "Document", "House", "Factory", "Eye",
                                                      "Pencil", "Arrow",    "Box",   "Money",   "Computer"};
inline constexpr int chalk_stencil_count = sizeof(chalk_stencil_names) / sizeof(chalk_stencil_names[0]);

// The pieces of a stencil in client pixels, each its start followed by its
// points; the first piece starts at (100, 100). Empty for an item outside
// the list.
std::vector<std::vector<QPoint>> chalk_stencil(int item);

// Every mark's group number becomes its index. With join, passes over every
// ordered pair of different marks give both marks of a pair that passes the
// test and lies in different groups the smaller number, until a pass joins
// nothing. The test is connected_chalk (contacts drawn in red), or with
// inside, inside_chalk on the first mark's extent. The passes and pair tests
// are counted in the form.
void group_chalks(TForm2& form, bool join, bool inside);
