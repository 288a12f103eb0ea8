/*
 * Words a range for messages, leaving out an unbounded upper end.
 */
#include "app/settings_bounds.h"

QString Tint_range::describe() const
{
    if (high == setting_bounds::unbounded)
        return QStringLiteral("of at least %1").arg(low);
    return QStringLiteral("from %1 to %2").arg(low).arg(high);
}
