#include "app/list_rows.h"

namespace kelvaronde::app {

QStringList NumberRows(int first, int last) {
    QStringList rows;
    if (last < first) return rows;
    rows.reserve(last - first + 1);
    for (int n = first; n <= last; ++n) rows << QString::number(n);
    return rows;
}

QStringList DayOfMonthRows() { return NumberRows(1, 31); }

}  // namespace kelvaronde::app
