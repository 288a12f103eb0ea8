#pragma once

// The document file: the whole document and the stored settings of the main
// window as one line-oriented text file (TForm2::saveb, loadb and load). The
// current and the older version have no mark of their own; the caller tells
// them apart by the name's extension.

#include "mathlib/whole_files.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <string>

class QFile;
class QIODevice;
class TForm2;

// Largest document file read.
inline constexpr qint64 document_file_size_limit = qint64{64} << 20;
// Bounds of the counted sections of a file: graphs, and every other
// collection (boxes, chalk marks, shapes, lines).
inline constexpr int document_graph_limit = 10000;
inline constexpr int document_item_limit = 100000;
// The slots that the graphs of one file may ask for: each graph's x capacity
// for its five point arrays plus the capacity of its variable snapshot (the
// arrays are made at their capacity as the graph is read).
inline constexpr std::int64_t document_slot_limit = 10000000;

// The document as the current file holds it, its boxes numbered first in
// painting order as a paint numbers them (their order stays).
std::string document_text(TForm2& form);

// Reads a document from the whole text of a file: the older version when
// older is set. Every section is read into a fresh document and checked
// (counts, sizes, references, the file ending inside a section); it
// replaces the form's document and stored settings only when all of it was
// read. A failure throws (EInOutError for a damaged file, the record
// readers' errors otherwise) and leaves the form as it was. A graph with
// neither a formula nor an owner also shows information box 999. The
// assignments of the document read are then solved again.
void read_document(TForm2& form, const std::string& text, bool older);

// Writes the document to path atomically (write_whole_file): the text goes
// to a new file that replaces the old one only once it is complete and
// flushed. A failure (EInOutError) leaves a file already there byte for byte.
void write_document_file(const QString& path, TForm2& form, Tlinks links = Tlinks::follow);
// Reads the file at path (read_document); a missing, unreadable or
// oversized file fails with EInOutError.
void read_document_file(const QString& path, TForm2& form, bool older);
// The same from a file already open for reading.
void read_open_document_file(QFile& file, TForm2& form, bool older);

// Opens the document named on the command line when its extension (trailing
// blanks removed) is ".tl1" (older reader) or ".tl2": on success the name
// becomes the form's file name, the caption "Kurvex " and the name, and
// everything is recalculated and drawn; a failure shows information box 151
// and keeps the document, settings, name and caption. Any other name does
// nothing. Returns whether a document was read.
bool load_command_line_document(TForm2& form, const QString& name);

// The call that puts the document's bytes into the file being written (by
// default QIODevice::write); tests install one that fails part way.
// nullptr restores the default; the replaced one is returned.
using Tdocument_write = qint64 (*)(QIODevice& device, const char* data, qint64 size);
Tdocument_write set_document_write(Tdocument_write write);
