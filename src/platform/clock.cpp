#include "platform/clock.h"

#include <QLocale>
#include <QRegularExpression>

namespace platform {

QDateTime SystemNow() { return QDateTime::currentDateTime(); }

QString LongTimeText(const QTime& time)
{
    // The locale's long format may carry a time-zone name; the log shows the time alone.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    if (!format.contains(QLatin1Char('s')))
        format = QStringLiteral("H:mm:ss");
    return QLocale::system().toString(time, format.trimmed());
}

QString ShortDateText(const QDate& date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

qint64 SecondsBetween(const QDateTime& a, const QDateTime& b) { return a.secsTo(b); }

qint64 MillisecondsBetween(const QDateTime& a, const QDateTime& b) { return a.msecsTo(b); }

} // namespace platform
