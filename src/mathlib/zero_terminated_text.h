#pragma once

// Texts taken up to their first zero character, as the SVG export joins them.

#include <QString>

// Number of characters before the first zero character (all when none).
int length_to_zero(const QString& text);

// result := the texts joined in order, each up to its first zero character.
void concat_strings2(QString& result, const QString& a, const QString& b);
void concat_strings3(QString& result, const QString& a, const QString& b, const QString& c);
void concat_strings4(QString& result, const QString& a, const QString& b, const QString& c,
                     const QString& d);
void concat_strings5(QString& result, const QString& a, const QString& b, const QString& c,
                     const QString& d, const QString& e);
void concat_strings6(QString& result, const QString& a, const QString& b, const QString& c,
                     const QString& d, const QString& e, const QString& f);
