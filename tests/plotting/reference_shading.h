#pragma once

// A frozen copy of the inequality shading as it was before it mapped each
// lattice column and row to the world once and reported the change of a run
// of dots at once: draws or erases the graph's dots on canvas, as
// TForm2::inequality_shade does.

class TForm2;
class tpointset;
class Tpapercanvas;

namespace reference {

void inequality_shade(TForm2& form, tpointset& graph, Tpapercanvas& canvas, bool erase);

} // namespace reference
