#pragma once

#include "platform/canvas.h"

#include <QFont>
#include <QString>

#include <string>

namespace platform {

// The installed family that stands in for a font name of the program ("times new roman" ->
// Liberation Serif, "arial" and "ms sans serif" -> Liberation Sans, "comic sans ms" -> Comic
// Neue, "script" -> Z003, "symbol" -> Liberation Serif, "wingdings" -> DejaVu Sans); names
// compare without case. Any other name is passed on as it stands.
QString font_family(const std::string& name);

// The "symbol" font's code points as Unicode: Latin letters to Greek (q -> θ, p -> π, Q -> Θ,
// ...) and the sign codes to the signs (163 -> ≤, 179 -> ≥, 242 -> ∫, ...). Other code
// points are left as they are.
QString symbol_to_unicode(const QString& text);
// The "wingdings" font's code points as Unicode signs.
QString wingdings_to_unicode(const QString& text);

// The text as it is drawn in the font: translated for "symbol" and "wingdings".
QString font_text(const Font& font, const QString& text);

// The Qt font of a font: its family, style, and a pixel size from the height rule
// (negative: character height; positive: the cell height ascent + descent).
QFont qfont(const Font& font);

} // namespace platform
