/*
 * Turns numbers and date-times into text by a pattern, reads numbers back from text, and rounds
 * money amounts. FormatFloat has roundedDigits round on decimal digits, then fits the result to
 * the pattern's zeros, hashes and comma. TryStrToFloat alone decides which text is a number;
 * StrToFloat and StrToFloatDef differ only in answering a refusal with a DbError or with the
 * fallback.
 */
#include "platform/sys/format.h"

#include "platform/db/dberror.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

namespace {
// Rounds |x| to `decimals` places on its 15-significant-digit decimal form, a tie away from zero.
// Returns the digits without the point and how many of them are before the point.
QString roundedDigits(double ax, int decimals, int *intDigits) {
    char buf[64];
    // Rounding on these digits hides the binary error: 1.005 is stored slightly below itself but
    // prints as 1.00500000000000e+00, so with two decimals it becomes 1.01.
    std::snprintf(buf, sizeof buf, "%.14e", ax);
    QString s = QString::fromLatin1(buf);
    const int e = s.indexOf('e');
    const int exp = s.mid(e + 1).toInt();
    QString digits = s.left(e).remove('.'); // 15 digits
    int point = exp + 1;                    // digits before the point
    // Digits to keep, counted from the first significant one. 0.005 with two decimals has point -2
    // and keep 0: nothing is kept, yet its first digit 5 still rounds up to 0.01.
    int keep = point + decimals;
    // The value is below a tenth of the last place, as 0.0004 is with two decimals, so it cannot
    // round up.
    if (keep < 0) {
        *intDigits = 1;
        return QString(1 + decimals, '0');
    }
    if (keep < digits.size()) {
        const bool up = digits[keep] >= '5';
        digits.truncate(keep);
        if (up) {
            int i = digits.size() - 1;
            while (i >= 0 && digits[i] == '9') {
                digits[i] = '0';
                --i;
            }
            if (i >= 0) {
                digits[i] = QChar(digits[i].unicode() + 1);
            } else {
                // Either no digit was kept or all were 9, so the carry makes a new leading digit:
                // 9.999 with two decimals goes from 999 to 000 to 1000, and point 2 reads it as
                // 10.00.
                digits.prepend('1');
                ++point;
                ++keep;
            }
        }
    }
    while (digits.size() < keep)
        digits.append('0');
    if (point <= 0) {
        digits.prepend(QString(1 - point, '0'));
        point = 1;
    }
    *intDigits = point;
    return digits;
}
} // namespace

// In the pattern, zeros are places that must show, hashes after the point are optional ones, and a
// comma before the point asks for thousands; other characters are ignored. With #,##0.00,
// 1234567.5 becomes 1,234,567.50.
QString FormatFloat(const QString &pattern, double x) {
    if (std::isnan(x)) return QStringLiteral("NAN");
    if (std::isinf(x)) return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const int dot = pattern.indexOf('.');
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int required = fracPart.count('0');
    const int optional = fracPart.count('#');
    const int decimals = required + optional;
    const bool thousands = intPart.contains(',');
    const int minInt = intPart.count('0');

    int intDigits = 0;
    const QString digits = roundedDigits(std::fabs(x), decimals, &intDigits);
    QString ip = digits.left(intDigits);
    QString fp = digits.mid(intDigits);
    while (ip.size() > 1 && ip.startsWith('0'))
        ip.remove(0, 1);
    if (ip == "0" && minInt == 0) ip.clear();
    while (ip.size() < minInt)
        ip.prepend('0');
    while (fp.size() > required && fp.endsWith('0'))
        fp.chop(1);
    if (thousands) {
        for (int i = ip.size() - 3; i > 0; i -= 3)
            ip.insert(i, ',');
    }
    QString out = ip;
    if (!fp.isEmpty()) out += '.' + fp;
    // The sign depends on the digits shown: -0.001 in 0.00 has only zeros left and goes without a
    // minus.
    bool zero = true;
    for (QChar c : out)
        if (c.isDigit() && c != '0') zero = false;
    if (out.isEmpty()) out = "0";
    if (x < 0 && !zero) out.prepend('-');
    return out;
}

