#pragma once

// Solving the dummy-variable assignments of a document just read. The
// solving that follows a change of a variable is TForm2::update_dummy.

class TForm2;

// Solves the assignments as update_dummy does, so that a failing one marks
// its variable in error again, but draws no box and replots no graph: the
// recalculation after a read does both. False for a repeated or circular
// assignment, which changes nothing but the error marks set on the way.
bool solve_read_assignments(TForm2& form);
