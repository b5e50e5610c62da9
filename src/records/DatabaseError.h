#pragma once

#include "core/VzError.h"

#include <QSqlError>

// A statement or connection the database refused. The text is the database's own explanation,
// after what the program was doing.
class DatabaseError : public VzError {
public:
    using VzError::VzError;
    DatabaseError(const QString& doing, const QSqlError& error) : VzError(compose(doing, error)) {}

private:
    static QString compose(const QString& doing, const QSqlError& error) {
        QString detail = error.databaseText().trimmed();
        if (detail.isEmpty())
            detail = error.driverText().trimmed();
        return detail.isEmpty() ? doing : doing + QStringLiteral(": ") + detail;
    }
};
