/*
 * Lets statements call the program's own functions and counts texts in code points. defineFunction
 * gives the engine a heap copy of the function, which the engine deletes through the destructor
 * passed with it. On each call, callFunction converts the arguments to QVariants, runs the
 * function, and turns its result or thrown error into the engine's result.
 */
#include "Database.h"

#include "DatabaseEngine.h"

// The program's functions in statements, and texts counted as the engine counts them.

using namespace DatabaseEngine;

namespace {

QVariant argumentValue(sqlite3_value* value) {
    // Integers come back as qint64; text, and any type not listed, is decoded from UTF-8 by its
    // byte count.
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_NULL:
        return {};
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(value)),
                          sqlite3_value_bytes(value));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                 sqlite3_value_bytes(value));
    }
}

void setResult(sqlite3_context* context, const QVariant& result) {
    // A null value of any type becomes NULL. Types not listed, such as a date, are returned as
    // their text.
    switch (result.isNull() ? QMetaType::UnknownType : result.typeId()) {
    case QMetaType::UnknownType:
        sqlite3_result_null(context);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        sqlite3_result_int64(context, result.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(context, result.toDouble());
        break;
    default: {
        const QByteArray text = result.toString().toUtf8();
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// Invoked by the engine for every call of a defined function; its user data is the Function that
// defineFunction registered.
void callFunction(sqlite3_context* context, int count, sqlite3_value** values) {
    const auto* function = static_cast<const Database::Function*>(sqlite3_user_data(context));
    QVariantList arguments;
    arguments.reserve(count);
    for (int i = 0; i < count; ++i)
        arguments << argumentValue(values[i]);
    // Nothing may be thrown through the engine's own code.
    try {
        setResult(context, (*function)(arguments));
    } catch (const AppError& e) {
        const QByteArray text = e.description().toUtf8();
        sqlite3_result_error(context, text.constData(), int(text.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

} // namespace

void Database::defineFunction(const QString& name, int arguments, Function function) const {
    if (!m_conn)
        failNoDatabase();
    auto* held = new Function(std::move(function));
    // Registered as deterministic, so the engine may assume the same arguments always give the
    // same result.
    const int rc = sqlite3_create_function_v2(
        handle(), name.toUtf8().constData(), arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, held,
        callFunction, nullptr, nullptr, [](void* p) { delete static_cast<Function*>(p); });
    if (rc != SQLITE_OK)
        fail(QStringLiteral("The function %1 cannot be defined: %2.")
                 .arg(name, QString::fromUtf8(sqlite3_errstr(rc))),
             AppError::EngineError);
}

qsizetype Database::textLength(const QString& text) {
    return text.toUcs4().size();
}

// Takes n code points, with a surrogate pair counting as one. For "a😀b" with n=2, the loop takes
// 'a' (units 1), then the pair (units 3), and returns "a😀". A lone surrogate counts as one.
QString Database::textLeft(const QString& text, qsizetype n) {
    qsizetype units = 0;
    for (qsizetype taken = 0; taken < n && units < text.size(); ++taken) {
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                          text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}
