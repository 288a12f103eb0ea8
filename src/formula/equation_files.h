#pragma once

// Equation files (".eqn"): the short record of one formula. The entry
// window's File menu (Tedit_form::File1Click, Save1Click, Open1Click) reads
// and writes them through these.

#include <QtGlobal>

#include <memory>

class QIODevice;
class QString;
class Tform1;
class Tformula;
struct Tevaluation_settings;

// Largest equation file read; a full formula takes well under a tenth of it.
inline constexpr qint64 equation_file_size_limit = 1 << 20;

// Writes the formula's short record to path atomically: the record goes to a
// new file that replaces the old one only once it is complete, so a failure
// (EInOutError) leaves a file already there byte for byte.
void write_equation_file(const QString& path, const Tformula& formula);

// The formula of the equation file at path, read into a new formula with the
// given windows and settings (no variables collection). A count above 201
// fails with ERangeError, a missing, oversized or damaged file with
// EInOutError.
std::unique_ptr<Tformula> read_equation_file(const QString& path, Tform1* main_form, Tform1* display_form,
                                             const Tevaluation_settings* settings);

// The call that puts a record's bytes into the file being written (by
// default QIODevice::write); tests install one that fails part way, as a full
// disk does. nullptr restores the default; the replaced one is returned.
using Tequation_write = qint64 (*)(QIODevice& device, const char* data, qint64 size);
Tequation_write set_equation_write(Tequation_write write);
