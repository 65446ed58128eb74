#pragma once

// Date and time of day as one value, and the texts the log and the clocks are written in.

#include <QDateTime>
#include <QString>

#include <functional>

namespace platform {

// The source of the current date and time; tests give their own.
using NowFunction = std::function<QDateTime()>;
QDateTime SystemNow();

// Time of day in the system's long time format (hours, minutes and seconds).
QString LongTimeText(const QTime& time);
// Date in the system's short date format.
QString ShortDateText(const QDate& date);

// Whole seconds and milliseconds from a to b.
qint64 SecondsBetween(const QDateTime& a, const QDateTime& b);
qint64 MillisecondsBetween(const QDateTime& a, const QDateTime& b);

} // namespace platform