QString FloatToStr(double x) {
    if (std::isnan(x)) return QStringLiteral("NAN");
    if (x == 0) return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", x);
    QString s = QString::fromLatin1(buf);
    const int e = s.indexOf('e');
    // printf writes 1e+20 or 1e-05; going through an int drops the plus and the padding, giving
    // 1E20 and 1E-5.
    if (e >= 0) {
        QString mant = s.left(e);
        int exp = s.mid(e + 1).toInt();
        s = mant + 'E' + QString::number(exp);
    }
    return s;
}

QString FormatDateTime(const QString &pattern, const QDateTime &dt) {
    QString out;
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Set by an hour field, so that m or mm after it means minutes: in hh:mm it is the minute, in
    // yyyy-mm-dd the month. Three or more m are the month anyway.
    bool afterHour = false;
    int i = 0;
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < pattern.size() && pattern[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < pattern.size()) {
        const QChar c = pattern[i].toLower();
        if (pattern[i] == '"' || pattern[i] == '\'') {
            const QChar q = pattern[i];
            const int end = pattern.indexOf(q, i + 1);
            // Quoted text goes out as it stands, without its quotes; with no closing quote that is
            // the rest of the pattern.
            out += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        int n = 0;
        switch (c.unicode()) {
        case 'y':
            n = run('y');
            out += n <= 2 ? QString::number(d.year() % 100).rightJustified(2, '0')
                          : QString::number(d.year()).rightJustified(4, '0');
            break;
        case 'm':
            n = run('m');
            if (afterHour && n <= 2)
                out +=
                    n == 2 ? QString::number(t.minute()).rightJustified(2, '0') : QString::number(t.minute());
            else
                out +=
                    n >= 2 ? QString::number(d.month()).rightJustified(2, '0') : QString::number(d.month());
            afterHour = false;
            break;
        case 'd':
            n = run('d');
            out += n >= 2 ? QString::number(d.day()).rightJustified(2, '0') : QString::number(d.day());
            break;
        case 'h':
            n = run('h');
            out += n >= 2 ? QString::number(t.hour()).rightJustified(2, '0') : QString::number(t.hour());
            afterHour = true;
            break;
        case 'n':
            n = run('n');
            out += n >= 2 ? QString::number(t.minute()).rightJustified(2, '0') : QString::number(t.minute());
            afterHour = false;
            break;
        case 's':
            n = run('s');
            out += n >= 2 ? QString::number(t.second()).rightJustified(2, '0') : QString::number(t.second());
            break;
        case 'z':
            n = run('z');
            out += QString::number(t.msec()).rightJustified(3, '0');
            break;
        default:
            out += pattern[i];
            n = 1;
            break;
        }
        i += n;
    }
    return out;
}

bool TryStrToFloat(const QString &text, double &value) {
    const QString t = text.trimmed();
    int i = 0;
    const int n = int(t.size());
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        if (t[i] >= u'0' && t[i] <= u'9') {
            ++digits;
        } else if (t[i] == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        const int start = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        if (i == start) return false;
    }
    if (i != n) return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return false;
    value = d;
    return true;
}

double StrToFloat(const QString &text) {
    double d = 0;
    if (!TryStrToFloat(text, d)) throw DbError(QStringLiteral("“%1”不是有效的数值。").arg(text.trimmed()));
    return d;
}

double StrToFloatDef(const QString &text, double fallback) {
    double d = 0;
    return TryStrToFloat(text, d) ? d : fallback;
}

double RoundCents(double x) {
    const int old = std::fegetround();
    // nearbyint follows the current rounding mode, so nearest is set for this one step: 0.125
    // gives 12.5, then 12, and so 0.12.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x * 100) / 100;
    std::fesetround(old);
    return r == 0 ? 0.0 : r;
}

qint64 Cents(double x) {
    // llround takes a tie away from zero whatever the rounding mode: 0.125 is 13 cents here,
    // though RoundCents makes it 0.12.
    return std::llround(x * 100);
}
