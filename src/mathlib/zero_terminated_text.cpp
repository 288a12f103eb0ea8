/*
 * Joins QStrings the way zero-terminated texts would be joined: each part counts only up to its
 * first U+0000. Every concat_strings variant passes its arguments in order to joined.
 */
#include "mathlib/zero_terminated_text.h"

#include <initializer_list>

namespace {

QString joined(std::initializer_list<const QString*> parts)
{
    QString result;
    for (const QString* part : parts)
        result += part->left(length_to_zero(*part));
    return result;
}

} // namespace

int length_to_zero(const QString& text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    // With no zero character the whole text counts; "ab", a zero, then "c" gives 2.
    return int(zero < 0 ? text.size() : zero);
}

void concat_strings2(QString& result, const QString& a, const QString& b)
{
    // joined builds a new string before the assignment, so result may be one of the arguments.
    result = joined({&a, &b});
}

void concat_strings3(QString& result, const QString& a, const QString& b, const QString& c)
{
    result = joined({&a, &b, &c});
}

void concat_strings4(QString& result, const QString& a, const QString& b, const QString& c,
                     const QString& d)
{
    result = joined({&a, &b, &c, &d});
}

void concat_strings5(QString& result, const QString& a, const QString& b, const QString& c,
                     const QString& d, const QString& e)
{
    result = joined({&a, &b, &c, &d, &e});
}

void concat_strings6(QString& result, const QString& a, const QString& b, const QString& c,
                     const QString& d, const QString& e, const QString& f)
{
    result = joined({&a, &b, &c, &d, &e, &f});
}
