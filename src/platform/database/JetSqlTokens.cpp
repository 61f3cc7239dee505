/*
 * Turns a Jet-dialect statement into a flat list of tokens for the translator, rewriting a few
 * lexemes on the way. Double-quoted texts become single-quoted literals, #date# literals become
 * text literals in the stored date form, True and False become 1 and 0, an IsNull call becomes a
 * bracketed name, and "!" between names becomes ".". Every other token keeps its source text, so
 * joining the texts gives back the rest of the statement unchanged. A malformed literal throws
 * AppError through fail, so no partial token list is returned.
 */
#include "JetSqlTokens.h"

#include "platform/base/AppError.h"

#include <QDateTime>
#include <QRegularExpression>

namespace JetSql {

namespace {

[[noreturn]] void fail(const QString& description) {
    throw AppError(AppError::EngineError, description);
}

// A date literal reads as month/day/year, with an optional time of day in 12- or 24-hour
// form. Two-digit years fall in 1930 to 2029, the years that statements and stored texts
// written with two-digit years mean.
QString storedDate(const QString& content) {
    // Month and day take one or two digits and the year two or four; the time part, its seconds
    // and its AM/PM are each optional, and blanks around the whole are allowed.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})"
                       "(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?(?:\\s*([AaPp][Mm]))?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(content);
    const auto invalid = [&] {
        fail(
            QStringLiteral("The date #%1# in the SQL statement is not a valid date.").arg(content));
    };
    if (!m.hasMatch())
        invalid();

    int year = m.captured(3).toInt();
    // For example "25" gives 2025 and "30" gives 1930.
    if (m.capturedLength(3) == 2)
        year += year < 30 ? 2000 : 1900;
    // QDate rejects a day the month lacks, such as 2/30, even though the pattern matched.
    const QDate date(year, m.captured(1).toInt(), m.captured(2).toInt());
    if (!date.isValid())
        invalid();

    // A group that did not match captures an empty string, which toInt reads as 0, so a date
    // without a time means midnight.
    int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).toInt();
    const QString half = m.captured(7).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            invalid();
        // Maps the 12-hour clock onto 0 to 23: 12 AM gives 0, 12 PM gives 12, 3 PM gives 15.
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    const QTime time(hour, minute, second);
    if (!time.isValid())
        invalid();
    // For example #3/5/99 2:07 PM# becomes '1999-03-05 14:07:00'.
    return textLiteral(date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                       time.toString(QStringLiteral("HH:mm:ss")));
}

bool isNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c) {
    // Digits and combining marks may continue a name but not start one.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark();
}

