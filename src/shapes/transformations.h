#pragma once

// What the transformations of shape edges share with the transformation
// window.

#include "mathlib/extended.h"

class TForm2;
class Ttangent;

// The shape edge moved to the ends (x1, y1), (x2, y2): the edge erased and
// its handles hidden, its base edge (if any) drawn again, then the edge in
// its new place with its equation rebuilt and its handles.
void move_edge_to(TForm2& form, Ttangent& edge, extended x1, extended y1, extended x2, extended y2);
