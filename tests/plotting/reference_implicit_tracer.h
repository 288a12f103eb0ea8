#pragma once

// A frozen copy of the implicit tracer as it was before its scan tested
// cells on what it knew of their corners: traces the graph into its arrays
// and onto the window, as TForm2::xy does.

class TForm2;
class tpointset;

namespace reference {

void implicit_trace(TForm2& form, tpointset& graph);

} // namespace reference