// Index just past the literal that starts at `start` with the quote character q; a doubled
// quote inside stands for one.
qsizetype endOfQuoted(const QString& sql, qsizetype start, QChar q) {
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (sql[i] == q) {
            // In 'it''s' the doubled quote is skipped as a pair, so scanning continues to the
            // final quote.
            if (i + 1 < sql.size() && sql[i + 1] == q) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // Reached only when the statement ends before the closing quote; the message shows 40
    // characters from the opening quote.
    fail(QStringLiteral("The SQL statement has a text literal without its closing quote: %1")
             .arg(sql.mid(start, 40)));
}

qsizetype endOfNumber(const QString& sql, qsizetype i) {
    const auto digits = [&](qsizetype j) {
        while (j < sql.size() && sql[j].isDigit())
            ++j;
        return j;
    };
    i = digits(i);
    if (i < sql.size() && sql[i] == QLatin1Char('.'))
        i = digits(i + 1);
    // The exponent is taken only when digits follow it, so in "1e" the "e" is left to be read as a
    // name.
    if (i < sql.size() && (sql[i] == QLatin1Char('e') || sql[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < sql.size() && (sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-')))
            ++j;
        if (j < sql.size() && sql[j].isDigit())
            i = digits(j);
    }
    return i;
}

// Whether the word that ends at i is followed by an argument list.
bool isCall(const QString& sql, qsizetype i) {
    // Blanks may stand between a name and its "(".
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    return i < sql.size() && sql[i] == QLatin1Char('(');
}

} // namespace

QString textValue(const QString& literal) {
    // The literal must begin and end with a quote; textValue("'it''s'") gives it's, and
    // textLiteral gives back the literal.
    QString value = literal.mid(1, literal.size() - 2);
    value.replace(QStringLiteral("''"), QStringLiteral("'"));
    return value;
}

QString textLiteral(const QString& value) {
    QString escaped = value;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

QList<Token> tokenize(const QString& sql) {
    QList<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto push = [&](TokenKind kind, qsizetype end, const QString& text) {
        tokens.append({kind, text});
        i = end;
    };
    // pushRaw takes the source text from i before push moves i to end.
    const auto pushRaw = [&](TokenKind kind, qsizetype end) {
        push(kind, end, sql.mid(i, end - i));
    };

    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c.isSpace()) {
            qsizetype j = i + 1;
            while (j < n && sql[j].isSpace())
                ++j;
            pushRaw(TokenKind::Space, j);
        } else if (c == QLatin1Char('\'')) {
            pushRaw(TokenKind::Text, endOfQuoted(sql, i, c));
        } else if (c == QLatin1Char('"')) {
            // Converted to a single-quoted literal, because SQLite reads a double-quoted word as a
            // name.
            const qsizetype end = endOfQuoted(sql, i, c);
            QString value = sql.mid(i + 1, end - i - 2);
            value.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            push(TokenKind::Text, end, textLiteral(value));
        } else if (c == QLatin1Char('[')) {
            // A bracketed name ends at the first "]"; no escape for "]" inside it exists.
            const qsizetype close = sql.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                fail(QStringLiteral("The SQL statement has a name without its closing "
                                    "bracket: %1")
                         .arg(sql.mid(i, 40)));
            pushRaw(TokenKind::Bracketed, close + 1);
        } else if (c == QLatin1Char('#')) {
            const qsizetype close = sql.indexOf(QLatin1Char('#'), i + 1);
            if (close < 0)
                fail(QStringLiteral("The SQL statement has a date without its closing #: %1")
                         .arg(sql.mid(i, 40)));
            push(TokenKind::Date, close + 1, storedDate(sql.mid(i + 1, close - i - 1)));
        } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            pushRaw(TokenKind::Number, endOfNumber(sql, i));
        } else if (isNameStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            const QString word = sql.mid(i, j - i);
            if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                push(TokenKind::Number, j, QStringLiteral("1"));
            else if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                push(TokenKind::Number, j, QStringLiteral("0"));
            else if (word.compare(QLatin1String("IsNull"), Qt::CaseInsensitive) == 0 &&
                     isCall(sql, j))
                // ISNULL is an operator keyword in SQLite; a bracketed name is a function name.
                push(TokenKind::Bracketed, j, QLatin1Char('[') + word + QLatin1Char(']'));
            else
                push(TokenKind::Name, j, word);
        } else if (c == QLatin1Char('!') && !tokens.isEmpty() &&
                   (tokens.last().kind == TokenKind::Bracketed ||
                    tokens.last().kind == TokenKind::Name) &&
                   (next == QLatin1Char('[') || isNameStart(next))) {
            // Jet's "!" member access, as in Forms![x], is rewritten only after a name and before
            // a name or "["; any other "!", such as in "!=", falls through to the operator case.
            push(TokenKind::Dot, i + 1, QStringLiteral("."));
        } else if (c == QLatin1Char('.')) {
            pushRaw(TokenKind::Dot, i + 1);
        } else if (c == QLatin1Char('?')) {
            pushRaw(TokenKind::Parameter, i + 1);
        } else if (c == QLatin1Char('(')) {
            pushRaw(TokenKind::Open, i + 1);
        } else if (c == QLatin1Char(')')) {
            pushRaw(TokenKind::Close, i + 1);
        } else if (c == QLatin1Char(',')) {
            pushRaw(TokenKind::Comma, i + 1);
        } else {
            static const QStringList pairs{QStringLiteral("<>"), QStringLiteral("<="),
                                           QStringLiteral(">="), QStringLiteral("!="),
                                           QStringLiteral("=="), QStringLiteral("||")};
            // Two-character operators are tried first, so "<>" becomes one token rather than "<"
            // and ">".
            if (pairs.contains(sql.mid(i, 2)))
                pushRaw(TokenKind::Operator, i + 2);
            else if (QStringLiteral("+-*/&=<>^\\%;|~!").contains(c))
                pushRaw(TokenKind::Operator, i + 1);
            else
                pushRaw(TokenKind::Other, i + 1);
        }
    }
    return tokens;
}

} // namespace JetSql
